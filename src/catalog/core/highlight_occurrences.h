// Cuts a text into plain and highlighted pieces: every character covered by
// an occurrence of a keyword word is highlighted. Matching ignores case;
// positions stay those of the source text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quendra {

struct HighlightPiece {
    QString text;
    bool highlighted = false;

    bool operator==(const HighlightPiece&) const = default;
};

// A match in the source text, in UTF-16 units, end exclusive.
struct HighlightMatch {
    qsizetype start = 0;
    qsizetype end = 0;
};

// Each keyword is trimmed, lower-cased and split at every single space into
// words; each word's non-overlapping occurrences are highlighted. The pieces,
// read in order, spell the whole text.
QList<HighlightPiece> highlightOccurrences(const QString& text, const QStringList& keywords);

// The occurrences of one lower-cased word in text, scanning from the left and
// resuming after each occurrence. An empty word occurs at every character
// boundary from 0 to the text's length.
QList<HighlightMatch> findOccurrences(const QString& text, const QString& lowerWord);

}  // namespace quendra
