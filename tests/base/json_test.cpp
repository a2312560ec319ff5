// The guards every answer passes before it is read: its nesting depth, and the
// length of the texts taken from it for display.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "json_dom.h"

namespace quendra {
namespace {

// Gives levels opening strings followed by as many closing ones, e.g. nested(2) is "[[]]".
std::string nested(int levels, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// levels objects inside one another around a number.
std::string nestedObjects(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"a":)";
    // For levels 2 this gives {"a":{"a":1}}.
    return text + "1" + std::string(std::size_t(levels), '}');
}

// What parsing gives: a value, text nested too deep, or text that is not JSON.
enum class Parsed { value, tooDeep, notJson };

// Only JsonSyntaxError is caught, and its tooDeep flag separates depth failures from other syntax
// errors; any other exception escapes and fails the test.
Parsed parsed(const std::string& text) {
    try {
        SharedJson::parse(text);
        return Parsed::value;
    } catch (const JsonSyntaxError& error) {
        return error.tooDeep() ? Parsed::tooDeep : Parsed::notJson;
    }
}

// Brackets inside strings do not count toward depth. In escaped_backslash_closes_it, the JSON
// string "\\" is one backslash and is closed by the next quote, so the nested brackets after it
// count and exceed the limit.
TEST(JsonDepth, CountsOnlyBracketsOutsideStrings) {
    const struct {
        const char* name;
        std::string text;
        Parsed result;
    } cases[] = {
        {"flat", R"({"a":1,"b":[1,2],"c":{"d":null}})", Parsed::value},
        {"at_the_limit", nested(kMaxJsonDepth), Parsed::value},
        {"objects_at_the_limit", nestedObjects(kMaxJsonDepth), Parsed::value},
        {"beyond", nested(kMaxJsonDepth + 2), Parsed::tooDeep},
        {"objects_beyond", nestedObjects(kMaxJsonDepth + 1), Parsed::tooDeep},
        {"far_beyond", nested(100'000), Parsed::tooDeep},
        // Siblings do not add up: depth is what is open at once.
        {"many_siblings",
         std::string("[") +
             [] {
                 // 1001 empty arrays side by side inside one array are only two levels deep.
                 std::string s;
                 for (int i = 0; i < 1000; ++i) s += "[],";
                 return s + "[]";
             }() +
             "]",
         Parsed::value},
        {"brackets_in_a_string", R"({"a":")" + std::string(1000, '[') + R"("})", Parsed::value},
        {"escaped_quote_keeps_the_string_open", R"({"a":"\")" + std::string(1000, '{') + R"("})",
         Parsed::value},
        {"escaped_backslash_closes_it", R"(["\\",)" + nested(kMaxJsonDepth + 1) + "]",
         Parsed::tooDeep},
        {"unbalanced_closing", "]]]]" + nested(kMaxJsonDepth), Parsed::notJson},
        {"byte_order_mark", "\xEF\xBB\xBF[1]", Parsed::value},
        {"empty", "", Parsed::notJson},
        {"trailing_text", "{} x", Parsed::notJson},
    };
    // Each failure is reported with its case name, so one failing case does not hide the others.
    for (const auto& c : cases) {
        EXPECT_EQ(parsed(c.text), c.result) << c.name;
    }
}

TEST(DisplayText, LongTextsAreCutWithAnEllipsis) {
    // U+2026, the single-character ellipsis added after a cut text.
    const QString ellipsis(QChar(0x2026));
    // Each of these syllables is one UTF-16 unit, so this string is exactly kMaxDisplayTextLength
    // long. In pair_at_the_cut, the emoji would take units kMaxDisplayTextLength and
    // kMaxDisplayTextLength + 1. It is dropped whole, and the ellipsis follows the 'a's.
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
    // displayText takes UTF-8 bytes and returns the text as shown, including any ellipsis.
    for (const auto& c : cases) {
        EXPECT_EQ(displayText(c.utf8), c.shown) << c.name;
    }
}

TEST(DisplayText, TheReadersGiveDisplayTextsButAddressesWhole) {
    const std::string longText(10'000, 'n');
    const std::string address = "https://cards.example/apply?" + std::string(5'000, 'q');
    const SharedJson card =
        SharedJson::parse(dumpCompact(Json{{"name", longText}, {"url", address}, {"number", 7}}));
    for (const QString& text :
         {readText(card, "name"), jsonread::text(card, "name"), jsonread::strictText(card, "name"),
          jsonread::optionalStrictText(card, "name")}) {
        // kMaxDisplayTextLength characters plus the one-character ellipsis.
        EXPECT_EQ(text.size(), kMaxDisplayTextLength + 1);
    }
    // readFullText is not cut: the 5,000-character address comes back whole.
    EXPECT_EQ(readFullText(card, "url").toStdString(), address);
    // A missing key gives an empty QString, while a number where text is expected throws.
    EXPECT_EQ(readFullText(card, "absent"), QString());
    EXPECT_THROW(readFullText(card, "number"), JsonReadError);
}

// The lenient and strict lookups on every JSON type: a lenient one gives its
// default for the wrong type, a strict one fails; integers are the JSON
// integers of the signed 64-bit range.
TEST(JsonRead, LenientDefaultsAndStrictFailures) {
    // big is 2^64 - 1, which is outside the signed 64-bit range, so every integer lookup treats it
    // as not an integer.
    const SharedJson object = SharedJson::parse(R"({"s":"text","i":-7,"big":18446744073709551615,
        "f":1.5,"n":null,"b":true,"a":[1],"o":{}})");
    const struct {
        const char* key;
        const char* text;  // nullptr: not a text
        std::optional<qint64> integer;
    } cases[] = {
        {"s", "text", std::nullopt},       {"i", nullptr, -7},
        {"big", nullptr, std::nullopt},    {"f", nullptr, std::nullopt},
        {"n", nullptr, std::nullopt},      {"b", nullptr, std::nullopt},
        {"a", nullptr, std::nullopt},      {"o", nullptr, std::nullopt},
        {"absent", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The optional strict lookups accept a missing key or null and give their default, but
        // still throw for any other wrong type.
        const bool absentOrNull =
            std::string_view(c.key) == "absent" || std::string_view(c.key) == "n";
        EXPECT_EQ(jsonread::text(object, c.key, QStringLiteral("d")),
                  c.text ? QString::fromUtf8(c.text) : QStringLiteral("d"));
        // The lenient lookup gives 42 for every key that is not a signed 64-bit integer.
        EXPECT_EQ(jsonread::integer(object, c.key, 42), c.integer.value_or(42));
        if (c.text) {
            EXPECT_EQ(jsonread::strictText(object, c.key), QString::fromUtf8(c.text));
        } else {
            EXPECT_THROW(jsonread::strictText(object, c.key), JsonReadError);
        }
        if (c.integer) {
            EXPECT_EQ(jsonread::strictInteger(object, c.key), *c.integer);
        } else {
            EXPECT_THROW(jsonread::strictInteger(object, c.key), JsonReadError);
        }
        if (c.text || absentOrNull) {
            EXPECT_EQ(jsonread::optionalStrictText(object, c.key),
                      c.text ? QString::fromUtf8(c.text) : QString());
        } else {
            EXPECT_THROW(jsonread::optionalStrictText(object, c.key), JsonReadError);
        }
        if (c.integer || absentOrNull) {
            EXPECT_EQ(jsonread::optionalStrictInteger(object, c.key, 3), c.integer.value_or(3));
        } else {
            EXPECT_THROW(jsonread::optionalStrictInteger(object, c.key, 3), JsonReadError);
        }
        // The lenient array lookup gives an empty array for any key that is not an array.
        EXPECT_EQ(jsonread::array(object, c.key).size(), std::string_view(c.key) == "a" ? 1u : 0u);
    }
    // Element 0 of "a" is the number 1, so asking it for an object member throws.
    EXPECT_THROW(jsonread::objectElement(jsonread::array(object, "a").at(0).value(), "a"),
                 JsonReadError);
}

}  // namespace
}  // namespace quendra
