// A my-card repository whose answers the test gives by hand.
#pragma once

#include <QPromise>
#include <memory>
#include <utility>
#include <vector>

#include "api_manager.h"
#include "box_store.h"
#include "cache_manager.h"
#include "deployment_settings.h"
#include "my_card_model.h"
#include "my_card_repository.h"

namespace quendra::testing {

// A back-end the scripted repository never asks: every answer is scripted.
struct UnaskedBackEnd {
    BoxStore store;
    CacheManager cache{store};
    APIManager api{DeploymentSettings::current(), cache};
};

class ScriptedMyCardRepository : private UnaskedBackEnd, public MyCardRepository {
public:
    ScriptedMyCardRepository() : MyCardRepository(UnaskedBackEnd::api) {}

    QFuture<QList<MyCardPtr>> loadMyCard() override {
        lists.push_back(std::make_shared<QPromise<QList<MyCardPtr>>>());
        lists.back()->start();
        return lists.back()->future();
    }
    QFuture<MyCardPtr> getMyCardDetail(MyCardPtr card) override {
        details.push_back({card, std::make_shared<QPromise<MyCardPtr>>()});
        details.back().second->start();
        return details.back().second->future();
    }

    void answerList(std::size_t i, const QList<MyCardPtr>& cards) {
        lists.at(i)->addResult(cards);
        lists.at(i)->finish();
    }
    void failList(std::size_t i) {
        lists.at(i)->setException(std::make_exception_ptr(ApiError("offline")));
        lists.at(i)->finish();
    }
    // Completes request i with its card as it is.
    void answerDetail(std::size_t i) {
        details.at(i).second->addResult(details.at(i).first);
        details.at(i).second->finish();
    }
    // Reads `document` into the card first, as the real repository does.
    void answerDetail(std::size_t i, const SharedJson& document) {
        details.at(i).first->updateDetailInfo(document);
        answerDetail(i);
    }
    void failDetail(std::size_t i) {
        details.at(i).second->setException(std::make_exception_ptr(ApiError("timeout")));
        details.at(i).second->finish();
    }

    std::vector<std::shared_ptr<QPromise<QList<MyCardPtr>>>> lists;
    std::vector<std::pair<MyCardPtr, std::shared_ptr<QPromise<MyCardPtr>>>> details;
};

}  // namespace quendra::testing
