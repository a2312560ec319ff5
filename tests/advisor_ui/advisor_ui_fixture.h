// What the advisor screen tests share: the app in miniature, a sample
// back-end, the expenses controller fed by hand, and the profile source.
#pragma once

#include <QTcpServer>

#include "advisor/advisor_test_support.h"
#include "api_manager.h"
#include "card_repository.h"
#include "merchant_category.h"
#include "search_context_manager.h"
#include "spending_bloc.h"
#include "spending_profile_source.h"
#include "support/app_environment.h"
#include "support/sample_backend_process.h"
#include "support/scripted_my_card_repository.h"

namespace quendra::testing {

class AdvisorScreenFixture : public ::testing::Test {
protected:
    AdvisorScreenFixture()
        : myCards(std::make_shared<ScriptedMyCardRepository>()),
          spendingBloc(myCards, std::make_shared<MerchantCategoryTable>()),
          spending(spendingBloc) {}

    // The user's one card: three months of coffee, fuel and shopping.
    static MyCardPtr spendingCard() {
        return userCard(
            {{"202607",
              {{"1", "스타벅스 강남R점", 30'000}, {"2", "GS칼텍스 삼성로주유소", 80'000}}},
             {"202608", {{"3", "쿠팡", 120'000}, {"4", "스타벅스 역삼점", 12'000}}},
             {"202609", {{"5", "GS칼텍스 삼성로주유소", 70'000}}}});
    }

    // Answers the expenses controller's requests: one card with spending, or none.
    void answerSpending(bool withCard) {
        if (!QTest::qWaitFor([&] { return !myCards->lists.empty(); }, 5000))
            FAIL() << "the card list was never asked for";
        if (!withCard) {
            myCards->answerList(0, {});
            return;
        }
        myCards->answerList(0, {spendingCard()});
        if (!QTest::qWaitFor([&] { return !myCards->details.empty(); }, 5000))
            FAIL() << "the card's document was never asked for";
        myCards->answerDetail(0);
    }

    AppEnvironment env;
    std::shared_ptr<ScriptedMyCardRepository> myCards;
    SpendingBloc spendingBloc;
    SpendingProfileSource spending;
};

inline int unusedLocalPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

}  // namespace quendra::testing
