// The root of the screen tree: the controllers registered for the run and the
// application frame, rebuilt on every state of the home controller.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "app/bloc_registry.h"
#include "ui/app_frame.h"

class QWidget;

namespace quendra {

class CardRepository;

class App : public QObject {
    Q_OBJECT
public:
    explicit App(std::shared_ptr<CardRepository> repository, QObject* parent = nullptr);
    ~App() override;

    // Registers the controllers, creates the home controller and shows the frame
    // in the given view. A first route other than "/" is pushed over the home page.
    void build(QWidget* view, const QString& initialRoute = QString());

    BlocRegistry& registry() { return registry_; }
    const std::shared_ptr<CardRepository>& repository() const { return repository_; }
    AppFrame* frame() const { return frame_; }

private:
    void registerControllers();

    std::shared_ptr<CardRepository> repository_;
    BlocRegistry registry_;
    QPointer<AppFrame> frame_;
};

}  // namespace quendra
