/*
 * Reads the user's cards and each card's monthly detail through APIManager and returns them as
 * QFutures. loadMyCard builds the whole list at once and returns a future that is already
 * finished. getMyCardDetail lets the API call decide when it completes and fills the given card in
 * place. readDetailInfo wraps getMyCardDetail and keeps the card's loading, loaded and failed
 * flags in step with it.
 */
#include "my_card_repository.h"

#include "api_manager.h"
#include "failure_text.h"
#include "my_card_model.h"
#include "mycard_log.h"

namespace quendra {

MyCardRepository::MyCardRepository(APIManager& api) : api_(api) {}

QFuture<QList<std::shared_ptr<MyCardModel>>> MyCardRepository::loadMyCard() {
    using Result = QList<std::shared_ptr<MyCardModel>>;
    // Any throw from the request or from parsing one card fails the whole list; no partial list is
    // returned.
    try {
        const SharedJson response = api_.getMyCardList();
        Result cards;
        for (const JsonElement element : jsonread::array(response, "result")) {
            auto card = MyCardModel::fromJson(response.at(element));
            qCDebug(lcMyCard).noquote()
                << (QStringLiteral("my card: %1 %2 (%3)")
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
    // A null card fails the future instead of throwing, so callers handle it like any other
    // failure.
    if (!card) {
        return QtFuture::makeExceptionalFuture<Result>(
            std::make_exception_ptr(std::invalid_argument("getMyCardDetail needs a card")));
    }
    return api_.getMyCardDetail(card->card.qdCardId, [card](const SharedJson& document) {
        card->updateDetailInfo(document);
        return card;
    });
}

QFuture<QString> MyCardRepository::readDetailInfo(const std::shared_ptr<MyCardModel>& card,
                                                  QObject* context) {
    // The card must not be null here: it is dereferenced before getMyCardDetail's own null check.
    card->isLoadingDetailInfo = true;
    return getMyCardDetail(card)
        .then(context,
              [card](const std::shared_ptr<MyCardModel>&) {
                  card->isLoadingDetailInfo = false;
                  card->isDetailInfoLoaded = true;
                  return QString();
              })
        .onFailed(context, [card] {
            // Whatever the reader stored before it failed is never shown.
            card->isLoadingDetailInfo = false;
            card->isDetailInfoLoaded = false;
            card->isDetailInfoFailed = true;
            return currentFailureText();
        });
}

}  // namespace quendra
