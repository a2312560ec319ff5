// Reads a catalogue benefit's one-line summary ("카페 20% 할인", "주유 리터당
// 60원 할인", "1,000원당 1마일 적립", ...) into a rule the estimate can price.
// Only the forms of the pattern table are read; any other text is left out of
// the estimate with a reason, never guessed.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quendra {

// What a benefit pays in: won off the bill, points or miles.
enum class RewardUnit { Won, Point, Mile };

struct BenefitRule {
    enum class Kind {
        Percent,       // rateNumerator / rateDenominator of each amount
        PerApproval,   // `amount` per approval
        PerLitre,      // `amount` per litre bought at the fuel price
        PerSpendUnit,  // `amount` for every whole `spendUnit` won of each approval
    };
    Kind kind = Kind::Percent;
    RewardUnit unit = RewardUnit::Won;
    qint64 rateNumerator = 0;
    qint64 rateDenominator = 1;
    qint64 amount = 0;
    qint64 spendUnit = 1;
    // The words before the figure, split at "·" ("편의점·카페" -> 편의점, 카페).
    QStringList labelParts;
    // Said next to the figure where the rule reads more than the summary states.
    QString note;

    bool operator==(const BenefitRule&) const = default;
};

// A summary read into a rule, or the reason it was left out.
struct SummaryReading {
    std::optional<BenefitRule> rule;
    QString exclusionReason;  // empty when read
};

class BenefitSummaryReader {
public:
    // The label shown for a benefit the estimate leaves out.
    static inline const QString kExcluded = QStringLiteral("계산 제외");

    static SummaryReading read(const QString& summary);
};

}  // namespace quendra
