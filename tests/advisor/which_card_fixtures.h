// The user's cards of the which-card tests: September 2026 so far, with
// terms simple enough to price by hand.
#pragma once

#include <QDateTime>

#include "advisor/advisor_test_support.h"
#include "which_card.h"

namespace quendra::testing::which_card {

inline MyCardApprovalPtr paid(const char* merchant, qint64 amount, int day = 10,
                              const char* exclusion = "") {
    auto approval =
        std::make_shared<MyCardApprovalModel>(QDateTime(QDate(2026, 9, day), QTime(12, 0)));
    approval->merchantName = QString::fromUtf8(merchant);
    approval->approvedAmt = amount;
    approval->perfExclusionReason = QString::fromUtf8(exclusion);
    approval->perfIncludedAmt = approval->perfExclusionReason.isEmpty() ? amount : 0;
    return approval;
}

// One of the user's cards in September 2026 with these approvals so far.
inline HeldCardMonth held(const QString& name, const CardModel& catalogue,
                          std::vector<MyCardApprovalPtr> approvals,
                          std::vector<qint64> stages = {}) {
    HeldCardMonth card;
    card.cardId = name;
    card.cardName = name;
    card.terms = CardTermsReader::read(catalogue);
    card.yearMonth = QStringLiteral("202609");
    card.approvals = std::move(approvals);
    for (const auto& approval : card.approvals) card.countedSpending += approval->perfIncludedAmt;
    for (size_t i = 0; i < stages.size(); ++i) {
        card.stageStarts.push_back(stages[i]);
        card.stageNumbers.push_back(qint64(i));
    }
    return card;
}

// 카페 10% up to 5,000 a month; 2,000 of it paid on 20,000 already.
inline HeldCardMonth cafeCard() {
    return held("카페카드",
                catalogueCard("카페카드", "없음", "1만원",
                              {{"커피/간식", "카페 10% 할인", "카페",
                                "커피전문점 10% 청구할인, 월 최대 5천원"}}),
                {paid("스타벅스 강남점", 20'000)});
}

// 카페 20% up to 2,000 a month, used up on 10,000.
inline HeldCardMonth cappedCard() {
    return held("한도카드",
                catalogueCard("한도카드", "없음", "1만원",
                              {{"커피/간식", "카페 20% 할인", "카페",
                                "커피전문점 20% 청구할인, 월 최대 2천원"}}),
                {paid("이디야 역삼점", 10'000)});
}

// Points everywhere, 1% from 30만 won of 실적, 2% from 50만 (a point is a won);
// 480,000 counted so far.
inline HeldCardMonth stageCard() {
    return held("구간카드",
                catalogueCard("구간카드", "30만원", "1만원",
                              {{"포인트", "구간별 최대 2% 적립", "국내가맹점",
                                "전월실적 30만원 이상 1%, 50만원 이상 2% 적립"}}),
                {paid("이마트 성수점", 480'000)}, {0, 300'000, 500'000});
}

// 카페 10% up to 5,000 a month, and 1% points on every payment on top of it.
inline HeldCardMonth stackingCard() {
    return held("중복카드",
                catalogueCard("중복카드", "없음", "1만원",
                              {{"커피/간식", "카페 10% 할인", "카페",
                                "커피전문점 10% 청구할인, 월 최대 5천원"},
                               {"포인트", "전가맹점 1% 적립", "국내가맹점",
                                "국내 전가맹점 1% 중복 적립 (적립 한도 없음)"}}),
                {});
}

// A convenience-store card whose 편의점 spending could move to the stage card.
inline HeldCardMonth storeCard(const char* rate) {
    const std::string summary = std::string("편의점 ") + rate + "% 할인";
    return held("편의점카드",
                catalogueCard("편의점카드", "없음", "1만원",
                              {{"마트/편의점", summary, "편의점",
                                std::string("편의점 ") + rate + "% 청구할인 (할인 한도 없음)"}}),
                {paid("GS25 역삼점", 15'000, 3), paid("GS25 역삼점", 10'000, 12)});
}

}  // namespace quendra::testing::which_card
