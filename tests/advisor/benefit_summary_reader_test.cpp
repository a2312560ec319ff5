/*
 * Tests that BenefitSummaryReader turns short benefit summaries into rules or into exclusions with
 * a reason. A local describe function flattens each SummaryReading into one line, so every test
 * compares plain strings. One test reads every summary of the sample catalogue against a table of
 * expected readings, and also checks that the table holds no unused entry. The others check the
 * notes on rules that read more than the summary says, tolerated spacing and decimals, and refused
 * forms.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "advisor/advisor_test_support.h"
#include "benefit_summary_reader.h"

namespace quendra {
namespace {

// A rule as one line: "kind unit figure [label parts]".
std::string describe(const SummaryReading& reading) {
    // With no rule the line is just "excluded"; the exclusion reason is checked separately by the
    // tests.
    if (!reading.rule) return "excluded";
    const BenefitRule& rule = *reading.rule;
    QString text;
    switch (rule.kind) {
        case BenefitRule::Kind::Percent:
            // The rate is printed as stored, not reduced, so the table pins the scale the reader
            // picks: "0.5%" must read as 5/1000 and "1.25%" as 125/10000.
            text =
                QStringLiteral("percent %1/%2").arg(rule.rateNumerator).arg(rule.rateDenominator);
            break;
        case BenefitRule::Kind::PerApproval:
            text = QStringLiteral("approval %1").arg(rule.amount);
            break;
        case BenefitRule::Kind::PerLitre:
            text = QStringLiteral("litre %1").arg(rule.amount);
            break;
        case BenefitRule::Kind::PerSpendUnit:
            // Spending-unit rules print amount then unit: "1,000원당 1마일" gives "1 per 1000", and
            // "항공 마일리지 2배" gives "2 per 1000".
            text = QStringLiteral("%1 per %2").arg(rule.amount).arg(rule.spendUnit);
            break;
    }
    // Indexed by int(rule.unit), so the enum must run won, point, mile in that order, and a new
    // unit needs an entry here or the index runs past the array.
    const char* units[] = {" won", " point", " mile"};
    text += QString::fromLatin1(units[int(rule.unit)]);
    // Label parts are joined with a bare comma, and an empty list prints "[]".
    text += QStringLiteral(" [") + rule.labelParts.join(QLatin1Char(',')) + QLatin1Char(']');
    return text.toStdString();
}

// Every summary form of the sample catalogue and how it is read. A form the
// catalogue gains must be added here, read or deliberately left out.
const std::map<std::string, std::string>& sampleForms() {
    // Static, so the map is built once and every find is compared against end() of that same
    // object.
    static const std::map<std::string, std::string> forms = {
        {"1,000원당 1마일 적립", "1 per 1000 mile []"},
        {"1,500원당 1마일 적립", "1 per 1500 mile []"},
        {"교육 5% 할인", "percent 5/100 won [교육]"},
        {"국내 가맹점 0.5% 적립", "percent 5/1000 point [국내 가맹점]"},
        {"교통 10% 할인", "percent 10/100 won [교통]"},
        {"구간별 최대 3% 적립", "percent 3/100 point []"},
        {"구독·영화 10% 적립", "percent 10/100 point [구독,영화]"},
        {"대중교통 10% 할인", "percent 10/100 won [대중교통]"},
        {"대형마트 5% 적립", "percent 5/100 point [대형마트]"},
        {"대형마트 5% 할인", "percent 5/100 won [대형마트]"},
        {"마트 3% 적립", "percent 3/100 point [마트]"},
        {"문화 10% 할인", "percent 10/100 won [문화]"},
        {"배달앱 5% 할인", "percent 5/100 won [배달앱]"},
        {"병원 5% 할인", "percent 5/100 won [병원]"},
        {"영화 2,000원 적립", "approval 2000 point [영화]"},
        {"영화 4,000원 할인", "approval 4000 won [영화]"},
        {"온라인 결제 2% 할인", "percent 2/100 won [온라인 결제]"},
        {"온라인쇼핑 5% 적립", "percent 5/100 point [온라인쇼핑]"},
        {"온라인쇼핑 5% 할인", "percent 5/100 won [온라인쇼핑]"},
        {"온라인쇼핑 7% 할인", "percent 7/100 won [온라인쇼핑]"},
        {"외식 10% 할인", "percent 10/100 won [외식]"},
        {"외식 2% 적립", "percent 2/100 point [외식]"},
        {"전가맹점 0.7% 적립", "percent 7/1000 point [전가맹점]"},
        {"전가맹점 1% 할인", "percent 1/100 won [전가맹점]"},
        {"주유 5% 적립", "percent 5/100 point [주유]"},
        {"주유 5% 할인", "percent 5/100 won [주유]"},
        {"주유 리터당 60원 할인", "litre 60 won [주유]"},
        {"주유 리터당 80포인트", "litre 80 point [주유]"},
        {"카페 10% 적립", "percent 10/100 point [카페]"},
        {"카페 20% 할인", "percent 20/100 won [카페]"},
        {"커피 10% 적립", "percent 10/100 point [커피]"},
        {"커피 3,000원 할인", "approval 3000 won [커피]"},
        {"택시 5% 적립", "percent 5/100 point [택시]"},
        {"통신요금 10% 적립", "percent 10/100 point [통신요금]"},
        {"통신요금 10% 할인", "percent 10/100 won [통신요금]"},
        {"통신요금 5,000원 할인", "approval 5000 won [통신요금]"},
        {"편의점 10% 할인", "percent 10/100 won [편의점]"},
        {"편의점 5% 할인", "percent 5/100 won [편의점]"},
        {"편의점·카페 10% 할인", "percent 10/100 won [편의점,카페]"},
        {"항공 마일리지 2배", "2 per 1000 mile [항공]"},
        // Only spending abroad earns it, and approvals do not say where a card was used.
        {"해외 가맹점 2% 할인", "excluded"},
    };
    return forms;
}

TEST(BenefitSummaryReader, ReadsEverySummaryOfTheSampleCatalogueAsListed) {
    // A set, so a form used by several cards counts once; each seen form has passed the listing
    // assert, so equal sizes at the end mean every listed form occurred.
    std::set<std::string> seen;
    for (const Json& card : testing::sampleCatalogue()) {
        for (const Json& detail : card["benefit_detail_info"]["benefit_summary_info_list"]) {
            const std::string summary = detail.value("benefit_summary_simple", "");
            seen.insert(summary);
            const auto expected = sampleForms().find(summary);
            // ASSERT stops at the first unlisted form and names it with its card id, instead of
            // comparing against a missing expectation.
            ASSERT_NE(expected, sampleForms().end())
                << "a summary form not listed: " << summary << " (" << card["qd_card_id"] << ")";
            const SummaryReading reading =
                BenefitSummaryReader::read(QString::fromStdString(summary));
            // The summary is streamed with the failure so a mismatch names its form.
            EXPECT_EQ(describe(reading), expected->second) << summary;
            // A form left out always says why.
            EXPECT_EQ(reading.rule.has_value(), reading.exclusionReason.isEmpty()) << summary;
        }
    }
    // The list holds no form the catalogue does not use.
    EXPECT_EQ(seen.size(), sampleForms().size());
}

TEST(BenefitSummaryReader, NotesWhereTheRuleReadsMoreThanTheSummarySays) {
    // The note records the approximation: doubled mileage is priced as 2 miles per 1,000 won.
    EXPECT_EQ(BenefitSummaryReader::read(QStringLiteral("항공 마일리지 2배")).rule->note,
              QStringLiteral("1,000원당 2마일로 계산"));
    // A tiered rate is priced at its highest tier.
    EXPECT_EQ(BenefitSummaryReader::read(QStringLiteral("구간별 최대 3% 적립")).rule->note,
              QStringLiteral("구간별 최대 비율로 계산"));
    // A summary read exactly carries an empty note.
    EXPECT_TRUE(BenefitSummaryReader::read(QStringLiteral("카페 20% 할인")).rule->note.isEmpty());
}

TEST(BenefitSummaryReader, SpacingAndDecimalsAreRead) {
    const struct {
        const char* summary;
        const char* expected;
    } cases[] = {
        {"  카페   20 %  할인 ", "percent 20/100 won [카페]"},
        {"전가맹점 1.25% 적립", "percent 125/10000 point [전가맹점]"},
        {"주유 리터당 100 포인트 적립", "litre 100 point [주유]"},
        {"12,345원 할인", "approval 12345 won []"},
        {"100% 할인", "percent 100/100 won []"},
    };
    for (const auto& c : cases) {
        // fromUtf8 because the literals hold UTF-8 Korean text.
        EXPECT_EQ(describe(BenefitSummaryReader::read(QString::fromUtf8(c.summary))), c.expected)
            << c.summary;
    }
}

TEST(BenefitSummaryReader, MalformedOrConditionalSummariesAreLeftOutWithAReason) {
    // Each form must give no rule and a non-empty reason, the same pairing the catalogue test
    // checks for every read.
    const char* cases[] = {
        "",
        "   ",
        "할인",
        "카페 할인",
        "5%할인 적립",
        "카페 20% 할인 (월 1회)",
        "10만원 이상 5% 할인",    // a threshold approvals cannot be checked against
        "최대 50% 할인",          // an upper bound is not a rate
        "첫 결제 10,000원 할인",  // only the first approval
        "150% 할인",              // more than was paid
        "1,00원 할인",            // broken grouping
        "0원당 1마일 적립",       // no spending unit
        "주유 리터당 원 할인",
        "해외 1% 적립",
        "카페 20.555% 할인",
        "99999999999원 할인",  // beyond any benefit
    };
    for (const char* summary : cases) {
        const SummaryReading reading = BenefitSummaryReader::read(QString::fromUtf8(summary));
        // The failure message prints what the reader wrongly produced.
        EXPECT_FALSE(reading.rule.has_value()) << summary << " read as " << describe(reading);
        EXPECT_FALSE(reading.exclusionReason.isEmpty()) << summary;
    }
}

}  // namespace
}  // namespace quendra
