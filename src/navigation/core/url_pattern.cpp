/*
 * Turns a route pattern into an anchored regular expression and also rebuilds concrete paths from
 * the same pattern. Outside groups, the constructor escapes the special characters and turns `#`
 * into a class that accepts `/` or `#`. Inside a group, the text is copied as regex text, with
 * nesting depth tracked so that only top-level groups count. matches() tests a path against the
 * compiled expression. expand() walks the raw pattern again and writes one argument for each
 * top-level group. It writes literals as they are and leaves out characters made optional by `?`
 * or `*`.
 */
#include "url_pattern.h"

namespace quendra {

const QString& UrlPattern::specialChars() {
    static const QString chars = QStringLiteral("^$.|+[]{}");
    return chars;
}

UrlPattern::UrlPattern(QString pattern) : pattern_(std::move(pattern)) {
    QString out = QStringLiteral("^");
    int depth = 0;
    // Starts at -2 so that `lastGroupEnd + 1` is -1 and can never equal an index; a group at
    // position 0 is therefore never rejected.
    qsizetype lastGroupEnd = -2;
    bool escaped = false;

    for (qsizetype i = 0; i < pattern_.size(); ++i) {
        const QChar c = pattern_.at(i);
        if (depth == 0) {
            // A backslash is held back rather than written. Outside groups it only changes how a
            // following `\`, `(` or `)` is translated. Before any other character the backslash is
            // dropped, so `\a` becomes `a`.
            if (c == u'\\') {
                if (escaped) out += QStringLiteral("\\\\");
                escaped = !escaped;
                continue;
            }
            // Escaped or not, these characters come out as literals; for example `/a.b` becomes
            // `^/a\.b$`.
            if (specialChars().contains(c)) {
                out += u'\\';
                out += c;
            } else if (c == u'(') {
                if (escaped) {
                    out += QStringLiteral("\\(");
                } else {
                    // Rejects a group that opens right after a top-level group closes, as in
                    // `(a)(b)`, where the split between the two values is not fixed.
                    if (i == lastGroupEnd + 1) {
                        throw std::invalid_argument("ambiguous adjecent top-level groups");
                    }
                    out += u'(';
                    depth = 1;
                }
            } else if (c == u')') {
                if (!escaped) throw std::invalid_argument("unmatched parenthesis");
                out += QStringLiteral("\\)");
            } else if (c == u'#') {
                if (hasFragment_) throw std::invalid_argument("multiple # characters");
                hasFragment_ = true;
                // The fragment mark stands for either separator.
                out += QStringLiteral("[/#]");
            } else {
                out += c;
            }
            escaped = false;
            continue;
        }

        // Inside a group the text is a regular expression of its own.
        if (c == u'#') throw std::invalid_argument("illegal # inside group");
        if (!escaped && c == u'(') {
            ++depth;
        } else if (!escaped && c == u')') {
            if (--depth == 0) lastGroupEnd = i;
        }
        escaped = !escaped && c == u'\\';
        out += c;
    }
    out += u'$';

    // Unicode classes so that \s and \S know every kind of blank, not just ASCII.
    regex_ = QRegularExpression(out, QRegularExpression::UseUnicodePropertiesOption);
    // A group still open at the end, as in `/x(a`, leaves the expression unbalanced, and the check
    // fails here.
    if (!regex_.isValid()) throw std::invalid_argument(regex_.errorString().toStdString());
}

bool UrlPattern::matches(const QString& path) const {
    const QRegularExpressionMatch first = regex_.match(path);
    if (!first.hasMatch()) return false;
    // `$` also accepts a final line break before the end; only whole paths count.
    return first.capturedStart() == 0 && first.capturedEnd() == path.size();
}

QString UrlPattern::expand(const QStringList& args) const {
    QString out;
    int depth = 0;
    bool escaped = false;
    qsizetype next = 0;
    // Whether the last thing written is a plain literal character, which an
    // unescaped `?` or `*` after it makes optional.
    bool lastWasLiteral = false;

    for (const QChar c : pattern_) {
        // The backslash itself is never written. It only marks the next character, which at depth
        // 0 is then written plainly.
        if (c == u'\\' && !escaped) {
            escaped = true;
            continue;
        }
        if (c == u'(') {
            if (escaped && depth == 0) {
                out += c;
                lastWasLiteral = false;
            }
            if (!escaped) ++depth;
        } else if (c == u')') {
            if (escaped && depth == 0) {
                out += c;
                lastWasLiteral = false;
            } else if (!escaped) {
                if (depth == 0) throw std::invalid_argument("unmatched parentheses");
                // Only the close of a top-level group writes a value. Nested groups and all text
                // inside any group are skipped, so `/(a(b))` with {"7"} gives `/7`.
                if (depth == 1) {
                    if (next >= args.size()) throw std::invalid_argument("more groups than args");
                    out += args.at(next++);
                    lastWasLiteral = false;
                }
                --depth;
            }
        } else if (depth == 0) {
            // For example, `/tabs?` expands to `/tab`. A `?` or `*` after a group or an escaped
            // parenthesis removes nothing.
            if (!escaped && (c == u'?' || c == u'*')) {
                // The shortest path the pattern accepts leaves the optional character out.
                if (lastWasLiteral) out.chop(1);
                lastWasLiteral = false;
            } else {
                // For example, `/a#(\d+)` with {"7"} expands to `/a/7`.
                out += c == u'#' ? QChar(u'/') : c;
                lastWasLiteral = true;
            }
        }
        escaped = false;
    }
    if (depth > 0) throw std::invalid_argument("unclosed group");
    return out;
}

QString UrlPattern::expand(const QVariantList& args) const {
    QStringList texts;
    texts.reserve(args.size());
    // QVariant::toString yields an empty string for types it cannot convert, and that empty text
    // fills the group.
    for (const QVariant& value : args) texts << value.toString();
    return expand(texts);
}

}  // namespace quendra
