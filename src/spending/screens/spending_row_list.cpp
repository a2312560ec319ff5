#include "spending_row_list.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "focus_ring.h"
#include "shared_widgets.h"
#include "spending_style.h"
#include "style.h"

namespace quendra {
namespace ss = spending_style;

namespace {

constexpr double kMenuDotRadius = 1.6;
constexpr double kMenuDotSpacing = 5;

QColor colourOf(QRgb rgb) {
    return QColor::fromRgba(rgb);
}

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

SpendingRowList::SpendingRowList(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SpendingRowList::setRows(QList<SpendingRow> rows) {
    const bool resized = rows.size() != rows_.size() || rows.isEmpty() != rows_.isEmpty();
    rows_ = std::move(rows);
    if (focused_ >= rows_.size()) focused_ = int(rows_.size()) - 1;
    pressed_ = -1;
    if (resized) updateGeometry();
    update();
}

void SpendingRowList::setEmptyText(const QString& text) {
    emptyText_ = text;
    update();
}

double SpendingRowList::rowHeight() {
    return ss::kRowHeight;
}

double SpendingRowList::contentHeight() const {
    if (rows_.isEmpty()) return emptyText_.isEmpty() ? 0 : ss::kListEmptyHeight;
    return rowHeight() * double(rows_.size());
}

QSize SpendingRowList::sizeHint() const {
    return {0, int(std::ceil(contentHeight()))};
}

QSize SpendingRowList::minimumSizeHint() const {
    return sizeHint();
}

int SpendingRowList::heightForWidth(int) const {
    return int(std::ceil(contentHeight()));
}

QRect SpendingRowList::rowRect(int index) const {
    if (index < 0 || index >= rows_.size()) return {};
    return QRect(0, index * ss::kRowHeight, width(), ss::kRowHeight);
}

QRect SpendingRowList::menuButtonRect(int index) const {
    if (index < 0 || index >= rows_.size() || !rows_[index].hasMenu) return {};
    const QRect row = rowRect(index);
    return QRect(row.right() + 1 - ss::kRowMenuButtonWidth, row.top(), ss::kRowMenuButtonWidth,
                 row.height());
}

int SpendingRowList::indexAt(const QPoint& point) const {
    if (point.y() < 0 || point.x() < 0 || point.x() >= width()) return -1;
    const int index = point.y() / ss::kRowHeight;
    return index < rows_.size() ? index : -1;
}

QString SpendingRowList::accessibleNameOf(int index) const {
    if (index < 0 || index >= rows_.size()) return {};
    const SpendingRow& row = rows_[index];
    if (!row.accessibleName.isEmpty()) return row.accessibleName;
    QStringList parts;
    for (const QString& text : {row.title, row.subtitle, row.subtitleKept, row.amount, row.note}) {
        if (!text.isEmpty()) parts << text;
    }
    return parts.join(QStringLiteral(", "));
}

void SpendingRowList::setFocusedRow(int index) {
    if (rows_.isEmpty()) return;
    focused_ = std::clamp(index, 0, int(rows_.size()) - 1);
    update();
    if (hasFocus()) notifyAccessibleItemFocus(this, focused_);
    // The scroll area around the page follows the ring.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            const QRect row = rowRect(focused_);
            const QPoint centre = mapTo(scroll->widget(), row.center());
            scroll->ensureVisible(centre.x(), centre.y(), 0, row.height());
            break;
        }
    }
}

void SpendingRowList::render(QPainter& painter, const QRectF& rect, int first, int count) const {
    painter.save();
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
    const int last = count < 0 ? int(rows_.size()) : std::min(int(rows_.size()), first + count);
    for (int i = std::max(0, first); i < last; ++i) {
        const QRectF row(rect.left(), rect.top() + (i - first) * rowHeight(), rect.width(),
                         rowHeight());
        paintRow(painter, rows_[i], row, i + 1 == rows_.size());
    }
    painter.restore();
}

namespace {

// `text` cut short so that `kept` fits whole after it.
QString fittedWithKept(const QString& text, const QString& kept, const QFontMetricsF& metrics,
                       double width) {
    const QString separator = text.isEmpty() ? QString() : QStringLiteral(" · ");
    const double keptWidth = metrics.horizontalAdvance(separator + kept);
    const QString head = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, width - keptWidth));
    return head.isEmpty() ? kept : head + separator + kept;
}

}  // namespace

SpendingRowList::RowColumns SpendingRowList::columnsOf(const SpendingRow& row, const QRectF& rect) {
    RowColumns columns;
    const double inset = row.heading || row.selected ? ss::kRowBandInset : 0;
    columns.left = rect.left() + inset;
    columns.right = rect.right() - inset;
    if (row.hasMenu) columns.right -= ss::kRowMenuButtonWidth;
    if (row.swatch.isValid()) columns.left += ss::kRowSwatchSize + ss::kRowSwatchGap;
    const QFontMetricsF amountMetrics(textFont(ss::kRowAmountFontSize, style::kWeightBold));
    const QFontMetricsF noteMetrics(textFont(ss::kRowNoteFontSize, style::kWeightRegular));
    // The right column takes what its texts need, up to its share of the row.
    const double available = std::max(0.0, columns.right - columns.left);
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
    const double width = columnsOf(row, QRectF(rowRect(index))).leftWidth;
    if (!row.subtitleKept.isEmpty())
        return fittedWithKept(row.subtitle, row.subtitleKept, metrics, width);
    return metrics.elidedText(row.subtitle, Qt::ElideRight, width);
}

void SpendingRowList::paintRow(QPainter& painter, const SpendingRow& row, const QRectF& rect,
                               bool last) const {
    if (row.selected) painter.fillRect(rect, colourOf(ss::kRowSelectedBackground));
    if (row.heading) painter.fillRect(rect, colourOf(ss::kRowHeadingBackground));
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

    auto twoLines = [&](double x, double w, const QString& top, const QFont& topFont,
                        const QFontMetricsF& topMetrics, QColor topColour, QString bottom,
                        const QFont& bottomFont, const QFontMetricsF& bottomMetrics,
                        QColor bottomColour, Qt::Alignment align, const QString& bottomKept) {
        if (!bottomKept.isEmpty()) bottom = fittedWithKept(bottom, bottomKept, bottomMetrics, w);
        const double topHeight = topMetrics.height();
        const double bottomHeight = bottom.isEmpty() ? 0 : bottomMetrics.height();
        const double gap = bottom.isEmpty() ? 0 : ss::kRowLineGap;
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
    if (rightWidth > 0) {
        QFont note = noteFont;
        note.setUnderline(row.noteTone == SpendingRow::NoteTone::Link);
        twoLines(right - rightWidth, rightWidth, row.amount, amountFont, amountMetrics,
                 colourOf(ss::kRowAmountColor), row.note, note, noteMetrics,
                 colourOf(noteColour(row.noteTone)), Qt::AlignRight, QString());
    }
}

void SpendingRowList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (rows_.isEmpty()) {
        render(painter, QRectF(rect()));
        return;
    }
    // Only the rows in the exposed area.
    const int first = std::max(0, event->rect().top() / ss::kRowHeight);
    const int last = std::min(int(rows_.size()) - 1, event->rect().bottom() / ss::kRowHeight);
    if (last >= first) {
        render(painter, QRectF(0, first * rowHeight(), width(), (last - first + 1) * rowHeight()),
               first, last - first + 1);
    }
    if (pressed_ >= 0) painter.fillRect(rowRect(pressed_), QColor::fromRgba(style::kPressedVeil));
    if (hasFocus() && focused_ >= 0) paintFocusRing(painter, *this, rowRect(focused_));
}

void SpendingRowList::keyPressEvent(QKeyEvent* event) {
    if (!rows_.isEmpty()) {
        const int current = focused_ < 0 ? 0 : focused_;
        switch (event->key()) {
            case Qt::Key_Down:
                if (focused_ >= 0 && focused_ + 1 >= rows_.size()) break;  // on to the page
                setFocusedRow(focused_ < 0 ? 0 : current + 1);
                return;
            case Qt::Key_Up:
                if (focused_ <= 0) break;
                setFocusedRow(current - 1);
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                if (focused_ >= 0 && rows_[focused_].activatable) emit rowActivated(focused_);
                return;
            case Qt::Key_Menu:
                if (focused_ >= 0) requestMenu(focused_);
                return;
            case Qt::Key_F10:
                if (event->modifiers() & Qt::ShiftModifier) {
                    if (focused_ >= 0) requestMenu(focused_);
                    return;
                }
                break;
            default:
                break;
        }
    }
    QWidget::keyPressEvent(event);
}

void SpendingRowList::requestMenu(int index) {
    if (index < 0 || index >= rows_.size() || !rows_[index].hasMenu) return;
    const QRect button = menuButtonRect(index);
    emit menuRequested(index, mapToGlobal(button.bottomRight()));
}

void SpendingRowList::mousePressEvent(QMouseEvent* event) {
    const int index = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : -1;
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    focused_ = index;
    if (menuButtonRect(index).contains(event->position().toPoint())) {
        requestMenu(index);
        return;
    }
    pressed_ = rows_[index].activatable ? index : -1;
    update();
}

void SpendingRowList::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = pressed_;
    pressed_ = -1;
    update();
    if (pressed >= 0 && indexAt(event->position().toPoint()) == pressed) {
        emit rowActivated(pressed);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SpendingRowList::contextMenuEvent(QContextMenuEvent* event) {
    const int index = indexAt(event->pos());
    if (index < 0 || !rows_[index].hasMenu) {
        QWidget::contextMenuEvent(event);
        return;
    }
    focused_ = index;
    update();
    emit menuRequested(index, event->globalPos());
}

void SpendingRowList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (focused_ < 0 && !rows_.isEmpty()) {
        focused_ = event->reason() == Qt::BacktabFocusReason ? int(rows_.size()) - 1 : 0;
    }
    if (focused_ >= 0) notifyAccessibleItemFocus(this, focused_);
    update();
}

void SpendingRowList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

AccessibleItem SpendingRowList::accessibleItem(int index) const {
    AccessibleItem item;
    if (index < 0 || index >= rows_.size()) return item;
    item.role = QAccessible::ListItem;
    item.name = accessibleNameOf(index);
    item.state.focusable = true;
    item.state.selectable = rows_[index].activatable;
    item.state.selected = rows_[index].selected;
    item.state.hasPopup = rows_[index].hasMenu;
    item.rect = rowRect(index);
    return item;
}

void SpendingRowList::accessiblePress(int item) {
    if (item >= 0 && item < rows_.size() && rows_[item].activatable) emit rowActivated(item);
}

}  // namespace quendra
