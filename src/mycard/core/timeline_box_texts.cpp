/*
 * Builds the strings of the timeline boxes from a card's monthly performance and benefit models.
 * progressOf works out how far a performance is from its next stage, and performancePage uses that
 * for its header line. benefitPage reads one benefit group of the month. Both page builders throw
 * std::out_of_range when the month has no such record or the index is past its end.
 */
#include "timeline_box_texts.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common_utils.h"

namespace quendra::timeline_texts {
namespace {

const QString kWon = QStringLiteral("원");

QString fmt(qint64 amount) {
    return CommonUtils::getFormattedCurrency(amount);
}

const MyCardPerformanceModel& performanceAt(const MyCardModel& card, std::size_t index) {
    const auto monthly = card.getMonthlyPerformanceModel();
    if (!monthly || index >= monthly->performances.size())
        throw std::out_of_range("no performance at position " + std::to_string(index));
    return *monthly->performances[index];
}

}  // namespace

QString monthLabel(const MyCardModel& card) {
    return CommonUtils::getMonthHeading(card.year, card.month);
}

QString approvalTotal(const MyCardModel& card) {
    return QStringLiteral("총 ") + card.getFormattedApprovalMoneyAmount() +
           QStringLiteral("원 사용");
}

PerformanceProgress progressOf(const MyCardPerformanceModel& perf) {
    PerformanceProgress progress;
    const auto& stages = perf.stages;
    if (stages.empty()) return progress;
    // A performance already in its top stage has no next stage, so moneyLeft stays 0.
    progress.inLastStage = stages.back()->binNo == perf.perfBinNo;
    if (progress.inLastStage) return progress;
    // For example, stages numbered 0 to 3 with perfBinNo 1 give next 2. Stages numbered 1 to 3
    // with perfBinNo 1 give next 1, the position of stage 2. The min keeps a 0-based next from
    // passing the top position.
    const qint64 last = qint64(stages.size()) - 1;
    // Stages numbered from 1 sit at position n - 1; numbered from 0, at n.
    const qint64 next =
        stages.front()->binNo != 0 ? perf.perfBinNo : std::min(perf.perfBinNo + 1, last);
    if (next < 0 || next > last) return progress;  // inconsistent data: nothing to show
    qint64 admitted = 0;                           // the reader has checked that this sum fits
    for (const auto& approval : perf.approvals) admitted += approval->perfIncludedAmt;
    qint64 left = 0;
    // With the next stage starting at 300000 and 120000 admitted, left is 180000.
    if (__builtin_sub_overflow(stages[std::size_t(next)]->startAmount, admitted, &left))
        return progress;  // amounts no real card has: nothing to show
    // Spending past the next stage's start leaves nothing, not a negative amount.
    progress.moneyLeft = std::max<qint64>(0, left);
    return progress;
}

TimelineBoxTexts performancePage(const MyCardModel& card, std::size_t index, bool withMoreButton) {
    const MyCardPerformanceModel& perf = performanceAt(card, index);
    TimelineBoxTexts texts;
    texts.headerTitle = perf.repBenfDescSimple;
    if (perf.requiresPerformance) {
        texts.headerLine.text =
            QStringLiteral("실적 ") + perf.perfSumAmt + QStringLiteral(" 인정.");
        texts.headerLine.keywords << perf.perfSumAmt;
        const PerformanceProgress progress = progressOf(perf);
        // The shortfall is appended only when a next stage is still ahead; a zero shortfall adds
        // nothing.
        if (!progress.inLastStage && progress.moneyLeft > 0) {
            const QString left = fmt(progress.moneyLeft) + QStringLiteral("원 부족");
            texts.headerLine.text += QStringLiteral("다음 구간까지 ") + left;
            texts.headerLine.keywords << left;
        }
    } else {
        texts.headerLine.text = QStringLiteral("해당 혜택은 무실적으로 받을 수 있어요.");
        texts.headerLine.keywords << perf.perfSumAmt;
    }
    // This word is emphasised on every page, whether or not the line contains it.
    texts.headerLine.keywords << QStringLiteral("무실적");
    if (withMoreButton) texts.moreLabel = QStringLiteral("전체보기");
    // A performance without stages counts its top stage as 0, so perfBinNo 0 then shows as fully
    // met.
    const qint64 lastBinNo = perf.stages.empty() ? 0 : perf.stages.back()->binNo;
    // For example, perfBinNo 1 with stages up to 3 gives "실적 1/3 달성".
    texts.footerButton = perf.perfBinNo == lastBinNo
                             ? QStringLiteral("실적 100% 달성")
                             : QStringLiteral("실적 ") + QString::number(perf.perfBinNo) + "/" +
                                   QString::number(lastBinNo) + QStringLiteral(" 달성");
    // The footer shows the card's approval total, not this performance's own spending.
    texts.footerTitle = QStringLiteral("사용 ") + card.getFormattedApprovalMoneyAmount() + kWon;
    texts.footerSubtitle = QStringLiteral("실적 ") + perf.perfSumAmt;
    return texts;
}

TimelineBoxTexts benefitPage(const MyCardModel& card, std::size_t index) {
    const auto monthly = card.getMonthlyBenefitModel();
    if (!monthly || index >= monthly->benefits.size())
        throw std::out_of_range("no benefit group at position " + std::to_string(index));
    const MyCardBenefitModel& group = *monthly->benefits[index];
    TimelineBoxTexts texts;
    texts.headerTitle = group.benfLmtDescSimple;
    // The group's own stage, as its detail list says: the month's highest may
    // belong to another benefit.
    const QString stage = QString::number(group.maxPerfBinIndex) + QStringLiteral("구간 혜택");
    texts.headerLine.text = QStringLiteral("실적 ") + stage + QStringLiteral(" 적용 중입니다.");
    texts.headerLine.keywords << stage;
    // The more-button label follows the group's first detail; a group without details is labelled
    // as summed.
    const bool perApproval =
        !group.details.empty() && group.details.front()->isBenefitBasedOnEachApproval();
    texts.moreLabel =
        perApproval ? QStringLiteral("혜택 건별 보기") : QStringLiteral("합산 내역 보기");
    texts.footerButton = group.getFormattedRewardProgressRate();
    texts.footerTitle = group.getFormattedBenefit();
    texts.footerSubtitle =
        QStringLiteral("사용금액 ") + card.getFormattedApprovalMoneyAmount() + kWon;
    return texts;
}

}  // namespace quendra::timeline_texts
