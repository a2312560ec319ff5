// A card the user holds, priced by the engine from its catalogue terms on its
// own approvals month by month, beside what its monthly documents say the
// issuer paid. The documents pair each benefit month with the performance of
// the same month, whose counted spending decided the stage the issuer applied;
// the engine is given that spending as the month's stage spending.
#pragma once

#include <QList>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "advisor_conversions.h"
#include "card_estimate.h"
#include "card_model.h"
#include "my_card_model.h"
#include "spending_profile.h"

namespace quendra {

struct BacktestMonth {
    QString yearMonth;
    qint64 estimate = 0;  // won, before the fee
    qint64 paid = 0;      // won: discounts, points and miles at the user's values
    qint64 difference() const { return estimate - paid; }
    // Within 15 % of what was paid, or 2,000원, whichever is larger.
    bool isClose() const;
};

struct HeldCardBacktest {
    QString cardId;
    std::vector<BacktestMonth> months;  // newest first
    // What the documents paid per month over those months; none without months.
    std::optional<qint64> recentMonthlyPaid;
    std::optional<qint64> recentMonthlyEstimate;
};

// The user's own cards with their documents, and how their merchants are sorted.
struct HeldCards {
    std::vector<MyCardPtr> cards;
    MerchantClassFunction classOf;
};

class HeldCardBacktester {
public:
    static constexpr int kMonthCount = 3;

    // The newest monthCount months that have both a performance and a benefit record.
    static HeldCardBacktest run(const MyCardModel& held, const CardModel& catalogueCard,
                                const MerchantClassFunction& classOf,
                                const AdvisorConversions& conversions,
                                int monthCount = kMonthCount);
    // Every held card that the catalogue lists, by catalogue card id.
    static std::map<QString, HeldCardBacktest> runAll(const HeldCards& held,
                                                      const QList<CardModel>& catalogue,
                                                      const AdvisorConversions& conversions);
    // What the issuer paid in one month, in won; none without a benefit record.
    static std::optional<qint64> paidInMonth(const MyCardModel& held, const QString& yearMonth,
                                             const AdvisorConversions& conversions);
};

}  // namespace quendra
