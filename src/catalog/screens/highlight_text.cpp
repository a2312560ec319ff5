/*
 * Joins the highlight pieces into one string and lays it out with QTextLayout, giving highlighted
 * pieces the highlight style's font and colour and all other pieces the base style's. The layout
 * for one width is cached in laid_, so heightForWidth, lineCount, isElided, shownText, badgeRect
 * and paint all share it until a different width is asked for. When the text needs more than
 * maxLines lines, the last laid line is replaced by a second layout holding as much of the
 * remaining text as fits, followed by an ellipsis. An optional badge takes room at the start of
 * the first line and is drawn as a rounded box around its label. The widget and the builder
 * functions wrap this in a QWidget whose height follows its width.
 */
#include "highlight_text.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QTextCharFormat>
#include <QtMath>
#include <limits>

#include "shared_widgets.h"
#include "style.h"

namespace quendra {
namespace {

const QString kEllipsis = QStringLiteral("…");

// Used both to measure the badge width and to paint its label, so the reserved room and the drawn
// text agree.
QFont badgeFont() {
    return textFont(catalog_style::kBadgeFontSize, style::kWeightRegular);
}

}  // namespace

// Hybrid breaks out of the switch and is returned after it, as is any value the switch does not
// name.
QString cardTypeBadgeLabel(CardType type) {
    switch (type) {
        case CardType::credit:
            return QStringLiteral("신용");
        case CardType::check:
            return QStringLiteral("체크");
        case CardType::hybrid:
            break;
    }
    return QStringLiteral("하이브리드");
}

HighlightedText::HighlightedText(QList<HighlightPiece> pieces, TextStyle base, TextStyle highlight,
                                 int maxLines, std::optional<CardType> badge)
    : pieces_(std::move(pieces)),
      base_(std::move(base)),
      highlight_(std::move(highlight)),
      maxLines_(qMax(1, maxLines)),
      badge_(badge) {
    // text_ is all pieces joined in order; formats() counts piece offsets in this string.
    for (const HighlightPiece& piece : pieces_) text_ += piece.text;
}

QString HighlightedText::plainText() const {
    return text_;
}

// Clips each piece to the window [from, from + length) of text_ and returns ranges relative to
// from, so they fit a layout of text_.mid(from); pieces outside the window give no range. Example:
// plain "ab", highlighted "cde", from 1, length 3: "ab" gives start 1, end 2, range {0,1}; "cde"
// gives start 2, end 4, range {1,2}.
QList<QTextLayout::FormatRange> HighlightedText::formats(qsizetype from, qsizetype length) const {
    QList<QTextLayout::FormatRange> ranges;
    qsizetype at = 0;
    const qsizetype to = from + length;
    for (const HighlightPiece& piece : pieces_) {
        const qsizetype start = qMax(at, from);
        const qsizetype end = qMin(at + piece.text.size(), to);
        if (end > start) {
            QTextCharFormat format;
            const TextStyle& style = piece.highlighted ? highlight_ : base_;
            format.setFont(style.font);
            format.setForeground(style.color);
            ranges.push_back({int(start - from), int(end - start), format});
        }
        at += piece.text.size();
    }
    return ranges;
}

double HighlightedText::badgeWidth() const {
    // Zero without a badge; otherwise the label's advance plus the horizontal padding on both
    // sides.
    if (!badge_) return 0;
    return QFontMetricsF(badgeFont()).horizontalAdvance(cardTypeBadgeLabel(*badge_)) +
           2 * catalog_style::kBadgeHorizontalPadding;
}

const HighlightedText::Laid& HighlightedText::layoutFor(int width) const {
    // The cache is kept only while the width matches and a body layout exists; any other width
    // rebuilds everything, so alternating widths relayout on every call.
    if (laid_.width == width && laid_.body) return laid_;
    laid_ = Laid{};
    laid_.width = width;
    // Only the first line is shifted right by the badge width plus gap; later lines start at x =
    // 0.
    const double lead = badge_ ? badgeWidth() + catalog_style::kBadgeGap : 0;

    laid_.body = std::make_unique<QTextLayout>(text_, base_.font);
    laid_.body->setFormats(formats(0, text_.size()));
    QTextOption option;
    // Breaking anywhere as a fallback keeps one long word from running past the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    laid_.body->setTextOption(option);
    laid_.body->beginLayout();
    double y = 0;
    qsizetype consumed = 0;
    QTextLine last;
    // Stops after maxLines lines even when text remains; consumed then marks where the laid text
    // ends.
    while (laid_.bodyLines < maxLines_) {
        QTextLine line = laid_.body->createLine();
        if (!line.isValid()) break;
        const double x = laid_.bodyLines == 0 ? lead : 0;
        // At least 1, so a badge wider than the widget still yields a valid line.
        line.setLineWidth(qMax(1.0, width - x));
        line.setPosition(QPointF(x, y));
        y += line.height();
        consumed = line.textStart() + line.textLength();
        last = line;
        ++laid_.bodyLines;
    }
    laid_.body->endLayout();
    if (laid_.bodyLines == 0) {
        // An empty text still takes one line of the base font.
        y = QFontMetricsF(base_.font).height();
    }

    // Elision applies only when a line was laid and text is left past its end.
    if (last.isValid() && consumed < text_.size()) {
        // Cut the last line and end it with an ellipsis.
        const qsizetype start = last.textStart();
        const double lineX = last.position().x();
        const double available = width - lineX;
        const QString rest = text_.mid(start);
        // The text from the last line's start is laid on one practically unbounded line, so x
        // positions along it can be read without wrapping.
        QTextLayout probe(rest, base_.font);
        probe.setFormats(formats(start, rest.size()));
        probe.beginLayout();
        QTextLine whole = probe.createLine();
        whole.setLineWidth(std::numeric_limits<int>::max() / 4);
        probe.endLayout();
        const double ellipsis = QFontMetricsF(base_.font).horizontalAdvance(kEllipsis);
        // xToCursor gives the cursor nearest the room left for text after the ellipsis; the loop
        // then steps back until the text before the cut really fits, since the nearest cursor may
        // lie past that x.
        qsizetype cut =
            whole.xToCursor(qMax(0.0, available - ellipsis), QTextLine::CursorBetweenCharacters);
        while (cut > 0 && whole.cursorToX(int(cut)) > available - ellipsis) --cut;
        // A cut landing on a low surrogate moves back before its high surrogate, so a pair is
        // never split.
        if (cut > 0 && cut < rest.size() && rest[cut].isLowSurrogate()) --cut;
        QString shown = rest.left(cut);
        while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
        // The tail holds the kept text with trailing spaces trimmed plus the ellipsis, placed
        // exactly where the last body line was; paint then skips that body line.
        laid_.tail = std::make_unique<QTextLayout>(shown + kEllipsis, base_.font);
        // Formats cover only the kept text, so the ellipsis is drawn in the base style.
        auto tailFormats = formats(start, shown.size());
        laid_.tail->setFormats(tailFormats);
        laid_.tail->beginLayout();
        QTextLine tailLine = laid_.tail->createLine();
        tailLine.setLineWidth(qMax(1.0, available));
        tailLine.setPosition(QPointF(lineX, last.position().y()));
        laid_.tail->endLayout();
    }
    // The tail shares the last body line's position, so it adds no height.
    laid_.height = y;

    if (badge_) {
        const QFontMetricsF metrics(badgeFont());
        // The badge is centred on the first line's height and then lifted by kBadgeRaise; its
        // height is the badge font's height plus 2.
        const double firstLineHeight = laid_.bodyLines > 0 ? laid_.body->lineAt(0).height() : y;
        const double h = metrics.height() + 2;
        laid_.badge =
            QRectF(0, (firstLineHeight - h) / 2 - catalog_style::kBadgeRaise, badgeWidth(), h);
    }
    return laid_;
}

int HighlightedText::heightForWidth(int width) const {
    return qCeil(layoutFor(width).height);
}

int HighlightedText::lineCount(int width) const {
    // Never below 1, matching the one base-font line that empty text is given.
    return qMax(1, layoutFor(width).bodyLines);
}

bool HighlightedText::isElided(int width) const {
    return bool(layoutFor(width).tail);
}

QString HighlightedText::shownText(int width) const {
    const Laid& laid = layoutFor(width);
    if (!laid.tail) return text_;
    const QTextLine last = laid.body->lineAt(laid.bodyLines - 1);
    // Body text before the last line, then the tail's text, which is the kept part and the
    // ellipsis.
    return text_.left(last.textStart()) + laid.tail->text();
}

QRectF HighlightedText::badgeRect(int width) const {
    return layoutFor(width).badge;
}

void HighlightedText::paint(QPainter& painter, const QPointF& topLeft, int width) const {
    const Laid& laid = layoutFor(width);
    painter.save();
    painter.setPen(base_.color);
    if (badge_) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = laid.badge.translated(topLeft);
        // Insetting by half the hairline keeps the whole stroke inside the badge box.
        const double inset = style::kHairlineWidth / 2.0;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen(QColor::fromRgba(catalog_style::kBadgeBorderColor), style::kHairlineWidth));
        painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset),
                                catalog_style::kBadgeCornerRadius,
                                catalog_style::kBadgeCornerRadius);
        painter.setFont(badgeFont());
        painter.setPen(QColor::fromRgba(catalog_style::kBadgeTextColor));
        painter.drawText(box, Qt::AlignCenter, cardTypeBadgeLabel(*badge_));
        painter.setPen(base_.color);
    }
    // With a tail the last body line is replaced by it, so only the lines before it are drawn.
    const int fullLines = laid.tail ? laid.bodyLines - 1 : laid.bodyLines;
    for (int i = 0; i < fullLines; ++i) laid.body->lineAt(i).draw(&painter, topLeft);
    if (laid.tail) laid.tail->draw(&painter, topLeft);
    painter.restore();
}

HighlightedTextWidget::HighlightedTextWidget(HighlightedText text, QWidget* parent)
    : QWidget(parent), text_(std::move(text)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets a parent layout ask heightForWidth once it has chosen a width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text_.plainText());
}

QSize HighlightedTextWidget::sizeHint() const {
    constexpr int kPreferredWidth = 200;
    return {kPreferredWidth, heightForWidth(kPreferredWidth)};
}

QSize HighlightedTextWidget::minimumSizeHint() const {
    // The height at a practically unbounded width is the least the text can take; this call also
    // replaces the cached layout, which the next call at the real width rebuilds.
    return {0, text_.heightForWidth(std::numeric_limits<int>::max() / 4)};
}

int HighlightedTextWidget::heightForWidth(int width) const {
    return text_.heightForWidth(width);
}

void HighlightedTextWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    text_.paint(painter, QPointF(0, 0), width());
}

HighlightedTextWidget* buildHighlightedKeywordTextWidget(const QString& text,
                                                         const QString& keyword,
                                                         const TextStyle& base,
                                                         const TextStyle& highlight, int maxLines) {
    // A single keyword goes through the same matcher as a one-element list.
    return new HighlightedTextWidget(HighlightedText(
        highlightOccurrences(text, QStringList{keyword}), base, highlight, maxLines));
}

HighlightedTextWidget* buildHighlightedMultipleKeywordTextWidget(const QString& text,
                                                                 const QStringList& keywords,
                                                                 const TextStyle& base,
                                                                 const TextStyle& highlight,
                                                                 int maxLines) {
    return new HighlightedTextWidget(
        HighlightedText(highlightOccurrences(text, keywords), base, highlight, maxLines));
}

HighlightedTextWidget* buildHighlightedMultipleKeywordTextWidgetAndCardType(
    const QString& text, const QStringList& keywords, CardType cardType, const TextStyle& base,
    const TextStyle& highlight) {
    // The card-type variant always uses the summary line limit and puts the badge before the text.
    return new HighlightedTextWidget(HighlightedText(highlightOccurrences(text, keywords), base,
                                                     highlight, catalog_style::kSummaryMaxLines,
                                                     cardType));
}

}  // namespace quendra
