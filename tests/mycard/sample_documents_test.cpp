// The four sample documents together must show every case the screens draw.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "api_manager.h"
#include "my_card_model.h"
#include "support/sample_data.h"
#include "timeline_helper.h"

namespace quendra {
namespace {

// Parses one sample document, fetched by card id, into a fresh card through the same
// updateDetailInfo path the app uses.
MyCardPtr readDocument(const QString& id) {
    const QByteArray bytes = testing::sampleDocumentBytes(id);
    auto card = MyCardModel::convenient(id);
    card->updateDetailInfo(SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
    return card;
}

// One performance month of a card. All months of one document share the same card object, so
// selecting one month changes the card seen by the others.
struct Month {
    MyCardPtr card;
    QString key;
};

std::vector<Month> allMonths() {
    // Only keys present in monthlyPerformances become months, so a benefits-only month never
    // appears here.
    std::vector<Month> months;
    for (const QString& id : APIManager::myCardIds()) {
        const auto card = readDocument(id);
        for (const auto& [key, performance] : card->monthlyPerformances)
            months.push_back({card, key});
    }
    return months;
}

// Writes the key's year and month into the card as plain numbers, e.g. "202209" gives year "2022"
// and month "9". Card methods that work on the selected month then read this one. It must run
// before any such call, since another Month of the same card may have been selected last.
void select(const Month& month) {
    const auto [year, m] = MyCardModel::getYearMonthFromYYYYMMKey(month.key);
    month.card->year = QString::number(year);
    month.card->month = QString::number(m);
}

// Every field of every node, children included, one line per node.
QStringList describe(const TimelineNodes& nodes, const QString& indent = {}) {
    // Joins eight fields with '|', with booleans as 0 or 1. Children follow their parent, indented
    // two spaces per level. Comparing two such lists checks whole trees, and a failure shows the
    // differing line.
    QStringList lines;
    for (const auto& node : nodes) {
        lines << indent + QStringList({node.title, node.description, node.dateText, node.noteText,
                                       QString::number(node.isAchieved),
                                       QString::number(node.hidesSubTimeline),
                                       QString::number(node.isCurrent),
                                       QString::number(node.isInProgress)})
                              .join(QLatin1Char('|'));
        lines << describe(node.children, indent + QStringLiteral("  "));
    }
    return lines;
}

// The summary is made apart from the full timeline; on every performance of
// the samples it must be the full timeline with the children trimmed: the
// newest approval of the top stage when every stage is met, else the newest
// three of the first achieved stage with approvals, from the top.
TEST(SampleDocumentsTest, SummaryIsTheFullStageTimelineTrimmed) {
    // allMet and trimmedToThree count how often each trimming rule actually applied; they are
    // checked at the end.
    std::size_t allMet = 0;
    std::size_t trimmedToThree = 0;
    for (const Month& month : allMonths()) {
        select(month);
        const auto& performances = month.card->monthlyPerformances.at(month.key)->performances;
        for (std::size_t i = 0; i < performances.size(); ++i) {
            TimelineNodes expected =
                TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*month.card, i);
            // The full timeline has more nodes than stages only when the extra all-stages-met node
            // is prepended. In that case node 1 is the top stage, keeps at most its first child,
            // and every other node loses its children.
            if (expected.size() > performances[i]->stages.size()) {
                ++allMet;
                for (std::size_t n = 0; n < expected.size(); ++n)
                    expected[n].children.resize(
                        n == 1 ? std::min<std::size_t>(1, expected[n].children.size()) : 0);
            } else {
                bool kept = false;
                for (auto& node : expected) {
                    // Children are already newest first, so keeping the first three keeps the
                    // newest three. Later nodes are cleared even if achieved, because `kept` is
                    // set after the first match.
                    if (!kept && node.isAchieved && !node.children.empty()) {
                        // Counted only when trimming really dropped children, so the closing check
                        // proves the three-limit was exercised.
                        if (node.children.size() > 3) ++trimmedToThree;
                        node.children.resize(std::min<std::size_t>(3, node.children.size()));
                        kept = true;
                    } else {
                        node.children.clear();
                    }
                }
            }
            const auto summary =
                TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(*month.card, i);
            // The message names card, month and performance index so a failing case can be found
            // in the samples.
            EXPECT_EQ(describe(summary), describe(expected))
                << month.card->cardId.toStdString() << " " << month.key.toStdString() << " #" << i;
        }
    }
    // The samples hold both kinds of summary.
    EXPECT_GT(allMet, 0u);
    EXPECT_GT(trimmedToThree, 0u);
}

TEST(SampleDocumentsTest, EveryDocumentReadsAndCoversItsMonths) {
    for (const QString& id : APIManager::myCardIds()) {
        const auto card = readDocument(id);
        // KB_00182_00 reports 2026-04 benefits without its performance.
        const bool benefitsOnly = id == QStringLiteral("KB_00182_00");
        EXPECT_EQ(card->monthlyPerformances.size(), benefitsOnly ? 11u : 12u) << id.toStdString();
        if (benefitsOnly) {
            EXPECT_EQ(card->monthlyBenefits.count("202604"), 1u);
        }
        EXPECT_TRUE(card->monthlyPerformances.count("202204"));
        EXPECT_TRUE(card->monthlyPerformances.count("202209"));
        EXPECT_EQ(card->monthlyPerformances.count("202604"), benefitsOnly ? 0u : 1u);
        EXPECT_TRUE(card->monthlyPerformances.count("202609"));
        // The list opens on 2022-09: every card has data for it.
        card->year = QStringLiteral("2022");
        card->month = QStringLiteral("9");
        EXPECT_TRUE(card->hasValidData()) << id.toStdString();
    }
}

TEST(SampleDocumentsTest, ShowEveryCaseTheScreensDraw) {
    const auto months = allMonths();
    using Check = std::function<bool(const Month&)>;
    // at() is safe for the key because allMonths only yields keys of monthlyPerformances.
    const auto perfs = [](const Month& m) { return m.card->monthlyPerformances.at(m.key); };
    // Returns null when the month has no benefit record, which the "performance without benefits"
    // case relies on.
    const auto benefits = [](const Month& m) -> MyCardMonthlyBenefitPtr {
        const auto it = m.card->monthlyBenefits.find(m.key);
        return it == m.card->monthlyBenefits.end() ? nullptr : it->second;
    };
    const auto anyGroup = [&](const Month& m, std::function<bool(const MyCardBenefitModel&)> f) {
        const auto b = benefits(m);
        if (!b) return false;
        for (const auto& g : b->benefits)
            if (f(*g)) return true;
        return false;
    };
    const auto anyApproval = [&](const Month& m,
                                 std::function<bool(const MyCardApprovalModel&)> f) {
        for (const auto& a : perfs(m)->countedApprovals)
            if (f(*a)) return true;
        return false;
    };
    // Each case is a predicate over one month; the test passes a case when at least one month of
    // the samples satisfies it.
    const std::vector<std::pair<const char*, Check>> cases = {
        {"several performances in a month",
         [&](const Month& m) { return perfs(m)->performances.size() > 1; }},
        {"stages numbered from 0",
         [&](const Month& m) { return perfs(m)->performances[0]->stages[0]->binNo == 0; }},
        {"stages numbered from 1",
         [&](const Month& m) {
             return perfs(m)->performances[0]->stages[0]->binNo == 1 &&
                    perfs(m)->performances[0]->stages.size() > 1;
         }},
        {"highest stage reached",
         [&](const Month& m) {
             // getBenefitStages and inLastPerformanceStage read the selected month, so select must
             // come first.
             select(m);
             return m.card->getBenefitStages().size() > 1 && m.card->inLastPerformanceStage();
         }},
        {"no spending requirement",
         [&](const Month& m) { return !perfs(m)->performances[0]->requiresPerformance; }},
        {"instalment excluded",
         [&](const Month& m) {
             return anyApproval(m, [](const auto& a) {
                 return a.perfIncludedAmt == 0 && a.perfExclusionReason == "할부";
             });
         }},
        {"other exclusion",
         [&](const Month& m) {
             return anyApproval(m, [](const auto& a) {
                 return a.perfIncludedAmt == 0 && !a.perfExclusionReason.isEmpty() &&
                        a.perfExclusionReason != "할부";
             });
         }},
        {"per-approval details",
         [&](const Month& m) {
             return anyGroup(m, [](const auto& g) {
                 return !g.details.empty() && g.details[0]->isBenefitBasedOnEachApproval();
             });
         }},
        {"summed details",
         [&](const Month& m) {
             return anyGroup(m, [](const auto& g) {
                 // Per-approval and summed groups are told apart by the first detail only.
                 return !g.details.empty() && !g.details[0]->isBenefitBasedOnEachApproval() &&
                        g.usedBenfLmtAmtInt > 0;
             });
         }},
        {"discount, points and mileage merged",
         [&](const Month& m) {
             // All three sums must be positive in one month's record.
             const auto b = benefits(m);
             return b && b->discountSum > 0 && b->pointSum > 0 && b->mileageSum > 0;
         }},
        {"group limit 0",
         [&](const Month& m) {
             // A zero limit with positive use is treated as an unlimited group rather than an
             // empty one.
             return anyGroup(
                 m, [](const auto& g) { return g.benfLmtAmtInt == 0 && g.usedBenfLmtAmtInt > 0; });
         }},
        {"group limit above 999,999",
         [&](const Month& m) {
             return anyGroup(m, [](const auto& g) {
                 return g.benfLmtAmtInt > 999999 && g.usedBenfLmtAmtInt > 0;
             });
         }},
        {"limit reached exactly",
         [&](const Month& m) {
             return anyGroup(m, [](const auto& g) {
                 return g.hasLimit && g.benfLmtAmtInt == g.usedBenfLmtAmtInt;
             });
         }},
        {"performance without benefits", [&](const Month& m) { return !benefits(m); }},
        {"three performances in a month",
         [&](const Month& m) { return perfs(m)->performances.size() >= 3; }},
        {"per-approval group without a limit",
         [&](const Month& m) {
             return anyGroup(m, [](const auto& g) {
                 return g.benfLmtAmtInt == 0 && !g.details.empty() &&
                        g.details[0]->isBenefitBasedOnEachApproval() && g.usedBenfLmtAmtInt > 0;
             });
         }},
        {"per-approval group whose approvals earned nothing",
         [&](const Month& m) {
             return anyGroup(m, [](const auto& g) {
                 if (g.details.empty() || !g.details[0]->isBenefitBasedOnEachApproval() ||
                     g.approvals.empty() || g.usedBenfLmtAmtInt != 0)
                     return false;
                 for (const auto& a : g.approvals)
                     if (a->benfPtsInt != 0) return false;
                 return true;
             });
         }},
        {"cancelled or refunded approval",
         [&](const Month& m) {
             return anyApproval(
                 m, [](const auto& a) { return a.approvedAmt < 0 && a.perfIncludedAmt < 0; });
         }},
        {"title longer than a line",
         [&](const Month& m) {
             return perfs(m)->performances[0]->repBenfDescSimple.size() > 60 &&
                    anyGroup(m, [](const auto& g) { return g.benfLmtDescSimple.size() > 60; });
         }},
        {"merged records whose groups reach different stages",
         [&](const Month& m) {
             const auto b = benefits(m);
             // The first record's group is the baseline. The case needs a group of another benefit
             // type whose stage index is higher and equals the month's maximum.
             if (!b || b->benefits.empty()) return false;
             // The first record's groups come first; a later record's group is higher.
             const auto first = b->benefits.front();
             for (const auto& g : b->benefits)
                 if (g->benfType != first->benfType &&
                     g->maxPerfBinIndex > first->maxPerfBinIndex &&
                     b->maxPerfBinIndex == g->maxPerfBinIndex)
                     return true;
             return false;
         }},
        {"month without approvals",
         [&](const Month& m) { return perfs(m)->countedApprovals.empty(); }},
    };
    // allMonths skips months without a performance record, so benefits-only months are searched
    // separately over the raw documents.
    bool benefitsWithoutPerformance = false;
    for (const QString& id : APIManager::myCardIds()) {
        const auto card = readDocument(id);
        for (const auto& [key, benefit] : card->monthlyBenefits)
            benefitsWithoutPerformance |= !card->monthlyPerformances.count(key);
    }
    EXPECT_TRUE(benefitsWithoutPerformance) << "benefits without performance";
    for (const auto& [name, check] : cases) {
        bool found = false;
        // Once a month matches, `||` stops calling the check on the rest.
        for (const auto& month : months) found = found || check(month);
        EXPECT_TRUE(found) << name;
    }
}

TEST(SampleDocumentsTest, EveryTimelineOfEveryMonthBuilds) {
    std::size_t built = 0;
    for (const auto& month : allMonths()) {
        select(month);
        // allMonths already leaves out the month without a performance record, so this skip
        // accounts for the other two of the three the closing comment names.
        if (!month.card->hasValidData()) continue;
        const auto perfs = month.card->getMonthlyPerformanceModel();
        for (std::size_t i = 0; i < perfs->performances.size(); ++i) {
            EXPECT_FALSE(
                TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*month.card, i).empty());
            EXPECT_FALSE(
                TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(*month.card, i)
                    .empty());
        }
        const auto benefits = month.card->getMonthlyBenefitModel();
        for (std::size_t i = 0; i < benefits->benefits.size(); ++i) {
            // Each benefit group gives at least two timeline nodes and exactly one detail box per
            // detail.
            EXPECT_GE(TimelineHelper::buildBenefitTimelineNodeViewModels(*month.card, i).size(),
                      2u);
            EXPECT_EQ(
                TimelineHelper::buildBenefitDetailTimelineBoxList(*benefits->benefits[i]).size(),
                benefits->benefits[i]->details.size());
        }
        ++built;
    }
    // Two months have no benefit record, one has no performance record.
    EXPECT_EQ(built, 4u * 12u - 3u);
}

}  // namespace
}  // namespace quendra
