// A list whose rows are painted rather than built from widgets, so that a
// thousand rows cost no more than a screenful. It owns what every list needs
// the same way: the current row and its focus ring, the keys, hover and press
// feedback, clicks and the row menu, and the rows as children for screen
// readers. A list supplies its row count, where each row lies and how it is
// painted.
//
// Keys, alike in every list:
//   Up / Down       the previous / next row; the ring stops on the first and
//                   the last row (Up on the first says leftAbove, Down on the
//                   last says reachedEnd)
//   Home / End      the first / last row
//   PageUp/PageDown a screenful of rows up / down (PageDown on the last row
//                   says reachedEnd)
//   Enter, Space    activate the current row
//   Menu, Shift+F10 the current row's menu (a right click: the clicked row's)
//
// A list that sits inside a page's scroll area grows to its rows and asks that
// scroll area to follow the ring; a list given less room than its rows scrolls
// itself.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

#include "accessibility.h"

class QPainter;
class QScrollArea;

namespace quendra {

class PaintedListView : public QAbstractScrollArea, public AccessibleControl {
    Q_OBJECT
public:
    // What a row's painting needs to know besides the row itself.
    struct RowState {
        bool current = false;  // the ring is on it (drawn by the list)
        bool pressed = false;  // a press on it, not yet released
        bool hovered = false;  // under the pointer
    };

    explicit PaintedListView(QWidget* parent = nullptr);

    virtual int rowCount() const = 0;

    // The row with the ring, or -1.
    int focusedRow() const { return current_; }
    // Moves the ring to a row (bounded to the rows) and brings it into view.
    void setFocusedRow(int row);
    // Whether the ring is drawn now: the list has the focus, which came from the keyboard.
    bool isRingShown() const;

    // A row's rectangle in viewport coordinates.
    QRect rowRect(int row) const;
    // The row under a viewport point, or -1.
    virtual int rowAt(const QPoint& point) const;
    int offset() const;

    // The ringed row, for a page's scroll area to bring into view when the
    // list takes the focus (rather than the middle of a long list).
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    int accessibleItemCount() const override { return rowCount(); }
    AccessibleItem accessibleItem(int index) const override;
    int accessibleFocusItem() const override { return current_; }
    void accessiblePress(int item) override;

signals:
    void rowActivated(int row);
    // The row's menu, to open at a global position.
    void menuRequested(int row, const QPoint& globalPosition);
    void focusedRowChanged(int row);
    // Up on the first row.
    void leftAbove();
    // Down or PageDown on the last row: the place to ask for more rows.
    void reachedEnd();

protected:
    // Where a row lies in content coordinates (the scroll offset not applied).
    // Rows lie top to bottom in order.
    virtual QRect rowGeometry(int row) const = 0;
    virtual void paintRow(QPainter& painter, int row, const QRect& rect, RowState state) = 0;
    // Role, name, description and states of a row; the list adds its rectangle
    // and that it can take the focus.
    virtual AccessibleItem rowAccessibleItem(int row) const = 0;
    virtual bool isRowActivatable(int row) const;
    virtual bool rowHasMenu(int row) const;
    // Where the keyboard opens a row's menu, in viewport coordinates.
    virtual QPoint menuAnchor(int row) const;
    // A press on a row that the row takes itself (a button drawn in it).
    virtual bool pressRow(int row, const QPoint& point);
    // Brings a row into view: this list's own scrolling when it scrolls, else
    // the page's scroll area around it.
    virtual void revealRow(int row);
    // The row that gets the ring first: the first one in view.
    virtual int firstRowInView() const;
    virtual int rowsPerPage() const;
    // The height of everything the list scrolls through.
    virtual int scrollHeight() const;

    // Paints the rows that meet `dirty` (viewport coordinates), each with its state and the ring.
    void paintRows(QPainter& painter, const QRect& dirty);
    // After the rows changed: the ring stays within them, feedback goes, the
    // range follows. A list whose height follows its rows asks for a new one itself.
    void rowsChanged();
    // New rows that have nothing to do with the old: no ring until a key asks.
    void clearFocusedRow();
    void updateScrollRange();
    // Whether a scroll now is the range following the content, not the user.
    bool isAdjustingRange() const { return adjustingRange_; }
    // Whether a release at `point` ends a tap (no drag since the press).
    bool isTap(const QPoint& point) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The scroll area of the page the list sits in, or null when it scrolls itself.
    QScrollArea* pageScrollArea() const;
    bool scrollsItself() const;
    int firstRowReaching(int contentY) const;
    void requestMenu(int row, const QPoint& globalPosition);
    void setHovered(int row);
    void updateRow(int row);

    int current_ = -1;
    int pressed_ = -1;
    int hovered_ = -1;
    bool ringFromKeyboard_ = false;
    bool tracking_ = false;  // a left press not yet released
    bool dragged_ = false;
    bool adjustingRange_ = false;
    QPoint pressPoint_;
};

}  // namespace quendra
