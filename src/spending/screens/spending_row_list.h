// The lists of the expenses tab (categories, cards, merchants, approvals):
// rows painted for the visible part only, each with an optional colour
// swatch, a title and a line under it at the left, an amount and a note at the
// right, and optionally a menu button. Keys, focus ring and screen readers as
// in every painted list.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "painted_list_view.h"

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

class SpendingRowList : public PaintedListView {
    Q_OBJECT
public:
    explicit SpendingRowList(QWidget* parent = nullptr);

    void setRows(QList<SpendingRow> rows);
    const QList<SpendingRow>& rows() const { return rows_; }
    // Shown instead of rows when there are none.
    void setEmptyText(const QString& text);

    int rowCount() const override { return int(rows_.size()); }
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

protected:
    QRect rowGeometry(int row) const override;
    void paintRow(QPainter& painter, int row, const QRect& rect, RowState state) override;
    AccessibleItem rowAccessibleItem(int row) const override;
    bool isRowActivatable(int row) const override;
    bool rowHasMenu(int row) const override;
    QPoint menuAnchor(int row) const override;
    bool pressRow(int row, const QPoint& point) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where a row's texts go: the left column from `left`, the right one ending at `right`.
    struct RowColumns {
        double left = 0;
        double right = 0;
        double leftWidth = 0;
        double rightWidth = 0;
    };
    static RowColumns columnsOf(const SpendingRow& row, const QRectF& rect);
    void paintRowContent(QPainter& painter, const SpendingRow& row, const QRectF& rect,
                         bool last) const;

    QList<SpendingRow> rows_;
    QString emptyText_;
};

}  // namespace quendra
