#include <gtest/gtest.h>

#include "advisor/advisor_test_support.h"
#include "compare_table.h"

namespace quendra {
namespace {

using testing::BenefitFixture;
using testing::catalogueCard;

// Three cards: two share a category, each has one of its own.
QList<CardModel> threeCards() {
    return {
        catalogueCard(
            "카페카드", "300,000원", "10,000원",
            {{"커피", "스타벅스 20% 할인", "스타벅스"}, {"주유", "리터당 60원 할인", "주유"}}),
        catalogueCard("주유카드", "없음", "5,000원",
                      {{"주유", "리터당 100원 할인", "주유"}, {"통신", "통신 5% 할인", "통신"}}),
        catalogueCard("쇼핑카드", "없음", "없음", {{"쇼핑", "쿠팡 10% 할인", "쿠팡"}})};
}

TEST(CompareTableTest, OneRowPerCategoryOfAnyCardWithADashWhereACardHasNone) {
    const CompareTable table = CompareTable::build(threeCards(), std::nullopt);
    ASSERT_EQ(table.cardCount(), 3);
    QStringList categories;
    for (const CompareRow& row : table.rows()) {
        if (row.kind == CompareRow::Kind::BenefitCategory) categories << row.label;
    }
    EXPECT_EQ(categories, (QStringList{"커피", "주유", "통신", "쇼핑"}));
    const CompareRow* fuel = table.row(QStringLiteral("주유"));
    ASSERT_TRUE(fuel);
    EXPECT_EQ(fuel->cells, (QStringList{"리터당 60원 할인", "리터당 100원 할인", "—"}));
    EXPECT_FALSE(fuel->hasBest()) << "benefit texts are not ranked";
    EXPECT_EQ(table.row(QStringLiteral("쇼핑"))->cells, (QStringList{"—", "—", "쿠팡 10% 할인"}));
    // The picture first, then the names with the estimate right under them:
    // it is the row people compare.
    ASSERT_GE(table.rows().size(), 3u);
    EXPECT_EQ(table.rows()[0].kind, CompareRow::Kind::Picture);
    EXPECT_EQ(table.rows()[1].label, QStringLiteral("카드명"));
    EXPECT_EQ(table.rows()[2].label, CompareTable::kEstimateLabel);
    EXPECT_EQ(table.rows()[2].kind, CompareRow::Kind::Estimate);
    EXPECT_EQ(table.row(QStringLiteral("종류"))->cells[0], QStringLiteral("신용"));
}

TEST(CompareTableTest, MarksTheBestValueOfComparableRowsTiesIncludedAndNothingWhenAllEqual) {
    const CompareTable table = CompareTable::build(threeCards(), std::nullopt);
    // Lower fees win; "없음" is no fee at all.
    const CompareRow* fee = table.row(QStringLiteral("연회비(국내)"));
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->cells, (QStringList{"10,000원", "5,000원", "없음"}));
    EXPECT_EQ(fee->best, (std::vector<bool>{false, false, true}));
    // The two cards without required spending tie for best.
    EXPECT_EQ(table.row(QStringLiteral("전월실적"))->best, (std::vector<bool>{false, true, true}));
    // Names are not compared.
    EXPECT_FALSE(table.row(QStringLiteral("카드명"))->hasBest());

    const QList<CardModel> same = {catalogueCard("A", "없음", "5,000원", {}),
                                   catalogueCard("B", "없음", "5,000원", {})};
    const CompareTable sameTable = CompareTable::build(same, std::nullopt);
    EXPECT_FALSE(sameTable.row(QStringLiteral("연회비(국내)"))->hasBest());
}

TEST(CompareTableTest, TheEstimateRowShowsEachFigureAndMarksTheLargest) {
    const QList<CardModel> cards = threeCards();
    const SpendingProfile profile = SpendingProfile::fromCards(
        {testing::userCard(
            {{"202609", {{"1", "스타벅스 강남R점", 50'000}, {"2", "쿠팡", 100'000}}}})},
        testing::fixtureClassOf);
    const CardEstimator estimator(profile, {});
    std::vector<CardEstimate> estimates;
    for (const CardModel& card : cards) estimates.push_back(estimator.estimate(card));
    const CompareTable table = CompareTable::build(cards, estimates);
    const CompareRow* row = table.row(CompareTable::kEstimateLabel);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->cells.size(), 3);
    // Spending 150,000원 a month: the card asking 300,000원 earns nothing and
    // says so; the fuel card finds no fuel or telephone bill and costs 417원 a
    // month (5,000원 ÷ 12); the shopping card pays 10% of 100,000원 at 쿠팡.
    // The figure is named as the one after the fee; no text states a cap.
    EXPECT_TRUE(row->cells[0].startsWith(
        QStringLiteral("연회비 반영 월 -833원 (-0.6%) · 한도 정보 없음\n전월실적 미달")))
        << row->cells[0].toStdString();
    EXPECT_EQ(row->cells[1], QStringLiteral("연회비 반영 월 -417원 (-0.3%) · 한도 정보 없음"));
    EXPECT_EQ(row->cells[2], QStringLiteral("연회비 반영 월 10,000원 (6.7%) · 한도 정보 없음"));
    EXPECT_EQ(row->best, (std::vector<bool>{false, false, true}));

    // Without a profile the row is there, with no figure and no mark.
    const CompareTable without = CompareTable::build(cards, std::nullopt);
    const CompareRow* none = without.row(CompareTable::kEstimateLabel);
    EXPECT_EQ(none->cells, (QStringList{"—", "—", "—"}));
    EXPECT_FALSE(none->hasBest());
}

}  // namespace
}  // namespace quendra
