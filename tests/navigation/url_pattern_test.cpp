/*
 * Checks UrlPattern against a table of patterns: each is translated into an anchored regular
 * expression, matched against paths that must and must not fit, and expanded with argument values.
 * The expected texts pin the translation rules. The whole pattern is wrapped in ^ and $, and #
 * becomes [/#]. Outside groups, characters such as . + [ ] { } | ^ $ are escaped while ? and *
 * stay quantifiers, and group contents are copied unchanged. Expansion puts one value in each
 * top-level group and drops optional characters, so "/my?(\\S+)" with "A1" gives "/mA1". Other
 * tests cover construction errors, running out of values, and equality and hashing by pattern
 * text.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <unordered_set>

#include "url_pattern.h"

namespace quendra {
namespace {

// One table row: the pattern text, its expected regex, the paths that must and must not match, the
// values given to expand and the text expand must return.
struct PatternCase {
    QString pattern;
    QString translated;
    QStringList matching;
    QStringList notMatching;
    QStringList args;
    QString expansion;
};

// The worked examples and the edge cases of the pattern language, one row each.
const std::vector<PatternCase>& patternCases() {
    // A function-local static, built on the first call and shared afterwards. In the "/?(\\S+)"
    // row, "/" matches because the optional slash is skipped and the group takes "/" itself.
    static const std::vector<PatternCase> cases = {
        {"/card/detail/(\\S+)",
         "^/card/detail/(\\S+)$",
         {"/card/detail/A1", "/card/detail/x-y_z.9"},
         {"/card/detail/", "/card/detail/ A1", "/card/detail/A 1", "x/card/detail/A1",
          "/card/detail/A1 ", "/card/detail/A1\n"},
         {"A1"},
         "/card/detail/A1"},
        {"/my?(\\S+)",
         "^/my?(\\S+)$",
         {"/my", "/my/detail/7", "/mx"},
         {"/m", "/", "/card", ""},
         {"A1"},
         "/mA1"},
        {"/?(\\S+)",
         "^/?(\\S+)$",
         {"/", "/card", "card", "/a/b"},
         // U+3000 is the ideographic space: a blank, too.
         {"", "/a b", "a\tb", QString::fromUtf8("/카드\u3000검색"), QString::fromUtf8("/a\u00a0b")},
         {"A1"},
         "A1"},
        {"(a)-(b)", "^(a)-(b)$", {"a-b"}, {"ab", "a-b-"}, {"1", "2"}, "1-2"},
        {"a.b", "^a\\.b$", {"a.b"}, {"axb", "ab"}, {}, "a.b"},
        {"ab?", "^ab?$", {"a", "ab"}, {"abb", "b", ""}, {}, "a"},
        {"/x#(\\d+)",
         "^/x[/#](\\d+)$",
         {"/x/12", "/x#12"},
         {"/x12", "/x/", "/x/1a"},
         {"12"},
         "/x/12"},
        {"\\(x\\)", "^\\(x\\)$", {"(x)"}, {"x", "(x", "((x))"}, {}, "(x)"},
        {"a+b[c]{d}|^$",
         "^a\\+b\\[c\\]\\{d\\}\\|\\^\\$$",
         {"a+b[c]{d}|^$"},
         {"aab", "a+bcd"},
         {},
         "a+b[c]{d}|^$"},
        {"a\\\\b", "^a\\\\b$", {"a\\b"}, {"ab", "a\\\\b"}, {}, "a\\b"},
        {"/x*(\\d)", "^/x*(\\d)$", {"/1", "/xxx1"}, {"/x", "/xy1"}, {"5"}, "/5"},
        {"/(a(b)c)/(d)", "^/(a(b)c)/(d)$", {"/abc/d"}, {"/abc/", "/ac/d"}, {"P", "Q"}, "/P/Q"},
    };
    return cases;
}

TEST(UrlPatternTest, TranslatesMatchesAndExpandsEveryCase) {
    for (const PatternCase& c : patternCases()) {
        // Names the pattern in every failure, since this one test walks all rows.
        SCOPED_TRACE(c.pattern.toStdString());
        const UrlPattern pattern(c.pattern);
        EXPECT_EQ(pattern.regexPattern(), c.translated);
        for (const QString& path : c.matching) {
            EXPECT_TRUE(pattern.matches(path)) << "should match: " << path.toStdString();
        }
        for (const QString& path : c.notMatching) {
            EXPECT_FALSE(pattern.matches(path)) << "should not match: " << path.toStdString();
        }
        const QString expanded = pattern.expand(c.args);
        EXPECT_EQ(expanded, c.expansion);
    }
}

// The value 7 fits both \\S+ and \\d groups; "/x#(\\d+)" expands to "/x/7", whose slash is one of
// the two characters [/#] accepts.
TEST(UrlPatternTest, ExpansionOfAValueTheGroupAcceptsIsAcceptedByThePattern) {
    // Optional characters are left out, so the route patterns accept their own URLs.
    for (const QString& text :
         {QString("/card/detail/(\\S+)"), QString("/my?(\\S+)"), QString("/?(\\S+)"),
          QString("/x#(\\d+)"), QString("ab?"), QString("/x*(\\d)")}) {
        const UrlPattern pattern(text);
        const QString expanded = pattern.expand(QStringList{"7"});
        EXPECT_TRUE(pattern.matches(expanded))
            << text.toStdString() << " -> " << expanded.toStdString();
    }
}

// Values are written as text, so the integers of a QVariantList give "1-2"; with three strings for
// two groups, "z" is dropped.
TEST(UrlPatternTest, ExpandWritesTheTextFormOfAnyValueAndIgnoresExtraValues) {
    const UrlPattern pattern("(a)-(b)");
    EXPECT_EQ(pattern.expand(QVariantList{1, 2}), "1-2");
    EXPECT_EQ(pattern.expand(QStringList{"x", "y", "z"}), "x-y");
}

struct ErrorCase {
    QString pattern;
    std::string message;  // empty: the regular-expression compiler's own message
};

TEST(UrlPatternTest, MalformedPatternsFailToConstructWithTheirMessage) {
    const std::vector<ErrorCase> cases = {
        {"(a#b)", "illegal # inside group"},
        {"/x(#)", "illegal # inside group"},
        {"(a)(b)", "ambiguous adjecent top-level groups"},
        {"a)", "unmatched parenthesis"},
        {"/a#b#c", "multiple # characters"},
        {"(a", ""},
        {"/x(a[)", ""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        try {
            UrlPattern pattern(c.pattern);
            ADD_FAILURE() << "constructed " << pattern.regexPattern().toStdString();
        } catch (const std::invalid_argument& error) {
            // Compiler wording is not pinned: any non-empty text passes.
            if (c.message.empty()) {
                EXPECT_FALSE(std::string(error.what()).empty());
            } else {
                EXPECT_EQ(std::string(error.what()), c.message);
            }
        }
    }
}

// Unlike "(a)(b)", which is refused as adjacent groups, these groups are separated by the escaped
// "(", and expansion keeps it as a literal, giving "1(2".
TEST(UrlPatternTest, EscapedParenthesesNextToAGroupAreNotAdjacentGroups) {
    const UrlPattern pattern("(a)\\((b)");
    EXPECT_TRUE(pattern.matches("a(b"));
    EXPECT_EQ(pattern.expand(QStringList{"1", "2"}), "1(2");
}

TEST(UrlPatternTest, ExpandFailsWhenValuesRunOutOrAGroupStaysOpen) {
    try {
        // One group and no values: expand throws rather than leaving the group unfilled.
        UrlPattern("/card/detail/(\\S+)").expand(QStringList{});
        ADD_FAILURE() << "expanded without values";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "more groups than args");
    }
    // The bracket hides the inner "(" from the compiler, not from the group count.
    const UrlPattern unbalanced("([(])");
    EXPECT_TRUE(unbalanced.matches("("));
    try {
        unbalanced.expand(QStringList{"v"});
        ADD_FAILURE() << "expanded an unclosed group";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "unclosed group");
    }
}

TEST(UrlPatternTest, EqualityAndHashFollowThePatternText) {
    const UrlPattern a("/my?(\\S+)");
    const UrlPattern b("/my?(\\S+)");
    const UrlPattern c("/my/detail/(\\S+)");
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_FALSE(a == c);

    // a and b are equal, so each container keeps two entries; std::unordered_set relies on the
    // std::hash support and QSet on qHash.
    std::unordered_set<UrlPattern> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
    QSet<UrlPattern> qset{a, b, c};
    EXPECT_EQ(qset.size(), 2);
}

}  // namespace
}  // namespace quendra
