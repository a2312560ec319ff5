/*
 * Checks SpendingAnalysis against figures recomputed directly from the raw sample approvals. The
 * fixture builds an analysis over the sample cards and a default category table. Each test calls
 * analyseMonth, totalOf, chartMonths or filtered and compares the result with sums over
 * rawApprovalsByMonth. Shares, changes and rates are expected in tenths of a per cent, recomputed
 * with the integer round-half-up form (x * 2000 + d) / (2 * d). The free-standing tests at the end
 * build cards by hand to cover a card that failed to read and sums past 64 bits. The last test
 * drives percentTenths and formatPercentTenths on their own.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common_utils.h"
#include "merchant_category.h"
#include "mycard/my_card_test_data.h"
#include "spending/spending_test_support.h"
#include "spending_analysis.h"

namespace quendra {
namespace {

using testing::RawApproval;

// gtest builds a new fixture for each test, so card fields changed in one test do not carry into
// the next.
class SpendingAnalysisTest : public ::testing::Test {
protected:
    QList<MyCardPtr> cards = testing::sampleCards();
    // Members are built in declaration order, so `cards` is already filled when the analysis is
    // built from it; moving this line above `cards` would build it from an empty list.
    SpendingAnalysis analysis{cards};
    MerchantCategoryTable table;
    // The keys are "YYYYMM" strings in a std::map, so iteration runs oldest month first.
    std::map<QString, std::vector<RawApproval>> raw = testing::rawApprovalsByMonth();
};

TEST_F(SpendingAnalysisTest, MonthsAreEveryMonthWithDataNewestFirst) {
    QStringList expected;
    // Prepending while walking the map oldest-first leaves the list newest-first, the order
    // months() is expected to return.
    for (const auto& [month, approvals] : raw) expected.prepend(month);
    EXPECT_EQ(analysis.months(), expected);
    EXPECT_EQ(analysis.months().first(), QStringLiteral("202609"));
    EXPECT_EQ(analysis.latestMonthWithApprovals(), QStringLiteral("202609"));
    // Every sample card was read whole, so no card may be reported missing.
    EXPECT_EQ(analysis.missingCards().size(), 0u);
}

// Every month's total and each card's row must equal plain sums of the approved amounts, counting
// each approval once.
TEST_F(SpendingAnalysisTest, TotalsAndCardsMatchTheDocumentsForEveryMonth) {
    for (const auto& [month, approvals] : raw) {
        std::map<QString, qint64> perCard;
        qint64 total = 0;
        for (const RawApproval& approval : approvals) {
            perCard[approval.cardId] += approval.approved;
            total += approval.approved;
        }
        const MonthSpending spending = analysis.analyseMonth(month, table);
        EXPECT_EQ(spending.total, total) << month.toStdString();
        EXPECT_EQ(analysis.totalOf(month), total);
        EXPECT_EQ(spending.approvals.size(), approvals.size()) << month.toStdString();
        // Four rows are asserted for every month, so a card with no approvals in a month still
        // gets a row.
        ASSERT_EQ(spending.cards.size(), 4u);
        for (const CardMonthSpending& row : spending.cards) {
            // operator[] yields 0 for a card absent from that month's raw approvals, which is what
            // its zero row must show.
            EXPECT_EQ(row.spending, perCard[row.card->cardId])
                << month.toStdString() << " " << row.card->cardId.toStdString();
        }
    }
}

// The expenses tab and the my-cards tab show the same "사용 금액" for each card.
TEST_F(SpendingAnalysisTest, CardSpendingIsWhatTheMyCardsTabShows) {
    for (const QString& month : analysis.months()) {
        const MonthSpending spending = analysis.analyseMonth(month, table);
        qint64 sum = 0;
        for (const CardMonthSpending& row : spending.cards) {
            // The card is pointed at the month under test before its own formatted amount is read,
            // so both sides describe the same month; this mutates the fixture's cards.
            const auto [year, m] = MyCardModel::getYearMonthFromYYYYMMKey(month);
            row.card->year = QString::number(year);
            row.card->month = QString::number(m);
            EXPECT_EQ(CommonUtils::getFormattedCurrency(row.spending),
                      row.card->getFormattedApprovalMoneyAmount())
                << month.toStdString() << " " << row.card->cardId.toStdString();
            sum += row.spending;
        }
        // The rows together must account for the whole total, with no spending left outside a
        // card.
        EXPECT_EQ(spending.total, sum);
    }
}

TEST_F(SpendingAnalysisTest, CategoriesMatchTheDocumentsForTwoMonths) {
    // 2026-08 holds a cancellation and a partial refund; 2022-09 an approval
    // listed under two performances.
    for (const QString& month : {QStringLiteral("202608"), QStringLiteral("202209")}) {
        // Keyed by the category the sample table is expected to give each merchant; negative
        // approvals add to both amount and count.
        std::map<QString, std::pair<qint64, qint64>> expected;  // amount, count
        qint64 total = 0;
        for (const RawApproval& approval : raw.at(month)) {
            auto& [amount, count] =
                expected[testing::expectedSampleCategories().at(approval.merchant)];
            amount += approval.approved;
            ++count;
            total += approval.approved;
        }
        const MonthSpending spending = analysis.analyseMonth(month, table);
        // ASSERT rather than EXPECT, because a wrong count would make expected.at fail on an
        // unknown category below.
        ASSERT_EQ(spending.categories.size(), expected.size()) << month.toStdString();
        qint64 previous = std::numeric_limits<qint64>::max();
        for (const CategorySpending& category : spending.categories) {
            const auto& [amount, count] = expected.at(category.category);
            EXPECT_EQ(category.amount, amount) << category.category.toStdString();
            EXPECT_EQ(category.count, count) << category.category.toStdString();
            EXPECT_EQ(qint64(category.approvals.size()), count);
            // Share in tenths of a per cent, rounded half up.
            EXPECT_EQ(category.shareTenths, (amount * 2000 + total) / (2 * total));
            // Categories must come largest first; `previous` starts at the qint64 maximum so the
            // first category always passes.
            EXPECT_LE(category.amount, previous);
            previous = category.amount;
        }
    }
}

// In 2026-08 the negative approvals are a cancellation and a partial refund; they must lower the
// total and still count as counted entries.
TEST_F(SpendingAnalysisTest, CancellationsReduceTheTotalAndCountAsCounted) {
    const MonthSpending spending = analysis.analyseMonth("202608", table);
    qint64 negative = 0;
    for (const SpendingApproval& entry : spending.approvals) {
        if (entry.approval->approvedAmt < 0) {
            negative += entry.approval->approvedAmt;
            EXPECT_TRUE(entry.counted());
        }
    }
    // Their sum is the two negative amounts taken from the sample documents.
    EXPECT_EQ(negative, -60700 - 3840);
}

TEST_F(SpendingAnalysisTest, NotCountedGroupsByReasonWithTheirApprovals) {
    for (const QString& month : {QStringLiteral("202609"), QStringLiteral("202205")}) {
        std::map<QString, std::pair<qint64, std::size_t>> expected;
        qint64 total = 0;
        for (const RawApproval& approval : raw.at(month)) {
            // An approval whose included amount reaches its approved amount is fully counted and
            // belongs in no not-counted group.
            if (approval.included >= approval.approved) continue;
            expected[approval.reason].first += approval.approved;
            ++expected[approval.reason].second;
            total += approval.approved;
        }
        const MonthSpending spending = analysis.analyseMonth(month, table);
        EXPECT_EQ(spending.notCountedTotal, total);
        ASSERT_EQ(spending.notCounted.size(), expected.size());
        for (const NotCountedGroup& group : spending.notCounted) {
            EXPECT_EQ(group.amount, expected.at(group.reason).first) << group.reason.toStdString();
            EXPECT_EQ(group.excludedAmount, group.amount);  // the samples count nothing of them
            EXPECT_EQ(group.approvals.size(), expected.at(group.reason).second);
            for (const SpendingApproval& entry : group.approvals) EXPECT_FALSE(entry.counted());
        }
    }
}

// The five largest merchants of 2026-09 must come in descending order, each with its own summed
// amount and approval count.
TEST_F(SpendingAnalysisTest, TopMerchantsAreTheFiveLargestWithCounts) {
    std::map<QString, std::pair<qint64, qint64>> merchants;
    for (const RawApproval& approval : raw.at("202609")) {
        merchants[approval.merchant].first += approval.approved;
        ++merchants[approval.merchant].second;
    }
    std::vector<qint64> amounts;
    for (const auto& [name, figures] : merchants) amounts.push_back(figures.first);
    // Sorting ascending through reverse iterators leaves `amounts` in descending order.
    std::sort(amounts.rbegin(), amounts.rend());
    const MonthSpending spending = analysis.analyseMonth("202609", table);
    ASSERT_EQ(spending.topMerchants.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const MerchantSpending& top = spending.topMerchants[i];
        // Each position is checked by value and then by the merchant's own sum, so merchants with
        // equal amounts may appear in either order without failing.
        EXPECT_EQ(top.amount, amounts[i]);
        EXPECT_EQ(top.amount, merchants.at(top.merchant).first) << top.merchant.toStdString();
        EXPECT_EQ(top.count, merchants.at(top.merchant).second);
    }
}

TEST_F(SpendingAnalysisTest, ChangeAgainstTheCalendarMonthBefore) {
    const auto totalOf = [&](const QString& month) {
        qint64 total = 0;
        for (const RawApproval& approval : raw.at(month)) total += approval.approved;
        return total;
    };
    // 2026-04 follows 2022-09 among the months with data, but its month before
    // is 2026-03, which has none: no change is made up from 2022.
    const struct {
        const char* month;
        const char* before;
        bool hasData;
    } cases[] = {{"202609", "202608", true},
                 {"202605", "202604", true},
                 {"202604", "202603", false},
                 {"202209", "202208", true},
                 {"202204", "202203", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        const MonthSpending spending = analysis.analyseMonth(c.month, table);
        EXPECT_EQ(spending.previousMonth, QString::fromLatin1(c.before));
        // previousMonth is set even when there is no change, because that month has no data.
        ASSERT_EQ(spending.change.has_value(), c.hasData);
        if (!c.hasData) continue;
        EXPECT_EQ(spending.change->previousMonth, QString::fromLatin1(c.before));
        const qint64 difference = totalOf(c.month) - totalOf(c.before);
        EXPECT_EQ(spending.change->amount, difference);
        const qint64 magnitude = std::abs(difference);
        // Rounding is done on the magnitude and the sign is put back afterwards, so a -6.25%
        // change becomes -6.3%, not -6.2%.
        const qint64 tenths = (magnitude * 2000 + totalOf(c.before)) / (2 * totalOf(c.before));
        EXPECT_EQ(spending.change->percentTenths, difference < 0 ? -tenths : tenths);
    }
    // January's month before is December of the year before.
    EXPECT_EQ(analysis.analyseMonth("202601", table).previousMonth, QStringLiteral("202512"));
}

// The expenses tab's rate is benefit ÷ spending, with points and miles at the
// user's won values; its words are not the my-cards tab's "혜택률" (a share of a cap).
TEST_F(SpendingAnalysisTest, RateCountsMilesAndPointsAtTheUsersValues) {
    // SS_00554_00 in 2026-09: 8,715 won off, 3,215 points and 428 miles.
    const auto rowOf = [&](const RewardWonValues& values) {
        // The third argument gives the won value of one point and of one mile; the two-argument
        // calls use the defaults.
        const MonthSpending spending = analysis.analyseMonth("202609", table, values);
        for (const CardMonthSpending& row : spending.cards) {
            if (row.card->cardId == QStringLiteral("SS_00554_00")) return row;
        }
        // Returning an empty row after the failure lets the ASSERTs below stop the test cleanly
        // instead of reading a missing row.
        ADD_FAILURE() << "no SS_00554_00";
        return CardMonthSpending{};
    };
    const struct {
        qint64 pointValue;
        qint64 mileValue;
    } cases[] = {{1, 15}, {1, 0}, {0, 20}, {2, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointValue) + " won a point, " + std::to_string(c.mileValue) +
                     " won a mile");
        const CardMonthSpending row = rowOf({c.pointValue, c.mileValue});
        ASSERT_EQ(row.discount, 8715);
        ASSERT_EQ(row.points, 3215);
        ASSERT_EQ(row.mileage, 428);
        // Example for {1, 15}: 8715 + 3215 + 6420 = 18350 won of benefit, which is then divided by
        // the card's spending.
        const qint64 won = 8715 + 3215 * c.pointValue + 428 * c.mileValue;
        EXPECT_EQ(row.returnRateTenths, percentTenths(won, row.spending));
        EXPECT_TRUE(row.returnRateText.startsWith(QStringLiteral("사용액 대비 혜택 ")))
            << row.returnRateText.toStdString();
        EXPECT_FALSE(row.returnRateText.contains(QStringLiteral("혜택률")));
    }
    // The default values are the ranking's: 428 miles count for something.
    EXPECT_GT(rowOf({}).returnRateTenths, rowOf({1, 0}).returnRateTenths);
    // 428 miles at the largest qint64 value cannot be summed in 64 bits, so the analysis must
    // throw rather than return a wrapped rate.
    EXPECT_THROW(analysis.analyseMonth("202609", table, {1, std::numeric_limits<qint64>::max()}),
                 SpendingOverflowError);
}

TEST_F(SpendingAnalysisTest, CardRowsShowBenefitsRateAndNextStageAsTheMyCardsTab) {
    const MonthSpending spending = analysis.analyseMonth("202609", table);
    for (const CardMonthSpending& row : spending.cards) {
        const auto benefit = row.card->monthlyBenefits.at("202609");
        // The benefit text falls back to "받은 혜택이 없어요." when the card's formatted total benefit is
        // empty.
        EXPECT_EQ(row.benefitText, benefit->formattedTotalBenefit().isEmpty()
                                       ? QStringLiteral("받은 혜택이 없어요.")
                                       : benefit->formattedTotalBenefit());
        // Points at 1 won and miles at 15, the ranking's default values.
        const qint64 won = benefit->discountSum + benefit->pointSum + 15 * benefit->mileageSum;
        // A row with zero spending would divide by zero in the expected formula below, so the
        // sample rows must all have spending.
        ASSERT_GT(row.spending, 0);
        const qint64 tenths = (won * 2000 + row.spending) / (2 * row.spending);
        EXPECT_EQ(row.returnRateText,
                  QStringLiteral("사용액 대비 혜택 %1.%2%").arg(tenths / 10).arg(tenths % 10));
    }
    // HN_00396_00 sits in its last stage in 2026-09; KB_00182_00 needs no spending.
    EXPECT_EQ(spending.cards[1].nextStageText, QString());
    EXPECT_TRUE(spending.cards[1].inLastStage);
    EXPECT_FALSE(spending.cards[3].requiresPerformance);
    EXPECT_EQ(spending.cards[3].nextStageText, QString());
    // SS_00554_00 is in stage 1 of 0..2: what its first performance admitted,
    // short of 70만원 (stage 2).
    const QJsonObject month = QJsonDocument::fromJson(testing::sampleDocument("SS_00554_00"))
                                  .object()["result"]
                                  .toObject()["perf_result"]
                                  .toObject()["monthly_perf_calc_result_list"]
                                  .toArray()[0]
                                  .toObject();
    // The first monthly entry must be 2026-09, or the sum below would describe another month.
    ASSERT_EQ(month["perf_yyyymm"].toString(), QStringLiteral("202609"));
    qint64 admitted = 0;
    // Only perf_included_amt of the first performance is summed, the amount that performance
    // admitted.
    for (const QJsonValue& a : month["perf_calc_result_list"][0]["card_approval_details"].toArray())
        admitted += a.toObject()["perf_included_amt"].toInteger();
    // If the admitted amount already reached 700000, the card would be in stage 2 and there would
    // be no "next stage" to check.
    ASSERT_LT(admitted, 700000);
    EXPECT_EQ(spending.cards[0].moneyLeftToNextStage, 700000 - admitted);
    EXPECT_EQ(spending.cards[0].nextStageText,
              QStringLiteral("다음 구간까지 ") +
                  CommonUtils::getFormattedCurrency(700000 - admitted) + QStringLiteral("원"));
}

TEST_F(SpendingAnalysisTest, ChartShowsSixMonthsHoldingTheChosenOne) {
    const auto months = [&](const QString& chosen) {
        QStringList list;
        // Only the month of each bar is collected, so the test compares which months are in the
        // window and in what order.
        for (const MonthBar& bar : analysis.chartMonths(chosen)) list << bar.month;
        return list;
    };
    const QStringList newest = {"202604", "202605", "202606", "202607", "202608", "202609"};
    EXPECT_EQ(months("202609"), newest);
    // 2026-04 yields the same window as 2026-09, because the newest six months already contain it.
    EXPECT_EQ(months("202604"), newest);
    // Older months: the six whose newest is the chosen one, or the oldest six.
    const QStringList older = {"202204", "202205", "202206", "202207", "202208", "202209"};
    EXPECT_EQ(months("202209"), older);
    EXPECT_EQ(months("202205"), older);
    // Each bar splits its total across all four cards, and that total must agree with totalOf for
    // the same month.
    for (const MonthBar& bar : analysis.chartMonths("202609")) {
        qint64 sum = 0;
        for (qint64 amount : bar.perCard) sum += amount;
        EXPECT_EQ(bar.total, sum);
        EXPECT_EQ(bar.total, analysis.totalOf(bar.month));
        EXPECT_EQ(bar.perCard.size(), 4u);
    }
}

TEST_F(SpendingAnalysisTest, FilterByCategoryOrCard) {
    const MonthSpending spending = analysis.analyseMonth("202609", table);
    // The filter pairs a category with a card id; an empty part puts no limit on that side.
    const auto byCategory = SpendingAnalysis::filtered(spending, {QStringLiteral("쇼핑"), {}});
    ASSERT_FALSE(byCategory.empty());
    for (const auto& entry : byCategory) EXPECT_EQ(entry.category, QStringLiteral("쇼핑"));
    const auto byCard = SpendingAnalysis::filtered(spending, {{}, QStringLiteral("KB_00182_00")});
    std::size_t expected = 0;
    for (const RawApproval& approval : raw.at("202609"))
        expected += approval.cardId == "KB_00182_00";
    EXPECT_EQ(byCard.size(), expected);
    // An empty filter must return every approval in the month.
    EXPECT_EQ(SpendingAnalysis::filtered(spending, {}).size(), spending.approvals.size());
}

TEST_F(SpendingAnalysisTest, UserChoiceMovesAMerchantsSpending) {
    // The override store starts empty and its write finishes at once, so setCategory takes effect
    // without any real storage.
    MerchantCategoryTable mine(MerchantCategoryTable::OverrideStore{
        [] { return QString(); }, [](const QString&) { return QtFuture::makeReadyFuture(); }});
    const MonthSpending before = analysis.analyseMonth("202609", mine);
    mine.setCategory(QStringLiteral("넷플릭스"), QStringLiteral("통신"));
    const MonthSpending after = analysis.analyseMonth("202609", mine);
    const auto amountOf = [](const MonthSpending& s, const QString& category) {
        for (const auto& c : s.categories)
            if (c.category == category) return c.amount;
        // A category with no spending in the month counts as 0 rather than failing the lookup.
        return qint64(0);
    };
    qint64 netflix = 0;
    for (const RawApproval& approval : raw.at("202609")) {
        if (approval.merchant == QStringLiteral("넷플릭스")) netflix += approval.approved;
    }
    ASSERT_GT(netflix, 0);
    // Moving 넷플릭스 must shift exactly its spending from "영화/문화" to "통신" and leave the month's total
    // unchanged.
    EXPECT_EQ(amountOf(after, "통신"), amountOf(before, "통신") + netflix);
    EXPECT_EQ(amountOf(after, "영화/문화"), amountOf(before, "영화/문화") - netflix);
    EXPECT_EQ(after.total, before.total);
}

TEST(SpendingAnalysisCardsTest, ACardNotReadWholeIsMissingAndNotAnalysed) {
    auto cards = testing::sampleCards();
    // The reader stopped half-way: a month it read before failing stays out.
    auto broken = MyCardModel::convenient("HN_00396_00");
    broken->cardName = QStringLiteral("카카오페이 카드");
    using namespace testdata;
    // The first monthly entry is complete and holds a large 2020-01 approval; the second has a
    // number where perf_yyyymm is expected, so reading throws after the first month is in.
    const MyCardJson halfRead = detailResponse(
        MyCardJson::array(
            {monthlyPerformance(
                 "202001", MyCardJson::array({performance(
                               stages({{0, "0원"}}), 0,
                               MyCardJson::array({approval("X1", 999999, "20200101120000")}))})),
             MyCardJson{{"perf_yyyymm", 5}}}),
        MyCardJson::array());
    EXPECT_ANY_THROW(broken->updateDetailInfo(testing::dom(halfRead)));
    // The failure flag is set as the card loader would after the throw, which is what makes the
    // analysis treat the card as missing.
    broken->isDetailInfoFailed = true;
    cards[1] = broken;
    const SpendingAnalysis analysis(cards);
    ASSERT_EQ(analysis.missingCards().size(), 1u);
    EXPECT_EQ(analysis.missingCards()[0]->cardName, QStringLiteral("카카오페이 카드"));
    // The half-read 2020-01 month must not leak into the months with data.
    EXPECT_FALSE(analysis.months().contains("202001"));
    const MonthSpending spending = analysis.analyseMonth("202609", MerchantCategoryTable());
    ASSERT_EQ(spending.cards.size(), 3u);
    qint64 expected = 0;
    for (const RawApproval& approval : testing::rawApprovalsByMonth().at("202609"))
        if (approval.cardId != "HN_00396_00") expected += approval.approved;
    // The total must leave out only the broken card's approvals.
    EXPECT_EQ(spending.total, expected);
    for (const SpendingApproval& entry : spending.approvals) EXPECT_NE(entry.card, broken);
}

TEST(SpendingAnalysisSumsTest, ASumPast64BitsIsAnErrorNotAWrappedNumber) {
    using namespace testdata;
    const qint64 max = std::numeric_limits<qint64>::max();
    // Documents hold no such amounts; the models are set by hand after reading.
    const auto cardWith = [](const char* id, qint64 amount) {
        auto card = MyCardModel::convenient(id);
        card->updateDetailInfo(testing::dom(detailResponse(
            MyCardJson::array({monthlyPerformance(
                "202609", MyCardJson::array({performance(
                              stages({{0, "0원"}}), 0,
                              MyCardJson::array({approval(id, 1, "20260901120000")}))}))}),
            MyCardJson::array({monthlyBenefit("202609", "할인", 0)}))));
        // approvedAmt is overwritten after reading, because a document cannot carry such an
        // amount.
        card->monthlyPerformances.at("202609")->countedApprovals.front()->approvedAmt = amount;
        card->isDetailInfoLoaded = true;
        return card;
    };
    const SpendingAnalysis fits({cardWith("a", max - 1), cardWith("b", 1)});
    // max - 1 plus 1 is exactly the qint64 maximum, which still fits.
    EXPECT_EQ(fits.analyseMonth("202609", MerchantCategoryTable()).total, max);
    const SpendingAnalysis overflows({cardWith("a", max), cardWith("b", 1)});
    // One more won overflows, and each entry point that sums (analyseMonth, totalOf, chartMonths)
    // must throw.
    EXPECT_THROW(overflows.analyseMonth("202609", MerchantCategoryTable()), SpendingOverflowError);
    EXPECT_THROW(overflows.totalOf("202609"), SpendingOverflowError);
    EXPECT_THROW(overflows.chartMonths("202609"), SpendingOverflowError);
    // The lower bound is checked too: the minimum minus one must throw instead of wrapping to the
    // maximum.
    EXPECT_THROW(checkedAdd(std::numeric_limits<qint64>::min(), -1), SpendingOverflowError);
}

TEST(SpendingPercentTest, RoundsHalfAwayFromZeroInTenths) {
    const struct {
        qint64 numerator, denominator;
        std::optional<qint64> tenths;
        const char* text;
    } cases[] = {
        {1, 8, 125, "12.5%"},    // 12.5 exactly
        {1, 16, 63, "6.3%"},     // 6.25 -> 6.3
        {-1, 16, -63, "-6.3%"},  // -6.25 -> -6.3
        {1, 3, 333, "33.3%"},
        {2, 3, 667, "66.7%"},
        {0, 5, 0, "0.0%"},
        {5, 0, std::nullopt, ""},
        {5, -10, std::nullopt, ""},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), 1000, "100.0%"},
    };
    for (const auto& c : cases) {
        const auto tenths = percentTenths(c.numerator, c.denominator);
        EXPECT_EQ(tenths, c.tenths) << c.numerator << "/" << c.denominator;
        if (tenths) {
            EXPECT_EQ(formatPercentTenths(*tenths), QString::fromLatin1(c.text));
        }
    }
}

}  // namespace
}  // namespace quendra
