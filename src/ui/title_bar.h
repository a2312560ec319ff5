// The title bar of a page: white, a thin shadow below, the title at the left.
// On a page pushed over another it shows a back button that pops the page.
#pragma once

#include <QLabel>
#include <QSpacerItem>
#include <QWidget>
#include <functional>

namespace quendra {

class AppUtils;
class TapArea;

class TitleBar : public QWidget {
    Q_OBJECT
public:
    // `implyBackButton`: show a back button when the page can be popped. The
    // colours are the theme's of preferences.
    TitleBar(const AppUtils& preferences, const QString& title, bool implyBackButton = true,
             QWidget* parent = nullptr);

    // Adds an icon button at the right end.
    TapArea* addAction(const QString& iconName, std::function<void()> onPressed);
    QString title() const { return title_->text(); }
    bool hasBackButton() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateBackButton();

    const AppUtils& preferences_;
    QLabel* title_;
    TapArea* back_ = nullptr;
    QSpacerItem* titleInset_ = nullptr;
    bool implyBackButton_;
};

}  // namespace quendra
