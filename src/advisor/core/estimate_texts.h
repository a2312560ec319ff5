// The words the ranking and the comparison use for an estimate, in one place
// so that both name the same figure the same way: the figure after the fee is
// "연회비 반영 월 N원", a held card says what its documents paid.
#pragma once

#include <QString>
#include <QStringList>

#include "card_estimate.h"
#include "held_card_backtest.h"

namespace quendra::estimate_texts {

inline const QString kHeld = QStringLiteral("보유 중");
inline const QString kNoCapInfo = QStringLiteral("한도 정보 없음");

// "12,345원"
QString won(qint64 amount);
// "연회비 반영 월 12,345원 (2.3%)", or why there is no figure.
QString figure(const CardEstimate& estimate);
// "보유 중 · 최근 3개월 실제 혜택 월 8,100원"; "" for a card not held.
QString held(const HeldCardBacktest* backtest);
// What one benefit pays and under which conditions.
QString benefit(const BenefitContribution& contribution);
// "혜택 합계 월 N원", "연회비(월) N원 (연 N원 ÷ 12)", "연회비 반영 월 N원".
QStringList totals(const CardEstimate& estimate);
// The backtest beside the estimate, one line per month, newest first.
QStringList backtest(const HeldCardBacktest& backtest);

}  // namespace quendra::estimate_texts
