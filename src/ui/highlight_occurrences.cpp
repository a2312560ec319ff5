#include "highlight_occurrences.h"

#include <QStringView>
#include <algorithm>
#include <vector>

namespace quendra {
namespace {

// The text lower-cased one code point at a time, with, for every unit of the
// lower-cased form, the source range of the code point it came from. Some
// characters change length when lower-cased (U+0130 becomes two units), so
// positions found in the lower-cased form are mapped back through this.
struct FoldedText {
    QString lower;
    std::vector<qsizetype> sourceStart;
    std::vector<qsizetype> sourceEnd;
};

FoldedText fold(const QString& text) {
    FoldedText folded;
    folded.lower.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype width =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        const QString lowered = text.mid(i, width).toLower();
        folded.lower += lowered;
        for (qsizetype k = 0; k < lowered.size(); ++k) {
            folded.sourceStart.push_back(i);
            folded.sourceEnd.push_back(i + width);
        }
        i += width;
    }
    return folded;
}

// The occurrences of lowerWord in text, whose folded form is folded.
QList<HighlightMatch> occurrencesIn(const QString& text, const FoldedText& folded,
                                    const QString& lowerWord) {
    QList<HighlightMatch> matches;
    if (lowerWord.isEmpty()) {
        // Empty occurrences at every boundary, never inside a surrogate pair.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i > 0 && i < text.size() && text[i].isLowSurrogate() &&
                text[i - 1].isHighSurrogate()) {
                continue;
            }
            matches.push_back({i, i});
        }
        return matches;
    }
    qsizetype from = 0;
    while (true) {
        const qsizetype at = folded.lower.indexOf(lowerWord, from, Qt::CaseSensitive);
        if (at < 0) break;
        const qsizetype lastUnit = at + lowerWord.size() - 1;
        // The source characters that the occurrence touches, whole.
        matches.push_back({folded.sourceStart[size_t(at)], folded.sourceEnd[size_t(lastUnit)]});
        from = at + lowerWord.size();
    }
    return matches;
}

}  // namespace

QList<HighlightMatch> findOccurrences(const QString& text, const QString& lowerWord) {
    return occurrencesIn(text, lowerWord.isEmpty() ? FoldedText() : fold(text), lowerWord);
}

QList<HighlightPiece> highlightOccurrences(const QString& text, const QStringList& keywords) {
    if (keywords.isEmpty()) return {HighlightPiece{text, false}};

    // Folded once: a card may come with thousands of keywords.
    const FoldedText folded = fold(text);
    QList<HighlightMatch> matches;
    for (const QString& keyword : keywords) {
        const QString lower = keyword.trimmed().toLower();
        // Only a single space separates words; two in a row give an empty word.
        for (const QString& word : lower.split(QLatin1Char(' '))) {
            matches.append(occurrencesIn(text, folded, word));
        }
    }
    if (matches.isEmpty()) return {HighlightPiece{text, false}};

    std::stable_sort(
        matches.begin(), matches.end(),
        [](const HighlightMatch& a, const HighlightMatch& b) { return a.start < b.start; });
    QList<HighlightPiece> pieces;
    qsizetype cursor = 0;
    for (const HighlightMatch& match : matches) {
        if (match.end > cursor) {
            if (match.start > cursor) {
                pieces.push_back({text.mid(cursor, match.start - cursor), false});
                pieces.push_back({text.mid(match.start, match.end - match.start), true});
            } else {
                pieces.push_back({text.mid(cursor, match.end - cursor), true});
            }
        }
        cursor = std::max(cursor, match.end);
    }
    if (cursor < text.size()) pieces.push_back({text.mid(cursor), false});
    return pieces;
}

}  // namespace quendra
