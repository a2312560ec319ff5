/*
 * Builds the one line shown under a card from its selected month's stage, benefit and performance
 * models. of() tries three cases in order: a shortfall to the next benefit stage, then the first
 * benefit group whose cap is used up, then the praise. The shortfall's wording depends on whether
 * lastDay() finds the month still running on the given day. capName() trims a cap's description so
 * that the sentence says "한도" only once.
 */
#include "card_status_line.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "my_card_model.h"
#include "my_card_performance_model.h"
#include "year_month.h"

namespace quendra {

namespace {

const QString kPraise = QStringLiteral("혜택에 맞게 잘 사용하고 있어요.");

// What is missing to the next stage, in won; none in the last stage or
// without stages.
std::optional<qint64> missingToNextStage(const MyCardModel& card) {
    const auto stages = card.getBenefitStages();
    if (stages.empty() || card.inLastPerformanceStage()) return std::nullopt;
    const qint64 stageNo = card.getPerformanceStageNo();
    const qint64 last = qint64(stages.size()) - 1;
    // Stages numbered from 1 sit at position n - 1; numbered from 0, at n.
    const qint64 next = stages.front()->binNo != 0 ? stageNo : std::min(stageNo + 1, last);
    if (next < 0 || next > last) return std::nullopt;
    const qint64 missing =
        stages[size_t(next)]->startAmount - card.getAdmittedPerformanceMoneyAmount();
    // A card already at or past the next stage's start has nothing missing, so the cap line or the
    // praise is used instead.
    if (missing <= 0) return std::nullopt;
    return missing;
}

}  // namespace

QString CardStatusLine::capName(const QString& limitDescription) {
    static const QRegularExpression bracket(QStringLiteral(R"(\s*\([^)]*\)\s*$)"));
    static const QRegularExpression capWord(QStringLiteral(R"(\s*(통합\s*)?한도$)"));
    QString name = limitDescription.trimmed();
    // The bracket is removed first because the cap word is matched only at the very end: "생활 영역 할인
    // 통합한도 (월)" loses "(월)", then "통합한도". Only one trailing bracket group is removed.
    name.remove(bracket);
    name.remove(capWord);
    return name.trimmed();
}

QDate CardStatusLine::lastDay(const MyCardPerformanceModel& performance, const QString& yearMonth) {
    const QDate first(yearMonth.left(4).toInt(), yearMonth.mid(4, 2).toInt(), 1);
    // A key that is not a readable "yyyyMM" gives a null date, which of() treats as a month that
    // is not running.
    if (!first.isValid()) return {};
    const QDate last = first.addMonths(1).addDays(-1);
    // A performance without a stated period holds today as both ends.
    const bool stated = performance.startDate < performance.endDate;
    // A stated end that falls outside the month is ignored, and the calendar end is used.
    return stated && performance.endDate >= first && performance.endDate <= last
               ? performance.endDate
               : last;
}

CardStatusLine CardStatusLine::of(const MyCardModel& card, QDate today) {
    // The default value: Kind::None with empty text.
    if (!card.isDetailInfoLoaded || card.isDetailInfoFailed || !card.hasValidData()) return {};
    const auto performance = card.getMonthlyPerformanceModel();
    const auto key = card.getSelectedYearMonthKey();
    const bool thisMonth = key && *key == YearMonth::of(today).key();
    // Only the current month gets an end date, taken from the first performance. For other months,
    // or when there are no performances, end stays null and running is false, so the shortfall is
    // phrased in the past tense.
    const QDate end = thisMonth && !performance->performances.empty()
                          ? lastDay(*performance->performances.front(), *key)
                          : QDate();
    const bool running = end.isValid() && today <= end;

    if (const auto missing = missingToNextStage(card)) {
        const QString amount = card.currencyFormat.format(*missing);
        if (running) {
            // Both today and the end day are counted: from the 28th to the 30th gives 3.
            const qint64 days = std::max<qint64>(today.daysTo(end) + 1, 1);
            return {Kind::BehindStage,
                    QStringLiteral("다음 구간까지 %1원 · %2일 남음").arg(amount).arg(days)};
        }
        return {Kind::BehindStage, QStringLiteral("다음 구간까지 %1원 부족했어요").arg(amount)};
    }
    // Reached only when there is no shortfall. The first group whose used amount has reached a
    // positive limit names the line; groups without a limit are skipped.
    for (const MyCardBenefitPtr& group : card.getMonthlyBenefitModel()->benefits) {
        if (!group->hasLimit || group->benfLmtAmtInt <= 0 ||
            group->usedBenfLmtAmtInt < group->benfLmtAmtInt)
            continue;
        // Past months are named by the card's month field followed by "월".
        const QString when =
            thisMonth ? QStringLiteral("이번 달") : QStringLiteral("%1월").arg(card.month);
        const QString name = capName(group->benfLmtDescSimple);
        return {Kind::CapUsedUp, name.isEmpty()
                                     ? QStringLiteral("%1 한도를 다 썼어요").arg(when)
                                     : QStringLiteral("%1 %2 한도를 다 썼어요").arg(when, name)};
    }
    return {Kind::Praise, kPraise};
}

}  // namespace quendra
