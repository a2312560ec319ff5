// The user's cards as the my-card controllers see them: the cards of the
// local store, in the order added, with months computed from their imported
// approvals; the built-in sample cards while the user has none, or when the
// user asks to see the samples.
#pragma once

#include <functional>
#include <memory>

#include "advisor_conversions.h"
#include "my_card_repository.h"
#include "spending_profile.h"

namespace quendra {

class CardRepository;
class OwnCardStore;

class OwnCardRepository : public MyCardRepository {
public:
    // How an own card's months are priced, asked at each read.
    struct Pricing {
        std::function<MerchantClassFunction()> classOf;
        std::function<AdvisorConversions()> conversions;
    };

    // `store` gives the open store (null when it could not be opened);
    // `showSamples` is read on every load; `catalogue` gives the terms of an
    // own card's catalogue card, through the signed detail request and its
    // cache; without them (offline, say) the months carry spending only.
    OwnCardRepository(APIManager& api, std::function<OwnCardStore*()> store,
                      std::function<bool()> showSamples, std::shared_ptr<CardRepository> catalogue,
                      Pricing pricing = {});

    // Whether the next load lists the store's cards.
    bool showsOwnCards() const;

    QFuture<QList<std::shared_ptr<MyCardModel>>> loadMyCard() override;
    QFuture<std::shared_ptr<MyCardModel>> getMyCardDetail(
        std::shared_ptr<MyCardModel> card) override;

    // The name the lists show: the nickname, else the catalogue name.
    static QString displayName(const QString& name, const QString& nickname);

private:
    std::function<OwnCardStore*()> store_;
    std::function<bool()> showSamples_;
    std::shared_ptr<CardRepository> catalogue_;
    Pricing pricing_;
    // Continuations that ask the pricing services run on this object's thread.
    QObject context_;
};

}  // namespace quendra
