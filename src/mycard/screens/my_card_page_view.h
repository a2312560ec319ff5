// A horizontally turned row of pages whose height follows the page shown, and
// its dots. Turned by dragging with the mouse or touchpad, by a horizontal
// wheel, by Left/Right while focused, and by a click on a dot.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "accessibility.h"

namespace quendra {

class MyCardPageView : public QWidget {
    Q_OBJECT
public:
    explicit MyCardPageView(QWidget* parent = nullptr);

    // Takes ownership; the first page added is shown until told otherwise.
    void addPage(QWidget* page);
    // `count` pages built by `build` when first shown (or looked at).
    using PageBuilder = std::function<QWidget*(int index)>;
    void setPages(int count, PageBuilder build);
    int count() const { return int(pages_.size()); }
    // The page at `index`, built now if it was not yet.
    QWidget* page(int index) const;
    bool isBuilt(int index) const { return pages_.at(std::size_t(index)) != nullptr; }
    int currentIndex() const { return current_; }
    // Shows a page without telling anyone that the user turned it.
    void setCurrentIndex(int index);
    // Turns to a page as the user does; false when there is no such page or it is shown.
    bool turnTo(int index);

    // How long after a wheel turn further wheel steps count as the same swipe.
    void setWheelCooldownMs(int ms) { wheelCooldownMs_ = ms; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void currentIndexChanged(int index);
    // The user turned to another page.
    void pageTurned(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placePages();
    void showPage(int index);

    mutable std::vector<QWidget*> pages_;
    PageBuilder build_;
    int current_ = 0;
    // Dragging: where it started and how far the pages follow the pointer.
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressPos_;
    double offset_ = 0;
    int wheelAccumulated_ = 0;
    int wheelCooldownMs_;
    QElapsedTimer sinceWheelTurn_;
};

// One dot per page, the current one in the point colour; a click turns to its page.
// Screen readers read the dots as the pages' tabs ("1 / 2 페이지").
class PageDots : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    // The current page's dot in `point`, the theme's point colour.
    PageDots(MyCardPageView* view, const QColor& point, QWidget* parent = nullptr);
    MyCardPageView* view() const { return view_; }
    // The centre of dot `index`, for clicks.
    QPoint dotCentre(int index) const;
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    int accessibleItemCount() const override;
    AccessibleItem accessibleItem(int index) const override;
    void accessiblePress(int item) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<MyCardPageView> view_;
    QColor point_;
};

}  // namespace quendra
