/*
 * Serves own cards from the local store in place of the base repository whenever the store has
 * cards and samples are not asked for. The card list is built at once and returned as a ready
 * future. A card's detail reads all its approvals, then asks the catalogue for the card's terms
 * and fills the months through OwnCardMonths: priced when the terms arrive, unpriced when they
 * fail or cannot be asked for.
 */
#include "own_card_repository.h"

#include "card_repository.h"
#include "my_card_model.h"
#include "own_card_months.h"
#include "own_card_store.h"
#include "owncard_log.h"

namespace quendra {

OwnCardRepository::OwnCardRepository(APIManager& api, std::function<OwnCardStore*()> store,
                                     std::function<bool()> showSamples,
                                     std::shared_ptr<CardRepository> catalogue, Pricing pricing)
    : MyCardRepository(api),
      store_(std::move(store)),
      showSamples_(std::move(showSamples)),
      catalogue_(std::move(catalogue)),
      pricing_(std::move(pricing)) {}

QString OwnCardRepository::displayName(const QString& name, const QString& nickname) {
    // A nickname of only spaces counts as none, so the card's own name is shown.
    return nickname.trimmed().isEmpty() ? name : nickname;
}

bool OwnCardRepository::showsOwnCards() const {
    // The sample switch wins over stored cards; a missing store getter or store also falls back to
    // the base repository.
    if (showSamples_ && showSamples_()) return false;
    OwnCardStore* store = store_ ? store_() : nullptr;
    return store && !store->cards().isEmpty();
}

QFuture<QList<std::shared_ptr<MyCardModel>>> OwnCardRepository::loadMyCard() {
    using Result = QList<std::shared_ptr<MyCardModel>>;
    if (!showsOwnCards()) return MyCardRepository::loadMyCard();
    try {
        Result cards;
        // showsOwnCards has just found a store with cards.
        for (const OwnCard& own : store_()->cards()) {
            auto card = std::make_shared<MyCardModel>();
            card->ownCardId = own.id;
            card->cardId = QStringLiteral("own-") + QString::number(own.id);
            card->cardName = displayName(own.name, own.nickname);
            // Only the last four digits are kept; with none stored the number stays empty.
            card->cardNum = own.lastFour.isEmpty()
                                ? QString()
                                : QStringLiteral("****-****-****-") + own.lastFour;
            card->card.qdCardId = own.catalogCardId;
            card->card.qdCardName = own.name;
            cards.append(std::move(card));
        }
        return QtFuture::makeReadyFuture(cards);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<Result>(std::current_exception());
    }
}

QFuture<std::shared_ptr<MyCardModel>> OwnCardRepository::getMyCardDetail(
    std::shared_ptr<MyCardModel> card) {
    using Result = std::shared_ptr<MyCardModel>;
    if (!card || !card->isOwnCard()) return MyCardRepository::getMyCardDetail(std::move(card));
    OwnCardStore* store = store_ ? store_() : nullptr;
    if (!store) {
        return QtFuture::makeExceptionalFuture<Result>(std::make_exception_ptr(
            OwnCardStoreError(QStringLiteral("내 카드 저장소를 열 수 없어요."))));
    }
    QList<OwnApproval> approvals;
    try {
        // Every approval: the store compares day texts, so the bounds keep four-digit years.
        approvals = store->approvals(card->ownCardId, QDate(1000, 1, 1), QDate(9998, 12, 31));
    } catch (...) {
        return QtFuture::makeExceptionalFuture<Result>(std::current_exception());
    }
    // Captures the card pointer and a copy of the approvals, so the continuations below fill the
    // same card after this call returns.
    const auto fill = [card, approvals](const std::optional<OwnCardPricing>& pricing) {
        OwnCardMonths::fill(*card, approvals, pricing);
        return card;
    };
    // With no catalogue or no catalogue id, the months are filled now, unpriced.
    if (!catalogue_ || card->card.qdCardId.isEmpty())
        return QtFuture::makeReadyFuture(fill(std::nullopt));
    // The catalogue card states the terms; without it (offline, say) the
    // months still show their spending.
    const Pricing pricing = pricing_;
    return catalogue_->getCardDetailById(card->card.qdCardId)
        .then(&context_,
              [card, fill, pricing](const CardModel& catalogueCard) {
                  // The catalogue card replaces the stored one, so the screens show its terms.
                  card->card = catalogueCard;
                  OwnCardPricing with{catalogueCard, {}, {}};
                  // Each provider is optional; without a classifier, fill still lays out stages
                  // from the tiers but prices no benefits.
                  if (pricing.classOf) with.classOf = pricing.classOf();
                  if (pricing.conversions) with.conversions = pricing.conversions();
                  return fill(with);
              })
        .onFailed(&context_, [fill](const std::exception& error) {
            qCDebug(lcOwnCard).noquote() << (QStringLiteral("own card terms unavailable: ") +
                                             QString::fromUtf8(error.what()));
            // A std::exception from the catalogue is logged, and the detail still resolves with
            // unpriced months.
            return fill(std::nullopt);
        });
}

}  // namespace quendra
