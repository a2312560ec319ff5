// A reversible route-path pattern: literal text with parenthesised groups that
// stand for the variable parts. It tests whole paths and builds paths back
// from one value per top-level group.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace quendra {

class UrlPattern {
public:
    // Translates the pattern at once; throws std::invalid_argument when it is
    // malformed (the message names the fault).
    explicit UrlPattern(QString pattern);

    const QString& pattern() const { return pattern_; }
    // The translated expression, anchored at both ends.
    QString regexPattern() const { return regex_.pattern(); }

    // True when the whole path matches.
    bool matches(const QString& path) const;

    // Puts the values, in order, in the places of the top-level groups. Throws
    // std::invalid_argument on an unbalanced pattern or too few values.
    QString expand(const QStringList& args) const;
    QString expand(const QVariantList& args) const;

    bool operator==(const UrlPattern& other) const { return pattern_ == other.pattern_; }
    size_t hashCode() const { return qHash(pattern_); }

    // Escaped where they stand outside a group; `?` and `*` keep their meaning.
    static const QString& specialChars();

private:
    QString pattern_;
    QRegularExpression regex_;
    bool hasFragment_ = false;
};

inline size_t qHash(const UrlPattern& pattern, size_t seed = 0) {
    return qHash(pattern.pattern(), seed);
}

}  // namespace quendra

template <>
struct std::hash<quendra::UrlPattern> {
    size_t operator()(const quendra::UrlPattern& pattern) const noexcept {
        return pattern.hashCode();
    }
};
