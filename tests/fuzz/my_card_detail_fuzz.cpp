// libFuzzer target for the my-card readers: the detail document (lenient
// members, strict members, month selection) and a list element, followed by
// every getter and timeline of every month that was read. Any exception is a
// clean rejection; crashes and sanitizer reports are the faults looked for.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "my_card_model.h"
#include "timeline_helper.h"

using namespace quendra;

namespace {

void exerciseMonth(MyCardModel& card) {
    (void)card.hasValidData();
    (void)card.getFormattedAdmittedPerformanceMoneyAmount();
    (void)card.getFormattedApprovalMoneyAmount();
    (void)card.getFormattedMoneyLeftToMeetNextStage();
    if (const auto performances = card.getMonthlyPerformanceModel()) {
        for (std::size_t i = 0; i < performances->performances.size(); ++i) {
            (void)TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(card, i);
            (void)TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(card, i);
        }
    }
    if (const auto benefits = card.getMonthlyBenefitModel()) {
        (void)benefits->formattedTotalBenefit();
        for (std::size_t i = 0; i < benefits->benefits.size(); ++i) {
            (void)TimelineHelper::buildBenefitTimelineNodeViewModels(card, i);
            auto& group = *benefits->benefits[i];
            (void)group.getFormattedLimit();
            (void)group.getFormattedRewardProgressRate();
            for (const auto& box : TimelineHelper::buildBenefitDetailTimelineBoxList(group))
                (void)box.nodes.size();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SharedJson json;
    try {
        json = SharedJson::parse(reinterpret_cast<const char*>(data),
                                 reinterpret_cast<const char*>(data) + size);
    } catch (const JsonReadError&) {
        return 0;
    }

    auto card = MyCardModel::convenient(QStringLiteral("fuzz"));
    try {
        card->updateDetailInfo(json);
    } catch (const std::exception&) {
        // Rejected documents still leave what was read; the getters must cope.
    }
    QStringList keys;
    for (const auto& [key, performance] : card->monthlyPerformances) keys << key;
    for (const auto& [key, benefit] : card->monthlyBenefits) keys << key;
    for (const QString& key : keys) {
        try {
            const auto [year, month] = MyCardModel::getYearMonthFromYYYYMMKey(key);
            card->year = QString::number(year);
            card->month = QString::number(month);
            exerciseMonth(*card);
        } catch (const std::exception&) {
        }
    }

    try {
        (void)MyCardModel::fromJson(json);
    } catch (const std::exception&) {
    }
    try {
        (void)MyCardMonthlyBenefitModel::fromJson(json);
    } catch (const std::exception&) {
    }
    return 0;
}
