/*
 * Draws the expenses tab's row lists both on screen, through the PaintedListView machinery, and
 * onto any painter through render. Both paths end in paintRowContent, so a printed list is laid
 * out like the screen. Every row has the same height. columnsOf splits a row's width into a left
 * column for title and subtitle and a right column for amount and note, after band inset, swatch
 * and menu button are taken off. With no rows, the empty text is painted in the list's place when
 * one is set. The list's height follows from the row count alone. The same rows feed accessibility
 * items and the menu-button hit test.
 */
#include "spending_row_list.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "shared_widgets.h"
#include "spending_style.h"
#include "style.h"

namespace quendra {
namespace ss = spending_style;

namespace {

// Radius and vertical step of the three menu dots, which sit at -5, 0 and +5 from the row's
// middle.
constexpr double kMenuDotRadius = 1.6;
constexpr double kMenuDotSpacing = 5;

QColor colourOf(QRgb rgb) {
    return QColor::fromRgba(rgb);
}

// Plain and any other tone fall through to the ordinary note colour.
QRgb noteColour(SpendingRow::NoteTone tone) {
    switch (tone) {
        case SpendingRow::NoteTone::Warning:
            return ss::kRowWarningColor;
        case SpendingRow::NoteTone::Link:
            return ss::kRowLinkColor;
        case SpendingRow::NoteTone::Plain:
            break;
    }
    return ss::kRowNoteColor;
}

}  // namespace

SpendingRowList::SpendingRowList(QWidget* parent) : PaintedListView(parent) {
    // Width follows the layout; the height is fixed by contentHeight and is reported through
    // heightForWidth.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SpendingRowList::setRows(QList<SpendingRow> rows) {
    // Only a change in row count changes the list's height, so updates of the same size just
    // repaint without asking the layout again.
    const bool resized = rows.size() != rows_.size() || rows.isEmpty() != rows_.isEmpty();
    rows_ = std::move(rows);
    rowsChanged();
    if (resized) updateGeometry();
}

void SpendingRowList::setEmptyText(const QString& text) {
    emptyText_ = text;
    viewport()->update();
}

double SpendingRowList::rowHeight() {
    return ss::kRowHeight;
}

double SpendingRowList::contentHeight() const {
    // An empty list without an empty text takes no height; four rows take four times kRowHeight.
    if (rows_.isEmpty()) return emptyText_.isEmpty() ? 0 : ss::kListEmptyHeight;
    return rowHeight() * double(rows_.size());
}

QSize SpendingRowList::sizeHint() const {
    // Rounded up, so a fractional content height still fits in the widget's integer height.
    return {0, int(std::ceil(contentHeight()))};
}

QSize SpendingRowList::minimumSizeHint() const {
    return sizeHint();
}

int SpendingRowList::heightForWidth(int) const {
    return int(std::ceil(contentHeight()));
}

QRect SpendingRowList::rowGeometry(int row) const {
    // Rows stack from the viewport's top at full width; row 3 starts at 3 × kRowHeight.
    return QRect(0, row * ss::kRowHeight, viewport()->width(), ss::kRowHeight);
}

QRect SpendingRowList::menuButtonRect(int index) const {
    // Out-of-range indices and rows without a menu give an empty rect, which contains no point, so
    // pressRow ignores them.
    if (index < 0 || index >= rows_.size() || !rows_[index].hasMenu) return {};
    const QRect row = rowRect(index);
    // The rightmost kRowMenuButtonWidth pixels of the row, at full height; right() + 1 because
    // QRect::right() is one less than left + width.
    return QRect(row.right() + 1 - ss::kRowMenuButtonWidth, row.top(), ss::kRowMenuButtonWidth,
                 row.height());
}

bool SpendingRowList::isRowActivatable(int row) const {
    return rows_[row].activatable;
}

bool SpendingRowList::rowHasMenu(int row) const {
    return rows_[row].hasMenu;
}

QPoint SpendingRowList::menuAnchor(int row) const {
    // The menu opens at the button's bottom-right corner.
    return menuButtonRect(row).bottomRight();
}

bool SpendingRowList::pressRow(int row, const QPoint& point) {
    // A press anywhere else returns false. A press on the button emits menuRequested with the
    // anchor in global coordinates and returns true.
    if (!menuButtonRect(row).contains(point)) return false;
    emit menuRequested(row, viewport()->mapToGlobal(menuAnchor(row)));
    return true;
}

QString SpendingRowList::accessibleNameOf(int index) const {
    if (index < 0 || index >= rows_.size()) return {};
    const SpendingRow& row = rows_[index];
    // A set accessibleName wins. Otherwise the non-empty texts are joined in reading order with ",
    // ", so a title "Food" with amount "12,000" reads "Food, 12,000".
    if (!row.accessibleName.isEmpty()) return row.accessibleName;
    QStringList parts;
    for (const QString& text : {row.title, row.subtitle, row.subtitleKept, row.amount, row.note}) {
        if (!text.isEmpty()) parts << text;
    }
    return parts.join(QStringLiteral(", "));
}

void SpendingRowList::render(QPainter& painter, const QRectF& rect, int first, int count) const {
    painter.save();
    // With no rows, the empty text is centred in a band kListEmptyHeight tall at the top of rect,
    // matching contentHeight.
    if (rows_.isEmpty()) {
        if (!emptyText_.isEmpty()) {
            painter.setFont(textFont(ss::kListEmptyFontSize, style::kWeightRegular));
            painter.setPen(colourOf(ss::kListEmptyColor));
            painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), ss::kListEmptyHeight),
                             Qt::AlignCenter | Qt::TextSingleLine, emptyText_);
        }
        painter.restore();
        return;
    }
    // A count of -1 runs to the end; otherwise the range is clamped to the rows. With 10 rows,
    // first 8 and count 5, rows 8 and 9 are drawn.
    const int last = count < 0 ? int(rows_.size()) : std::min(int(rows_.size()), first + count);
    for (int i = std::max(0, first); i < last; ++i) {
        // Rows are placed counting from first, so a page can begin mid-list with its first row at
        // the top of rect.
        const QRectF row(rect.left(), rect.top() + (i - first) * rowHeight(), rect.width(),
                         rowHeight());
        // The divider is dropped only under the list's real last row, not under the last row that
        // fits on a page.
        paintRowContent(painter, rows_[i], row, i + 1 == rows_.size());
    }
    painter.restore();
}

namespace {

// `text` cut short so that `kept` fits whole after it.
QString fittedWithKept(const QString& text, const QString& kept, const QFontMetricsF& metrics,
                       double width) {
    // The separator appears only when there is text before kept. The text is elided to whatever
    // width remains after separator and kept; with width 100 and " · kept" taking 40, the text
    // gets 60. When nothing of it survives, kept is returned alone and uncut.
    const QString separator = text.isEmpty() ? QString() : QStringLiteral(" · ");
    const double keptWidth = metrics.horizontalAdvance(separator + kept);
    const QString head = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, width - keptWidth));
    return head.isEmpty() ? kept : head + separator + kept;
}

}  // namespace

SpendingRowList::RowColumns SpendingRowList::columnsOf(const SpendingRow& row, const QRectF& rect) {
    RowColumns columns;
    // Heading and selected rows are painted as bands, so their texts move in by kRowBandInset on
    // both sides.
    const double inset = row.heading || row.selected ? ss::kRowBandInset : 0;
    columns.left = rect.left() + inset;
    columns.right = rect.right() - inset;
    if (row.hasMenu) columns.right -= ss::kRowMenuButtonWidth;
    // The swatch itself is drawn in the space kept here, to the left of the new left.
    if (row.swatch.isValid()) columns.left += ss::kRowSwatchSize + ss::kRowSwatchGap;
    const QFontMetricsF amountMetrics(textFont(ss::kRowAmountFontSize, style::kWeightBold));
    const QFontMetricsF noteMetrics(textFont(ss::kRowNoteFontSize, style::kWeightRegular));
    // The right column takes what its texts need, up to its share of the row.
    const double available = std::max(0.0, columns.right - columns.left);
    // The right column is as wide as the wider of amount and note, capped at kRowRightShare of the
    // space. With 300 available and a share of 0.4, an amount 80 wide beside a note 60 wide gives
    // 80. The left column gets the rest minus the gap, never below zero.
    columns.rightWidth = std::min(available * ss::kRowRightShare,
                                  std::max(amountMetrics.horizontalAdvance(row.amount),
                                           noteMetrics.horizontalAdvance(row.note)));
    columns.leftWidth = std::max(0.0, available - columns.rightWidth - ss::kRowColumnGap);
    return columns;
}

QString SpendingRowList::drawnSubtitle(int index) const {
    if (index < 0 || index >= rows_.size()) return {};
    const SpendingRow& row = rows_[index];
    const QFontMetricsF metrics(textFont(ss::kRowSubtitleFontSize, style::kWeightRegular));
    // Measured on the row's current rect, so the result matches what the list shows at its present
    // width.
    const double width = columnsOf(row, QRectF(rowRect(index))).leftWidth;
    if (!row.subtitleKept.isEmpty())
        return fittedWithKept(row.subtitle, row.subtitleKept, metrics, width);
    return metrics.elidedText(row.subtitle, Qt::ElideRight, width);
}

void SpendingRowList::paintRowContent(QPainter& painter, const SpendingRow& row, const QRectF& rect,
                                      bool last) const {
    if (row.selected) painter.fillRect(rect, colourOf(ss::kRowSelectedBackground));
    // Painted after the selected fill, so a row that is both shows the heading colour.
    if (row.heading) painter.fillRect(rect, colourOf(ss::kRowHeadingBackground));
    // A hairline along the inside of the row's bottom edge separates it from the next row.
    if (!last) {
        painter.fillRect(QRectF(rect.left(), rect.bottom() - style::kHairlineWidth, rect.width(),
                                style::kHairlineWidth),
                         colourOf(ss::kRowDivider));
    }
    const RowColumns columns = columnsOf(row, rect);
    const double left = columns.left;
    const double right = columns.right;
    const double rightWidth = columns.rightWidth;
    const double leftWidth = columns.leftWidth;
    if (row.hasMenu) {
        // Three dots, drawn rather than an icon so print stays sharp.
        const QPointF centre(right + ss::kRowMenuButtonWidth / 2.0, rect.center().y());
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(ss::kRowMenuIconColor));
        for (int d = -1; d <= 1; ++d) {
            painter.drawEllipse(centre + QPointF(0, d * kMenuDotSpacing), kMenuDotRadius,
                                kMenuDotRadius);
        }
        painter.restore();
    }
    if (row.swatch.isValid()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(row.swatch);
        // Placed in the gap columnsOf reserved: its right edge sits kRowSwatchGap left of the text
        // column, centred on the row's height.
        painter.drawRoundedRect(QRectF(left - ss::kRowSwatchSize - ss::kRowSwatchGap,
                                       rect.center().y() - ss::kRowSwatchSize / 2,
                                       ss::kRowSwatchSize, ss::kRowSwatchSize),
                                ss::kRowSwatchRadius, ss::kRowSwatchRadius);
        painter.restore();
    }

    const QFont titleFont =
        textFont(ss::kRowTitleFontSize, row.heading ? style::kWeightBold : style::kWeightMedium);
    const QFont subtitleFont = textFont(ss::kRowSubtitleFontSize, style::kWeightRegular);
    const QFont amountFont = textFont(ss::kRowAmountFontSize, style::kWeightBold);
    const QFont noteFont = textFont(ss::kRowNoteFontSize, style::kWeightRegular);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const QFontMetricsF amountMetrics(amountFont);
    const QFontMetricsF noteMetrics(noteFont);

    // Centres a top line and an optional bottom line as one block in the row, eliding each to w.
    // Any kept text is fitted into the bottom line first. Without a bottom line, the top line is
    // centred alone.
    auto twoLines = [&](double x, double w, const QString& top, const QFont& topFont,
                        const QFontMetricsF& topMetrics, QColor topColour, QString bottom,
                        const QFont& bottomFont, const QFontMetricsF& bottomMetrics,
                        QColor bottomColour, Qt::Alignment align, const QString& bottomKept) {
        if (!bottomKept.isEmpty()) bottom = fittedWithKept(bottom, bottomKept, bottomMetrics, w);
        const double topHeight = topMetrics.height();
        const double bottomHeight = bottom.isEmpty() ? 0 : bottomMetrics.height();
        const double gap = bottom.isEmpty() ? 0 : ss::kRowLineGap;
        // With top 20, gap 4 and bottom 16, the block is 40 tall and starts 20 above the row's
        // centre.
        double y = rect.center().y() - (topHeight + gap + bottomHeight) / 2;
        painter.setFont(topFont);
        painter.setPen(topColour);
        painter.drawText(QRectF(x, y, w, topHeight), align | Qt::AlignVCenter | Qt::TextSingleLine,
                         topMetrics.elidedText(top, Qt::ElideRight, w));
        if (bottom.isEmpty()) return;
        y += topHeight + gap;
        painter.setFont(bottomFont);
        painter.setPen(bottomColour);
        painter.drawText(QRectF(x, y, w, bottomHeight),
                         align | Qt::AlignVCenter | Qt::TextSingleLine,
                         bottomMetrics.elidedText(bottom, Qt::ElideRight, w));
    };
    twoLines(left, leftWidth, row.title, titleFont, titleMetrics, colourOf(ss::kRowTitleColor),
             row.subtitle, subtitleFont, subtitleMetrics, colourOf(ss::kRowSubtitleColor),
             Qt::AlignLeft, row.subtitleKept);
    // The right column has no width when amount and note measure nothing or the row has no room;
    // then neither is drawn.
    if (rightWidth > 0) {
        QFont note = noteFont;
        // Link-toned notes are underlined on a copy, so noteFont stays as it is.
        note.setUnderline(row.noteTone == SpendingRow::NoteTone::Link);
        twoLines(right - rightWidth, rightWidth, row.amount, amountFont, amountMetrics,
                 colourOf(ss::kRowAmountColor), row.note, note, noteMetrics,
                 colourOf(noteColour(row.noteTone)), Qt::AlignRight, QString());
    }
}

void SpendingRowList::paintRow(QPainter& painter, int row, const QRect& rect, RowState state) {
    paintRowContent(painter, rows_[row], QRectF(rect), row + 1 == rows_.size());
    // The pressed veil goes over the finished content, tinting texts and fills alike.
    if (state.pressed) painter.fillRect(rect, QColor::fromRgba(style::kPressedVeil));
}

void SpendingRowList::paintEvent(QPaintEvent* event) {
    // With rows, the base class paints the visible ones. An empty list gives it nothing to paint,
    // so the empty text is drawn here over the whole viewport.
    if (!rows_.isEmpty()) {
        PaintedListView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    render(painter, QRectF(viewport()->rect()));
}

AccessibleItem SpendingRowList::rowAccessibleItem(int index) const {
    AccessibleItem item;
    item.role = QAccessible::ListItem;
    item.name = accessibleNameOf(index);
    // Non-activatable rows are reported as not selectable; hasPopup marks rows that have a menu
    // button.
    item.state.selectable = rows_[index].activatable;
    item.state.selected = rows_[index].selected;
    item.state.hasPopup = rows_[index].hasMenu;
    return item;
}

}  // namespace quendra
