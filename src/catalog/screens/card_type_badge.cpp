/*
 * Maps a CardType to its badge text and builds a summary widget with the keyword hits highlighted,
 * limited to kSummaryMaxLines and led by that badge.
 */
#include "card_type_badge.h"

#include "catalog_style.h"

namespace quendra {

// hybrid breaks out to the final return, which also covers any value outside the three named
// members.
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

HighlightedTextWidget* buildHighlightedMultipleKeywordTextWidgetAndCardType(
    const QString& text, const QStringList& keywords, CardType cardType, const TextStyle& base,
    const TextStyle& highlight) {
    return new HighlightedTextWidget(HighlightedText(highlightOccurrences(text, keywords), base,
                                                     highlight, catalog_style::kSummaryMaxLines,
                                                     cardTypeBadgeLabel(cardType)));
}

}  // namespace quendra
