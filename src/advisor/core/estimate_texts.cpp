/*
 * Builds the Korean lines that show an estimate, one benefit's contribution and a held card's
 * backtest, with won() as the one money format they all use. Each function reads only the value it
 * is given and appends its parts in a fixed order, so the ranking and the comparison print the
 * same figure the same way.
 */
#include "estimate_texts.h"

#include "common_utils.h"

namespace quendra::estimate_texts {

QString won(qint64 amount) {
    return CommonUtils::getFormattedCurrency(amount) + QStringLiteral("원");
}

QString figure(const CardEstimate& estimate) {
    // Without a figure only the status is shown, with no fee wording. A figure of 12,345 with rate
    // text "2.3%" and stated caps gives the header's example; unstated caps add kNoCapInfo after
    // it.
    if (!estimate.hasFigure()) return estimate.statusText;
    QString text = QStringLiteral("연회비 반영 월 ") + won(estimate.figure);
    if (!estimate.rateText().isEmpty()) text += QStringLiteral(" (") + estimate.rateText() + ')';
    if (!estimate.statesCaps) text += QStringLiteral(" · ") + kNoCapInfo;
    return text;
}

QString held(const HeldCardBacktest* backtest) {
    // A null backtest means the card is not held. A held card with no months still shows kHeld,
    // because recentMonthlyPaid is set only when months were found.
    if (!backtest) return {};
    QString text = kHeld;
    if (backtest->recentMonthlyPaid) {
        text += QStringLiteral(" · 최근 %1개월 실제 혜택 월 ").arg(backtest->months.size()) +
                won(*backtest->recentMonthlyPaid);
    }
    return text;
}

QString benefit(const BenefitContribution& contribution) {
    QString text = QStringLiteral("월 ") + won(contribution.monthlyAmount);
    // The amount before caps is shown only when the caps actually lowered it.
    if (contribution.monthlyBeforeCaps > contribution.monthlyAmount)
        text += QStringLiteral(" (한도 전 %1)").arg(won(contribution.monthlyBeforeCaps));
    if (contribution.matchedApprovalCount > 0) {
        // Only the first two merchants are named and the rest are counted: five merchants give "A,
        // B 외 3곳".
        QString merchants = contribution.matchedMerchants.mid(0, 2).join(QStringLiteral(", "));
        if (contribution.matchedMerchants.size() > 2)
            merchants += QStringLiteral(" 외 %1곳").arg(contribution.matchedMerchants.size() - 2);
        // The two strings fill %1 and %2 in one arg call, and the count then fills %3.
        text += QStringLiteral(" · %1 (월 %2 소비, 승인 %3건)")
                    .arg(merchants, won(contribution.matchedMonthlySpending))
                    .arg(contribution.matchedApprovalCount);
    } else {
        text += QStringLiteral(" · 해당하는 소비가 없어요");
    }
    // Approvals that went to a larger benefit are reported so that this benefit's smaller match
    // count can be explained.
    if (contribution.approvalsTakenByOtherBenefits > 0)
        text += QStringLiteral(" · 승인 %1건은 더 큰 다른 혜택으로 계산")
                    .arg(contribution.approvalsTakenByOtherBenefits);
    if (!contribution.conditions.isEmpty())
        text += QStringLiteral(" · 조건: ") + contribution.conditions.join(QStringLiteral(", "));
    if (!contribution.statesCap) text += QStringLiteral(" · ") + kNoCapInfo;
    if (contribution.remainingCapWon)
        text += QStringLiteral(" · 최근 달 남은 한도 ") + won(*contribution.remainingCapWon);
    if (!contribution.stageText.isEmpty()) text += QStringLiteral(" · ") + contribution.stageText;
    if (contribution.rule && !contribution.rule->note.isEmpty())
        text += QStringLiteral(" · ") + contribution.rule->note;
    return text;
}

QStringList totals(const CardEstimate& estimate) {
    QStringList lines;
    lines << QStringLiteral("혜택 합계 월 ") + won(estimate.monthlyBenefit);
    lines << QStringLiteral("연회비(월) ") + won(estimate.monthlyFee) +
                 QStringLiteral(" (연 %1 ÷ 12)").arg(won(estimate.annualFee));
    QString net = QStringLiteral("연회비 반영 월 ") + won(estimate.figure);
    if (!estimate.statusText.isEmpty()) net += QStringLiteral(" · ") + estimate.statusText;
    lines << net;
    return lines;
}

QStringList backtest(const HeldCardBacktest& backtest) {
    QStringList lines;
    for (const BacktestMonth& month : backtest.months) {
        // difference() is estimate minus paid; only a positive one gets an explicit "+" here.
        const qint64 difference = month.difference();
        lines << QStringLiteral("%1.%2 추정 %3 · 실제 %4 (차이 %5%6)")
                     .arg(month.yearMonth.left(4), month.yearMonth.mid(4), won(month.estimate),
                          won(month.paid), difference > 0 ? QStringLiteral("+") : QString(),
                          won(difference));
    }
    return lines;
}

}  // namespace quendra::estimate_texts
