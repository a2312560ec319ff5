/*
 * Turns a row count, per-row geometry and per-row painting, supplied by a subclass, into a
 * scrollable, focusable list. Rows live in content coordinates, and the hidden vertical scroll
 * bar's value is the offset subtracted to reach viewport coordinates. Lookups binary-search the
 * ordered rows. Keys, pointer and focus events update the current, pressed and hovered rows,
 * repaint only the rows involved and emit the list's signals. When a page's QScrollArea holds the
 * list, its own scroll range is zero, and unused wheel and key events are ignored so that they
 * reach the page.
 */
#include "painted_list_view.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "focus_ring.h"
#include "style.h"

namespace quendra {

namespace {

// A press that moves further than this is a drag, not a tap.
constexpr int kTapSlop = 8;

}  // namespace

PaintedListView::PaintedListView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // The rows paint on what is behind them (a panel, the page).
    viewport()->setAutoFillBackground(false);
    // Tracking delivers MouseMove without a held button, which hover feedback needs.
    viewport()->setMouseTracking(true);
}

// --- Geometry -------------------------------------------------------------------------

int PaintedListView::offset() const {
    // The bar is hidden but still holds the scroll position; updateScrollRange sets its range.
    return verticalScrollBar()->value();
}

QRect PaintedListView::rowRect(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    return rowGeometry(row).translated(0, -offset());
}

// Needs rows whose bottoms grow with the index, and returns rowCount() when every row ends above
// contentY. With rows 0–19, 20–39 and 40–59 and contentY 25: middle 1 has bottom 39, so high
// becomes 1; middle 0 has bottom 19, so low becomes 1; the result is 1.
int PaintedListView::firstRowReaching(int contentY) const {
    // Rows lie in order: the first whose bottom is not above contentY.
    int low = 0;
    int high = rowCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (rowGeometry(middle).bottom() < contentY) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

int PaintedListView::rowAt(const QPoint& point) const {
    const QPoint at = point + QPoint(0, offset());
    const int row = firstRowReaching(at.y());
    // The found row can start below the point when rows leave a gap, so the containment test gives
    // -1 there.
    return row < rowCount() && rowGeometry(row).contains(at) ? row : -1;
}

int PaintedListView::scrollHeight() const {
    const int n = rowCount();
    // QRect::bottom() is top + height - 1, hence the + 1: a last row at y 40 with height 20 gives
    // 60.
    return n == 0 ? 0 : rowGeometry(n - 1).bottom() + 1;
}

QScrollArea* PaintedListView::pageScrollArea() const {
    // Only a scroll area whose content widget contains the list counts, so the nearest such
    // ancestor wins.
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(above);
        if (scroll && scroll->widget() && scroll->widget()->isAncestorOf(this)) return scroll;
    }
    return nullptr;
}

bool PaintedListView::scrollsItself() const {
    return pageScrollArea() == nullptr;
}

void PaintedListView::updateScrollRange() {
    // setRange can clamp the value and so call scrollContentsBy; the flag lets subclasses tell
    // that scroll from the user's.
    adjustingRange_ = true;
    QScrollBar* bar = verticalScrollBar();
    // Inside a page the list grows with its rows and the page scrolls.
    const int room = scrollsItself() ? scrollHeight() - viewport()->height() : 0;
    bar->setRange(0, qMax(0, room));
    bar->setPageStep(viewport()->height());
    adjustingRange_ = false;
}

void PaintedListView::rowsChanged() {
    const int n = rowCount();
    // With no rows left this sets current_ to -1.
    if (current_ >= n) current_ = n - 1;
    pressed_ = -1;
    hovered_ = -1;
    updateScrollRange();
    viewport()->update();
}

void PaintedListView::clearFocusedRow() {
    current_ = -1;
    viewport()->update();
}

void PaintedListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void PaintedListView::scrollContentsBy(int, int) {
    // A press that turned into a drag is no tap: the row loses its feedback.
    if (tracking_) {
        dragged_ = true;
        pressed_ = -1;
    }
    viewport()->update();
}

// --- The current row ----------------------------------------------------------------

void PaintedListView::setFocusedRow(int row) {
    const int n = rowCount();
    if (n == 0) return;
    // PageDown from row 8 with 5 rows per page in a 10-row list asks for 13, which bounds to 9.
    row = qBound(0, row, n - 1);
    const bool changed = row != current_;
    current_ = row;
    revealRow(row);
    viewport()->update();
    // Screen readers hear about the row only while the list has the focus.
    if (hasFocus()) notifyAccessibleItemFocus(this, row);
    if (changed) emit focusedRowChanged(row);
}

bool PaintedListView::isRingShown() const {
    return current_ >= 0 && hasFocus() && ringFromKeyboard_;
}

void PaintedListView::revealRow(int row) {
    const QRect rect = rowRect(row);
    if (rect.isEmpty()) return;
    QScrollArea* page = pageScrollArea();
    if (!page) {
        int target = offset();
        // For example, a 400-high viewport and a row spanning 380 to 419 add 20 to the offset.
        if (rect.bottom() >= viewport()->height())
            target += rect.bottom() + 1 - viewport()->height();
        if (rect.top() < 0) target += rect.top();
        verticalScrollBar()->setValue(target);
        return;
    }
    // The page's scroll area follows the ring; a tall row shows its top.
    const QPoint top = viewport()->mapTo(page->widget(), rect.topLeft());
    const QPoint bottom = viewport()->mapTo(page->widget(), rect.bottomLeft());
    // The bottom is ensured first and the top last, so a row taller than the page ends with its
    // top in view; the margin is the panel corner radius.
    page->ensureVisible(top.x(), bottom.y(), 0, style::kPanelCornerRadius);
    page->ensureVisible(top.x(), top.y(), 0, style::kPanelCornerRadius);
}

QVariant PaintedListView::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle && current_ >= 0 && current_ < rowCount()) {
        const QRect row = rowRect(current_);
        // The row is mapped from viewport into widget coordinates, past the frame.
        return QRect(viewport()->mapTo(this, row.topLeft()), row.size());
    }
    return QAbstractScrollArea::inputMethodQuery(query);
}

int PaintedListView::firstRowInView() const {
    // Inside a page the viewport can be partly clipped, so the first row is taken at the top of
    // the part that shows, falling back to row 0.
    const QRect shown = viewport()->visibleRegion().boundingRect();
    if (shown.isEmpty()) return 0;
    const int row = rowAt(QPoint(shown.center().x(), shown.top()));
    return row >= 0 ? row : 0;
}

int PaintedListView::rowsPerPage() const {
    const QScrollArea* page = pageScrollArea();
    const int visible = page ? page->viewport()->height() : viewport()->height();
    // The current row's height (row 0's when there is none) stands for every row: 400 visible over
    // 48-high rows gives 8.
    const int rowHeight = rowGeometry(qMax(0, current_)).height();
    return rowHeight > 0 ? qMax(1, visible / rowHeight) : 1;
}

// --- What each list may change --------------------------------------------------------

bool PaintedListView::isRowActivatable(int) const {
    return true;
}

bool PaintedListView::rowHasMenu(int) const {
    return false;
}

QPoint PaintedListView::menuAnchor(int row) const {
    return rowRect(row).center();
}

bool PaintedListView::pressRow(int, const QPoint&) {
    return false;
}

void PaintedListView::requestMenu(int row, const QPoint& globalPosition) {
    if (row < 0 || row >= rowCount() || !rowHasMenu(row)) return;
    emit menuRequested(row, globalPosition);
}

// --- Painting -------------------------------------------------------------------------

void PaintedListView::paintRows(QPainter& painter, const QRect& dirty) {
    const int n = rowCount();
    if (n == 0) return;
    // Painting starts at the first row reaching the dirty top in content coordinates and stops at
    // the first row starting below the dirty bottom.
    int row = firstRowReaching(dirty.top() + offset());
    for (; row < n; ++row) {
        const QRect rect = rowRect(row);
        if (rect.top() > dirty.bottom()) break;
        if (!rect.intersects(dirty)) continue;
        // Save and restore keep one row's painter state from leaking into the next row and into
        // the ring, which is drawn over the row.
        painter.save();
        paintRow(painter, row, rect, {row == current_, row == pressed_, row == hovered_});
        painter.restore();
        if (row == current_ && isRingShown()) paintFocusRing(painter, *this, rect);
    }
}

void PaintedListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    paintRows(painter, event->rect());
}

void PaintedListView::updateRow(int row) {
    if (row >= 0 && row < rowCount()) viewport()->update(rowRect(row));
}

void PaintedListView::setHovered(int row) {
    if (row == hovered_) return;
    // Both the old and the new row repaint; updateRow ignores -1.
    updateRow(hovered_);
    hovered_ = row;
    updateRow(hovered_);
}

// --- Keys -----------------------------------------------------------------------------

void PaintedListView::keyPressEvent(QKeyEvent* event) {
    const int n = rowCount();
    // With no rows, keys only scroll the list itself or pass to the page.
    if (n == 0) {
        if (scrollsItself()) {
            QAbstractScrollArea::keyPressEvent(event);
        } else {
            event->ignore();  // the page scrolls
        }
        return;
    }
    // Any key, even one left unhandled, makes the ring show.
    ringFromKeyboard_ = true;
    const int current = current_;
    // Without a current row, Up, Down and the page keys start from the first row in view.
    const int from = current < 0 ? firstRowInView() : current;
    switch (event->key()) {
        case Qt::Key_Down:
            // With current_ at -1 and rows present, current + 1 is 0, so Down selects the first
            // visible row instead of emitting reachedEnd.
            if (current + 1 >= n) {
                viewport()->update();
                emit reachedEnd();
            } else {
                setFocusedRow(current < 0 ? from : current + 1);
            }
            return;
        case Qt::Key_Up:
            if (current == 0) {
                viewport()->update();
                emit leftAbove();
            } else {
                setFocusedRow(current < 0 ? from : current - 1);
            }
            return;
        case Qt::Key_Home:
            setFocusedRow(0);
            return;
        case Qt::Key_End:
            setFocusedRow(n - 1);
            return;
        case Qt::Key_PageDown:
            // The end check uses the current row, not `from`.
            if (current + 1 >= n) {
                viewport()->update();
                emit reachedEnd();
            } else {
                setFocusedRow(from + rowsPerPage());
            }
            return;
        case Qt::Key_PageUp:
            setFocusedRow(from - rowsPerPage());
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (current >= 0 && isRowActivatable(current)) emit rowActivated(current);
            return;
        case Qt::Key_Menu:
            if (current >= 0) requestMenu(current, viewport()->mapToGlobal(menuAnchor(current)));
            return;
        case Qt::Key_F10:
            // Only Shift+F10 exactly opens the menu; any other F10 falls through to scrolling or
            // to the page.
            if (event->modifiers() == Qt::ShiftModifier) {
                if (current >= 0) {
                    requestMenu(current, viewport()->mapToGlobal(menuAnchor(current)));
                }
                return;
            }
            break;
        default:
            break;
    }
    if (scrollsItself()) {
        QAbstractScrollArea::keyPressEvent(event);
    } else {
        event->ignore();
    }
}

void PaintedListView::wheelEvent(QWheelEvent* event) {
    if (scrollsItself()) {
        QAbstractScrollArea::wheelEvent(event);
    } else {
        event->ignore();  // the page scrolls
    }
}

void PaintedListView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // A click hides the ring; Tab and other focus reasons show it.
    ringFromKeyboard_ = event->reason() != Qt::MouseFocusReason;
    const bool byTab =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    // Tab sets the row directly, so there is no focusedRowChanged and no scroll.
    if (byTab && current_ < 0 && rowCount() > 0) current_ = firstRowInView();
    if (current_ >= 0) notifyAccessibleItemFocus(this, current_);
    viewport()->update();
}

void PaintedListView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// --- Pointer --------------------------------------------------------------------------

bool PaintedListView::isTap(const QPoint& point) const {
    // The distance is Manhattan: a move of (5, 4) is 9, more than 8, so it is no tap.
    return !dragged_ && (point - pressPoint_).manhattanLength() <= kTapSlop;
}

bool PaintedListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            const QPoint at = mouse->position().toPoint();
            tracking_ = true;
            dragged_ = false;
            pressPoint_ = at;
            const int row = rowAt(at);
            // A press between rows still starts tracking, so a later move can count as a drag.
            if (row < 0) break;
            ringFromKeyboard_ = false;  // the ring is for the keyboard
            current_ = row;
            // The press sets current_ directly, without focusedRowChanged. A row that takes the
            // press ends tracking, so its release activates nothing.
            if (pressRow(row, at)) {
                tracking_ = false;
            } else {
                pressed_ = isRowActivatable(row) ? row : -1;
            }
            viewport()->update();
            // The press is consumed so that the base class does not handle it too.
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            if (tracking_ && !isTap(at)) {
                dragged_ = true;
                updateRow(pressed_);
                pressed_ = -1;
            }
            setHovered(rowAt(at));
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!tracking_ || mouse->button() != Qt::LeftButton) break;
            tracking_ = false;
            const int pressed = pressed_;
            pressed_ = -1;
            updateRow(pressed);
            const QPoint at = mouse->position().toPoint();
            // Activation needs a press on an activatable row, no drag, and a release on that same
            // row.
            if (pressed >= 0 && isTap(at) && rowAt(at) == pressed) {
                emit rowActivated(pressed);
                return true;
            }
            break;
        }
        case QEvent::Leave:
            setHovered(-1);
            break;
        case QEvent::ContextMenu: {
            auto* menu = static_cast<QContextMenuEvent*>(event);
            // Keyboard-caused context menus are left to the Menu key and Shift+F10 in
            // keyPressEvent.
            if (menu->reason() != QContextMenuEvent::Mouse) break;
            const int row = rowAt(menu->pos());
            if (row < 0 || !rowHasMenu(row)) break;
            current_ = row;
            ringFromKeyboard_ = false;
            viewport()->update();
            requestMenu(row, menu->globalPos());
            return true;
        }
        default:
            break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// --- Screen readers -------------------------------------------------------------------

AccessibleItem PaintedListView::accessibleItem(int index) const {
    if (index < 0 || index >= rowCount()) return {};
    AccessibleItem item = rowAccessibleItem(index);
    item.state.focusable = true;
    // The rectangle moves by the viewport's position into the list widget's coordinates.
    item.rect = rowRect(index).translated(viewport()->pos());
    return item;
}

void PaintedListView::accessiblePress(int item) {
    if (item >= 0 && item < rowCount() && isRowActivatable(item)) emit rowActivated(item);
}

}  // namespace quendra
