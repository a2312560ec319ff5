// Rich texts made of highlighted pieces: at most a number of lines, overflow
// cut with an ellipsis, optionally a card-type badge inline at the start.
// The same layout paints the catalogue rows and the text widgets.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "accessibility.h"
#include "card_type.h"
#include "catalog_style.h"
#include "highlight_occurrences.h"

namespace quendra {

struct TextStyle {
    QFont font;
    QColor color;
};

// "신용", "체크" or "하이브리드".
QString cardTypeBadgeLabel(CardType type);

class HighlightedText {
public:
    HighlightedText(QList<HighlightPiece> pieces, TextStyle base, TextStyle highlight, int maxLines,
                    std::optional<CardType> badge = std::nullopt);

    const QList<HighlightPiece>& pieces() const { return pieces_; }
    QString plainText() const;
    int maxLines() const { return maxLines_; }
    const std::optional<CardType>& badge() const { return badge_; }

    // Lays the text out at this width (kept until another width is asked for).
    int heightForWidth(int width) const;
    int lineCount(int width) const;
    // True when the text did not fit in maxLines lines and ends in an ellipsis.
    bool isElided(int width) const;
    // The text as drawn: the shown part, with "…" when cut.
    QString shownText(int width) const;
    // The badge's box relative to the text's top left (empty without badge).
    QRectF badgeRect(int width) const;

    void paint(QPainter& painter, const QPointF& topLeft, int width) const;

private:
    struct Laid {
        int width = -1;
        std::unique_ptr<QTextLayout> body;
        int bodyLines = 0;
        std::unique_ptr<QTextLayout> tail;  // the elided last line
        double height = 0;
        QRectF badge;
    };
    const Laid& layoutFor(int width) const;
    QList<QTextLayout::FormatRange> formats(qsizetype from, qsizetype length) const;
    double badgeWidth() const;

    QList<HighlightPiece> pieces_;
    QString text_;
    TextStyle base_;
    TextStyle highlight_;
    int maxLines_;
    std::optional<CardType> badge_;
    mutable Laid laid_;
};

// A widget that shows a HighlightedText, its height following its width.
class HighlightedTextWidget : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit HighlightedTextWidget(HighlightedText text, QWidget* parent = nullptr);
    const HighlightedText& text() const { return text_; }

    // Read as its plain text, without the highlighting.
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HighlightedText text_;
};

// The rich-text builders of the keyword highlighter.
HighlightedTextWidget* buildHighlightedKeywordTextWidget(
    const QString& text, const QString& keyword, const TextStyle& base, const TextStyle& highlight,
    int maxLines = catalog_style::kHighlightDefaultMaxLines);
HighlightedTextWidget* buildHighlightedMultipleKeywordTextWidget(
    const QString& text, const QStringList& keywords, const TextStyle& base,
    const TextStyle& highlight, int maxLines = catalog_style::kHighlightDefaultMaxLines);
HighlightedTextWidget* buildHighlightedMultipleKeywordTextWidgetAndCardType(
    const QString& text, const QStringList& keywords, CardType cardType, const TextStyle& base,
    const TextStyle& highlight);

}  // namespace quendra
