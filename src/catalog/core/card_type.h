/*
 * The three card kinds, each printable as the enum's name, a dot and the member name.
 */
#pragma once

#include <QString>

namespace quendra {

enum class CardType { credit, check, hybrid };

// "CardType." followed by the member name.
inline QString toString(CardType type) {
    switch (type) {
        case CardType::credit:
            return QStringLiteral("CardType.credit");
        case CardType::check:
            return QStringLiteral("CardType.check");
        case CardType::hybrid:
            return QStringLiteral("CardType.hybrid");
    }
    // Reached only by a value outside the three members, giving an empty string.
    return {};
}

}  // namespace quendra
