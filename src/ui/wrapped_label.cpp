#include "wrapped_label.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextOption>
#include <QtMath>

#include "shared_widgets.h"

namespace quendra {
namespace {

// As QLabel: a wrapped text is offered about 80 average characters wide, and
// never asks for more than a short word's width as its minimum.
constexpr int kPreferredCharacters = 80;
constexpr int kMinimumCharacters = 20;
// A text this long is wider than the preferred width on one line, and holds
// a word as wide as the minimum, or is broken inside its words anyway.
constexpr qsizetype kMeasuredLength = 2 * kPreferredCharacters;
constexpr qreal kUnboundedWidth = 1e6;

QTextOption textOption(Qt::Alignment alignment, QTextOption::WrapMode wrap) {
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap);
    return option;
}

// Lays the whole text out in lines of width, placed as QLabel places them
// (leading between lines, each line on a whole pixel); gives the height and
// the widest line.
std::pair<qreal, qreal> layOut(QTextLayout& layout, qreal width, qreal leading) {
    qreal height = -leading;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height = qCeil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {qMax<qreal>(height, 0), widest};
}

}  // namespace

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void WrappedLabel::ensureCurrent() const {
    if (current_ && laidOutText_ == text() && laidOutFont_ == font() &&
        laidOutAlignment_ == alignment()) {
        return;
    }
    laidOutText_ = text();
    laidOutFont_ = font();
    laidOutAlignment_ = alignment();
    // As in a QLabel, a line feed ends a line.
    QString laidOut = laidOutText_;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout_.setText(laidOut);
    layout_.setFont(laidOutFont_);
    layout_.setTextOption(textOption(laidOutAlignment_, QTextOption::WrapAtWordBoundaryOrAnywhere));
    current_ = true;
    linesWidth_ = -1;
    heights_.clear();
    sizeHint_.reset();
    minimumSizeHint_.reset();
}

void WrappedLabel::layOutLines(int width) const {
    ensureCurrent();
    if (width == linesWidth_) return;
    const qreal height = layOut(layout_, qMax(width, 1), QFontMetricsF(font()).leading()).first;
    linesWidth_ = width;
    heights_.insert(width, qCeil(height));
}

int WrappedLabel::linesHeight(int width) const {
    ensureCurrent();
    if (auto it = heights_.constFind(width); it != heights_.constEnd()) return *it;
    layOutLines(width);
    return heights_.value(width);
}

qreal WrappedLabel::widestLine(qreal width, QTextOption::WrapMode wrap) const {
    layout_.setTextOption(textOption(laidOutAlignment_, wrap));
    const qreal widest = layOut(layout_, width, QFontMetricsF(font()).leading()).second;
    layout_.setTextOption(textOption(laidOutAlignment_, QTextOption::WrapAtWordBoundaryOrAnywhere));
    linesWidth_ = -1;
    return widest;
}

int WrappedLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return linesHeight(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
}

QSize WrappedLabel::sizeHint() const {
    ensureCurrent();
    if (!sizeHint_) {
        const qreal preferred = QFontMetricsF(font()).averageCharWidth() * kPreferredCharacters;
        const qreal natural = laidOutText_.size() > kMeasuredLength
                                  ? preferred
                                  : widestLine(kUnboundedWidth, QTextOption::NoWrap);
        const QMargins margins = contentsMargins();
        const int width = qCeil(qMin(natural, preferred)) + margins.left() + margins.right();
        sizeHint_ = QSize(width, heightForWidth(width));
    }
    return *sizeHint_;
}

QSize WrappedLabel::minimumSizeHint() const {
    ensureCurrent();
    if (!minimumSizeHint_) {
        const QFontMetricsF metrics(font());
        const qreal cap = metrics.averageCharWidth() * kMinimumCharacters;
        // The widest word, found by breaking at every word boundary.
        const qreal widestWord =
            laidOutText_.size() > kMeasuredLength ? cap : widestLine(0, QTextOption::WordWrap);
        const QMargins margins = contentsMargins();
        minimumSizeHint_ = QSize(qCeil(qMin(widestWord, cap)) + margins.left() + margins.right(),
                                 qCeil(metrics.height()) + margins.top() + margins.bottom());
    }
    return *minimumSizeHint_;
}

void WrappedLabel::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    const QRect area = contentsRect();
    layOutLines(area.width());
    const int height = heights_.value(area.width());
    qreal top = area.top();
    if (alignment() & Qt::AlignBottom) {
        top = area.bottom() + 1 - height;
    } else if (alignment() & Qt::AlignVCenter) {
        top = area.top() + (area.height() - height) / 2;
    }
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout_.draw(&painter, QPointF(area.left(), top));
}

WrappedLabel* makeWrappedLabel(const QString& text, int pixelSize, int weight, QRgb color,
                               QWidget* parent) {
    auto* label = new WrappedLabel(parent);
    styleLabel(label, text, pixelSize, weight, color);
    return label;
}

}  // namespace quendra
