// The frame of a pushed page: its title bar (with the back button) above a
// vertical scroll area that holds the page's content.
#pragma once

#include <QWidget>

class QScrollArea;

namespace quendra {

class AppUtils;
class TitleBar;

class ScrollPage : public QWidget {
    Q_OBJECT
public:
    TitleBar* titleBar() const { return titleBar_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    ScrollPage(const AppUtils& preferences, const QString& title, QWidget* parent);

private:
    TitleBar* titleBar_;
    QScrollArea* scroll_;
};

}  // namespace quendra
