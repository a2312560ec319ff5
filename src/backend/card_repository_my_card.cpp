/*
 * Forwards the repository's two my-card calls unchanged to the APIManager it was built with, so a
 * scripted subclass can replace both.
 */
#include "backend/api_manager.h"
#include "backend/card_repository.h"
#include "mycard/my_card_model.h"

namespace quendra {

QFuture<QList<std::shared_ptr<MyCardModel>>> CardRepository::loadMyCard() {
    return api_.getMyCardList();
}

QFuture<std::shared_ptr<MyCardModel>> CardRepository::getMyCardDetail(
    std::shared_ptr<MyCardModel> card) {
    return api_.getMyCardDetail(std::move(card));
}

}  // namespace quendra
