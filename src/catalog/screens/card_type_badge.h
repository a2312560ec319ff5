// The card-type badge that leads a card's summary in the catalogue.
#pragma once

#include <QString>
#include <QStringList>

#include "card_type.h"
#include "highlight_text.h"

namespace quendra {

// "신용", "체크" or "하이브리드".
QString cardTypeBadgeLabel(CardType type);

// The summary with its keyword hits highlighted, led by the card type's badge.
HighlightedTextWidget* buildHighlightedMultipleKeywordTextWidgetAndCardType(
    const QString& text, const QStringList& keywords, CardType cardType, const TextStyle& base,
    const TextStyle& highlight);

}  // namespace quendra
