/*
 * Checks how highlightOccurrences cuts a text into plain and highlighted pieces for a list of
 * keywords, through a table of edge cases compared piece by piece and checked to join back into
 * the source text. The second half turns to HighlightedText, built from those pieces with a base
 * and a highlight style, a line limit and an optional card-type badge. It checks eliding at the
 * line limit, where the inline badge sits, the badge labels and the line limits each builder
 * function sets.
 */
#include <gtest/gtest.h>

#include "highlight_occurrences.h"
#include "highlight_text.h"
#include "shared_widgets.h"

using namespace quendra;

namespace {

// One row of the table: a name printed on failure, the source text, the keywords, and the pieces
// expected in order.
struct HighlightCase {
    const char* name;
    QString text;
    QStringList keywords;
    QList<HighlightPiece> expected;
};

// P and H build plain and highlighted pieces, so the expected lists below stay short.
HighlightPiece P(const QString& text) {
    return {text, false};
}
HighlightPiece H(const QString& text) {
    return {text, true};
}

// Runs once for each HighlightCase listed in the INSTANTIATE_TEST_SUITE_P call below.
class HighlightOccurrencesTest : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightOccurrencesTest, CutsTheTextIntoPieces) {
    const HighlightCase& c = GetParam();
    const QList<HighlightPiece> pieces = highlightOccurrences(c.text, c.keywords);
    QStringList got;
    // Each piece becomes an "H:" or "P:" prefixed string, so a failed comparison prints both the
    // flag and the text of every piece.
    for (const auto& piece : pieces) got << (piece.highlighted ? "H:" : "P:") + piece.text;
    QStringList want;
    for (const auto& piece : c.expected) want << (piece.highlighted ? "H:" : "P:") + piece.text;
    EXPECT_EQ(got, want) << c.name;
    // The pieces always spell the whole source text.
    QString joined;
    // Empty highlighted pieces add nothing here: in the spaces-only case P("a"), H(""), P("b"),
    // H("") still join to "ab".
    for (const auto& piece : pieces) joined += piece.text;
    if (!pieces.isEmpty()) {
        EXPECT_EQ(joined, c.text) << c.name;
    }
}

// In the overlap case, "인카" starts inside the earlier match "할인" in "할인카드", so only its uncovered
// tail "카" becomes a second highlighted piece. In the nested case, "카드" lies wholly inside "할인카드"
// and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, HighlightOccurrencesTest,
    ::testing::Values(
        HighlightCase{"words of one entry match separately",
                      "주유소 할인 혜택",
                      {"주유 할인"},
                      {H("주유"), P("소 "), H("할인"), P(" 혜택")}},
        HighlightCase{"case is ignored and the source's capitals are kept",
                      "VISA 카드",
                      {"visa"},
                      {H("VISA"), P(" 카드")}},
        HighlightCase{"overlapping matches give consecutive highlighted pieces",
                      "할인카드",
                      {"할인", "인카"},
                      {H("할인"), H("카"), P("드")}},
        HighlightCase{"a match inside an earlier one adds nothing",
                      "할인카드",
                      {"할인카드", "카드"},
                      {H("할인카드")}},
        HighlightCase{"occurrences of one word never overlap", "aaa", {"aa"}, {H("aa"), P("a")}},
        HighlightCase{"every occurrence is highlighted",
                      "카드 A 카드 B",
                      {"카드"},
                      {H("카드"), P(" A "), H("카드"), P(" B")}},
        HighlightCase{"no keyword", "카드 A", {}, {P("카드 A")}},
        HighlightCase{"no word occurs", "카드 A", {"주유", "xyz"}, {P("카드 A")}},
        HighlightCase{"a keyword of spaces only highlights nothing visible",
                      "ab",
                      {"   "},
                      {P("a"), H(""), P("b"), H("")}},
        HighlightCase{"empty text", "", {"카드"}, {P("")}},
        HighlightCase{"empty text and a keyword empty after trimming", "", {" "}, {}},
        HighlightCase{"result count", "12개의 카드", {"12"}, {H("12"), P("개의 카드")}},
        HighlightCase{
            "two spaces give an empty word, which adds nothing visible", "a", {"a  b"}, {H("a")}},
        HighlightCase{"lower-casing that changes length keeps positions on the source",
                      QString::fromUtf8("\xC4\xB0stanbul"),
                      {"stan"},
                      {P(QString::fromUtf8("\xC4\xB0")), H("stan"), P("bul")}},
        HighlightCase{"a keyword whose lower-case form is longer matches the whole character",
                      QString::fromUtf8("x\xC4\xB0st"),
                      {QString::fromUtf8("\xC4\xB0S")},
                      {P("x"), H(QString::fromUtf8("\xC4\xB0s")), P("t")}},
        HighlightCase{"characters outside the basic plane are never cut",
                      QString::fromUtf8("\xF0\x9F\x98\x80카드"),
                      {"카드"},
                      {P(QString::fromUtf8("\xF0\x9F\x98\x80")), H("카드")}}),
    [](const ::testing::TestParamInfo<HighlightCase>& info) {
        // Instances are named by index because the case names hold spaces and non-ASCII text,
        // which gtest does not accept in test names.
        return "case" + std::to_string(info.index);
    });

// The two styles share a size of 12 and differ in weight and colour.
TextStyle base() {
    return {textFont(12, 400), QColor(Qt::black)};
}
TextStyle highlight() {
    return {textFont(12, 700), QColor(Qt::green)};
}

TEST(HighlightedTextTest, ALongSummaryEndsWithAnEllipsisOnItsSecondLine) {
    // Thirty copies of an eight-character phrase make 240 characters, far more than two lines of
    // 200 pixels hold at size 12, so the text must be cut.
    const QString summary = QString("대중교통 할인 ").repeated(30);
    // A line limit of 2 and a check card type, so the shown text is the cut text with its badge.
    HighlightedText text(highlightOccurrences(summary, {"할인"}), base(), highlight(), 2,
                         CardType::check);
    constexpr int kWidth = 200;
    EXPECT_EQ(text.lineCount(kWidth), 2);
    EXPECT_TRUE(text.isElided(kWidth));
    EXPECT_TRUE(text.shownText(kWidth).endsWith(QStringLiteral("…")));
    EXPECT_LT(text.shownText(kWidth).size(), summary.size());

    // Short enough to fit on a single line, so nothing is cut and the shown text equals the
    // source.
    HighlightedText shortText(highlightOccurrences("짧은 요약", {"요약"}), base(), highlight(), 2,
                              CardType::check);
    EXPECT_FALSE(shortText.isElided(kWidth));
    EXPECT_EQ(shortText.shownText(kWidth), QStringLiteral("짧은 요약"));
    EXPECT_EQ(shortText.lineCount(kWidth), 1);
}

TEST(HighlightedTextTest, TheBadgeSitsInlineAtTheStartRaisedByOnePixel) {
    HighlightedText withBadge(highlightOccurrences("요약", {}), base(), highlight(), 2,
                              CardType::credit);
    // No card type is passed, so this text has no badge, and its badgeRect must come back null.
    HighlightedText withoutBadge(highlightOccurrences("요약", {}), base(), highlight(), 2);
    const QRectF badge = withBadge.badgeRect(300);
    EXPECT_EQ(badge.left(), 0);
    EXPECT_GT(badge.width(), 2 * catalog_style::kBadgeHorizontalPadding);
    // Centred on the first line, then one pixel up.
    const double lineHeight = withBadge.heightForWidth(300);
    // The badge's vertical centre sits one pixel above the middle of the first line.
    EXPECT_DOUBLE_EQ(badge.top() + badge.height() / 2, lineHeight / 2 - 1);
    EXPECT_TRUE(withoutBadge.badgeRect(300).isNull());
}

TEST(HighlightedTextTest, BadgeLabelsFollowTheCardType) {
    EXPECT_EQ(cardTypeBadgeLabel(CardType::credit), QStringLiteral("신용"));
    EXPECT_EQ(cardTypeBadgeLabel(CardType::check), QStringLiteral("체크"));
    EXPECT_EQ(cardTypeBadgeLabel(CardType::hybrid), QStringLiteral("하이브리드"));
}

TEST(HighlightedTextTest, BuildersKeepTheirLineLimits) {
    std::unique_ptr<HighlightedTextWidget> one(
        buildHighlightedKeywordTextWidget("12개의 카드", "12", base(), highlight(), 1));
    // The single-keyword builder is handed a limit of 1 explicitly, and "12" at the start of the
    // text makes the first piece highlighted.
    EXPECT_EQ(one->text().maxLines(), 1);
    EXPECT_EQ(one->text().pieces().first(), (HighlightPiece{"12", true}));
    std::unique_ptr<HighlightedTextWidget> many(
        buildHighlightedMultipleKeywordTextWidget("카드", {"카"}, base(), highlight()));
    // Without a limit argument, the multiple-keyword builder keeps four lines, while the card-type
    // builder keeps two and carries the given badge.
    EXPECT_EQ(many->text().maxLines(), 4);
    std::unique_ptr<HighlightedTextWidget> typed(
        buildHighlightedMultipleKeywordTextWidgetAndCardType("카드", {}, CardType::hybrid, base(),
                                                             highlight()));
    EXPECT_EQ(typed->text().maxLines(), 2);
    EXPECT_EQ(typed->text().badge(), CardType::hybrid);
}

}  // namespace
