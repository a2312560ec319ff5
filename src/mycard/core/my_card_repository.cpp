#include "my_card_repository.h"

#include "api_manager.h"
#include "logger_utils.h"
#include "my_card_model.h"

namespace quendra {

MyCardRepository::MyCardRepository() : MyCardRepository(APIManager::shared()) {}

MyCardRepository::MyCardRepository(APIManager& api) : api_(api) {}

QFuture<QList<std::shared_ptr<MyCardModel>>> MyCardRepository::loadMyCard() {
    using Result = QList<std::shared_ptr<MyCardModel>>;
    try {
        const Json response = api_.getMyCardList();
        Result cards;
        for (const Json& element : response["result"]) {
            auto card = MyCardModel::fromJson(element);
            LoggerUtils::shared().d(QStringLiteral("my card: %1 %2 (%3)")
                                        .arg(card->card.qdCardId, card->cardName, card->cardNum));
            cards.append(std::move(card));
        }
        return QtFuture::makeReadyFuture(cards);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<Result>(std::current_exception());
    }
}

QFuture<std::shared_ptr<MyCardModel>> MyCardRepository::getMyCardDetail(
    std::shared_ptr<MyCardModel> card) {
    using Result = std::shared_ptr<MyCardModel>;
    if (!card) {
        return QtFuture::makeExceptionalFuture<Result>(
            std::make_exception_ptr(std::invalid_argument("getMyCardDetail needs a card")));
    }
    return api_.getMyCardDetail(card->card.qdCardId, [card](const Json& document) {
        card->updateDetailInfo(document);
        return card;
    });
}

}  // namespace quendra
