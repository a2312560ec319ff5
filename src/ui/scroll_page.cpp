/*
 * Stacks a title bar over a frameless scroll area that takes the remaining height; subclasses fill
 * scrollArea().
 */
#include "scroll_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "title_bar.h"

namespace quendra {

ScrollPage::ScrollPage(const AppUtils& preferences, const QString& title, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleBar_ = new TitleBar(preferences, title, true, this);
    column->addWidget(titleBar_);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content is resized to the viewport's width, so with no horizontal bar it wraps instead
    // of scrolling sideways.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll_, 1);
}

}  // namespace quendra
