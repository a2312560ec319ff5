// The rows of the side-by-side comparison of up to three catalogue cards:
// plain facts, one row per benefit category (the union of the cards'), and
// the estimate for the user's spending right under the names (the row people
// compare). Comparable rows mark their best value.
#pragma once

#include <QList>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "card_estimate.h"
#include "card_model.h"
#include "held_card_backtest.h"

namespace quendra {

struct CompareRow {
    enum class Kind { Picture, Text, BenefitCategory, Estimate };
    // Which value wins where the row compares.
    enum class Better { None, Lower, Higher };

    Kind kind = Kind::Text;
    QString label;
    Better better = Better::None;
    QStringList cells;       // one per card
    std::vector<bool> best;  // one per card; all false where nothing is marked
    bool hasBest() const;
};

class CompareTable {
public:
    static inline const QString kNone = QStringLiteral("—");
    static inline const QString kEstimateLabel = QStringLiteral("내 소비 기준 연회비 반영 월 혜택");

    // `estimates`, when given, holds one estimate per card in the same order;
    // `backtests` the cards the user holds, by id.
    static CompareTable build(const QList<CardModel>& cards,
                              const std::optional<std::vector<CardEstimate>>& estimates,
                              const std::map<QString, HeldCardBacktest>& backtests = {});

    const std::vector<CompareRow>& rows() const { return rows_; }
    const CompareRow* row(const QString& label) const;
    int cardCount() const { return cardCount_; }

    // "신용", "체크", "하이브리드"
    static QString cardTypeText(CardType type);
    static QString estimateText(const CardEstimate& estimate,
                                const HeldCardBacktest* backtest = nullptr);

private:
    std::vector<CompareRow> rows_;
    int cardCount_ = 0;
};

}  // namespace quendra
