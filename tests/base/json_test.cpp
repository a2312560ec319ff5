// The guards every answer passes before it is read: its nesting depth, and the
// length of the texts taken from it for display.
#include <gtest/gtest.h>

#include <string>

#include "json.h"

namespace quendra {
namespace {

std::string nested(int levels, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

TEST(JsonDepth, CountsOnlyBracketsOutsideStrings) {
    const struct {
        const char* name;
        std::string text;
        bool tooDeep;
    } cases[] = {
        {"flat", R"({"a":1,"b":[1,2],"c":{"d":null}})", false},
        {"at_the_limit", nested(kMaxJsonDepth), false},
        {"one_beyond", nested(kMaxJsonDepth + 1), true},
        {"objects_beyond", nested(kMaxJsonDepth + 1, R"({"a":)", "}"), true},
        {"far_beyond", nested(100'000), true},
        // Siblings do not add up: depth is what is open at once.
        {"many_siblings",
         std::string("[") +
             [] {
                 std::string s;
                 for (int i = 0; i < 1000; ++i) s += "[],";
                 return s + "[]";
             }() +
             "]",
         false},
        {"brackets_in_a_string", R"({"a":")" + std::string(1000, '[') + R"("})", false},
        {"escaped_quote_keeps_the_string_open", R"({"a":"\")" + std::string(1000, '{') + R"("})",
         false},
        {"escaped_backslash_closes_it", R"(["\\",)" + nested(kMaxJsonDepth) + "]", true},
        {"unbalanced_closing", "]]]]" + nested(kMaxJsonDepth), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nestsDeeperThan(c.text), c.tooDeep) << c.name;
    }
}

TEST(DisplayText, LongTextsAreCutWithAnEllipsis) {
    const QString ellipsis(QChar(0x2026));
    const QString korean = QStringLiteral("가").repeated(kMaxDisplayTextLength);
    const struct {
        const char* name;
        std::string utf8;
        QString shown;
    } cases[] = {
        {"empty", "", QString()},
        {"short", "카드 이름", QStringLiteral("카드 이름")},
        {"exactly_the_limit", korean.toStdString(), korean},
        {"one_more", (korean + QStringLiteral("나")).toStdString(), korean + ellipsis},
        {"megabytes", std::string(3'000'000, 'x'),
         QString(kMaxDisplayTextLength, QLatin1Char('x')) + ellipsis},
        // A character outside the BMP is two UTF-16 units; it is never split.
        {"pair_at_the_cut",
         (QString(kMaxDisplayTextLength - 1, QLatin1Char('a')) + QStringLiteral("😀b"))
             .toStdString(),
         QString(kMaxDisplayTextLength - 1, QLatin1Char('a')) + ellipsis},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayText(c.utf8), c.shown) << c.name;
    }
}

TEST(DisplayText, TheReadersGiveDisplayTextsButAddressesWhole) {
    const std::string longText(10'000, 'n');
    const std::string address = "https://cards.example/apply?" + std::string(5'000, 'q');
    const Json card = {{"name", longText}, {"url", address}, {"number", 7}};
    for (const QString& text :
         {readText(card, "name"), jsonread::text(card, "name"), jsonread::strictText(card, "name"),
          jsonread::optionalStrictText(card, "name")}) {
        EXPECT_EQ(text.size(), kMaxDisplayTextLength + 1);
    }
    EXPECT_EQ(readFullText(card, "url").toStdString(), address);
    EXPECT_EQ(readFullText(card, "absent"), QString());
    EXPECT_THROW(readFullText(card, "number"), JsonReadError);
}

}  // namespace
}  // namespace quendra
