// The root of the screen tree: the controllers registered for the run and the
// application frame, rebuilt on every state of the home controller.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "app_frame.h"
#include "bloc_registry.h"
#include "compare_tray.h"
#include "spending_profile_source.h"

class QWidget;

namespace quendra {

class CardRepository;
class MerchantCategoryTable;
class MyCardRepository;

class App : public QObject {
    Q_OBJECT
public:
    App(std::shared_ptr<CardRepository> repository,
        std::shared_ptr<MyCardRepository> myCardRepository, QObject* parent = nullptr);
    ~App() override;

    // Registers the controllers, plugs every tab page and route into
    // navigation, creates the home controller and shows the frame in the given
    // view. A first route other than "/" is pushed over the home page.
    void build(QWidget* view, const QString& initialRoute = QString());

    BlocRegistry& registry() { return registry_; }
    const std::shared_ptr<CardRepository>& repository() const { return repository_; }
    AppFrame* frame() const { return frame_; }
    // The merchant categories with the user's choices, shared by the screens
    // that sort spending into categories.
    const std::shared_ptr<MerchantCategoryTable>& merchantCategories();
    // The compare tray of the catalogue, read from box "app" on first use.
    CompareTray& compareTray();
    // The user's spending profile for the advisor screens.
    SpendingProfileSource& spendingProfile();

private:
    void registerControllers();
    void registerPages();

    std::shared_ptr<CardRepository> repository_;
    std::shared_ptr<MyCardRepository> myCardRepository_;
    std::shared_ptr<MerchantCategoryTable> merchantCategories_;
    QPointer<CompareTray> compareTray_;
    QPointer<SpendingProfileSource> spendingProfile_;
    BlocRegistry registry_;
    QPointer<AppFrame> frame_;
};

}  // namespace quendra
