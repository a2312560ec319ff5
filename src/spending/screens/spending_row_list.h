// The lists of the expenses tab (categories, cards, merchants, approvals):
// rows painted for the visible part only, each with an optional colour
// swatch, a title and a line under it at the left, an amount and a note at the
// right, and optionally a menu button. Keyboard: Up/Down move the focused row,
// Enter or Space activates it, the menu key (or Shift+F10) opens its menu.
// Screen readers read it as a list whose children are the rows.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include "accessibility.h"

class QPainter;

namespace quendra {

struct SpendingRow {
    QColor swatch;  // none when invalid
    QString title;
    QString subtitle;
    // Drawn whole after the subtitle, which gives way to it in a narrow row
    // (a card's rate after its benefits).
    QString subtitleKept;
    QString amount;
    QString note;
    enum class NoteTone { Plain, Warning, Link };
    NoteTone noteTone = NoteTone::Plain;
    QString accessibleName;  // the texts joined when empty
    bool activatable = true;
    bool hasMenu = false;
    bool selected = false;
    // A heading of the rows below it (a band, a bold title).
    bool heading = false;
};

class SpendingRowList : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit SpendingRowList(QWidget* parent = nullptr);

    void setRows(QList<SpendingRow> rows);
    const QList<SpendingRow>& rows() const { return rows_; }
    // Shown instead of rows when there are none.
    void setEmptyText(const QString& text);

    int focusedRow() const { return focused_; }
    void setFocusedRow(int index);
    QRect rowRect(int index) const;
    QRect menuButtonRect(int index) const;
    QString accessibleNameOf(int index) const;
    // The row's second line as drawn at the list's width ("…" where cut).
    QString drawnSubtitle(int index) const;

    // Rows [first, first + count) from the top of `rect` (count -1: all).
    void render(QPainter& painter, const QRectF& rect, int first = 0, int count = -1) const;
    static double rowHeight();
    double contentHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    int accessibleItemCount() const override { return int(rows_.size()); }
    AccessibleItem accessibleItem(int index) const override;
    int accessibleFocusItem() const override { return focused_; }
    void accessiblePress(int item) override;

signals:
    void rowActivated(int index);
    // The row's menu, to open at a global position.
    void menuRequested(int index, const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Where a row's texts go: the left column from `left`, the right one ending at `right`.
    struct RowColumns {
        double left = 0;
        double right = 0;
        double leftWidth = 0;
        double rightWidth = 0;
    };
    static RowColumns columnsOf(const SpendingRow& row, const QRectF& rect);
    int indexAt(const QPoint& point) const;
    void paintRow(QPainter& painter, const SpendingRow& row, const QRectF& rect, bool last) const;
    void requestMenu(int index);

    QList<SpendingRow> rows_;
    QString emptyText_;
    int focused_ = -1;
    int pressed_ = -1;
};

}  // namespace quendra
