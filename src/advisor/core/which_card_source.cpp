/*
 * Gathers the which-card data in one asynchronous pass. It reads the card list first, then starts
 * each card's document read and catalogue lookup. A shared Loading record holds the results for
 * each card and a countdown. Each finished read calls finishOne, and the call that empties the
 * countdown builds WhichCardData in list order and finishes the promise. A card whose document
 * fails is named in unreadCards and otherwise left out, while a failed catalogue lookup only
 * leaves its terms empty. Only a failed card list fails the future.
 */
#include "which_card_source.h"

#include <QCoreApplication>
#include <QPromise>

#include "card_repository.h"
#include "my_card_repository.h"

namespace quendra {
namespace {

// Shared by every continuation. pending counts the reads still outstanding plus one for the
// launching loop.
struct Loading {
    QPromise<WhichCardData> promise;
    QList<MyCardPtr> cards;
    std::vector<std::optional<CardModel>> catalogue;  // per card
    std::vector<bool> read;                           // per card: its document was read
    qsizetype pending = 0;
};

}  // namespace

WhichCardSource::WhichCardSource(std::shared_ptr<MyCardRepository> myCards,
                                 std::shared_ptr<CardRepository> catalogue)
    : myCards_(std::move(myCards)), catalogue_(std::move(catalogue)) {}

// Takes the first months keys of yearMonthKeys, or every key when there are fewer, and joins each
// month's countedApprovals; keys without an entry or with a null entry are skipped.
std::vector<MyCardApprovalPtr> WhichCardSource::historyOf(const MyCardModel& card, int months) {
    std::vector<MyCardApprovalPtr> history;
    for (const QString& key : card.yearMonthKeys.mid(0, months)) {
        const auto found = card.monthlyPerformances.find(key);
        if (found == card.monthlyPerformances.end() || !found->second) continue;
        history.insert(history.end(), found->second->countedApprovals.begin(),
                       found->second->countedApprovals.end());
    }
    return history;
}

QFuture<WhichCardData> WhichCardSource::load() {
    auto loading = std::make_shared<Loading>();
    loading->promise.start();
    QObject* context = QCoreApplication::instance();
    const auto finishOne = [loading] {
        // Decrements first, so only the call that brings pending to zero assembles the result.
        if (--loading->pending > 0) return;
        WhichCardData data;
        for (qsizetype i = 0; i < loading->cards.size(); ++i) {
            const MyCardModel& card = *loading->cards[i];
            // cards and heldCards receive the same read cards in the same order, so their indexes
            // match.
            if (!loading->read[size_t(i)]) {
                data.unreadCards << card.cardName;
                continue;
            }
            data.cards.push_back(HeldCardMonth::fromDocument(card, loading->catalogue[size_t(i)]));
            data.heldCards.push_back(loading->cards[i]);
            const auto history = historyOf(card);
            data.history.insert(data.history.end(), history.begin(), history.end());
        }
        loading->promise.addResult(std::move(data));
        loading->promise.finish();
    };
    myCards_->loadMyCard()
        .then(context,
              [this, context, loading, finishOne](const QList<MyCardPtr>& cards) {
                  loading->cards = cards;
                  loading->catalogue.resize(size_t(cards.size()));
                  loading->read.resize(size_t(cards.size()), false);
                  // A document and a catalogue card for each.
                  loading->pending = 2 * cards.size() + 1;
                  for (qsizetype i = 0; i < cards.size(); ++i) {
                      const MyCardPtr& card = cards[i];
                      myCards_->readDetailInfo(card, context)
                          .then(context, [loading, i, finishOne](const QString& failure) {
                              // An empty failure text means the document was read.
                              loading->read[size_t(i)] = failure.isEmpty();
                              finishOne();
                          });
                      // Looks up the catalogue card by qdCardId, falling back to cardId when that
                      // is empty.
                      const QString id =
                          card->card.qdCardId.isEmpty() ? card->cardId : card->card.qdCardId;
                      catalogue_->getCardDetailById(id)
                          .then(context,
                                [loading, i](const CardModel& listed) {
                                    loading->catalogue[size_t(i)] = listed;
                                })
                          .onFailed(context, [] {})
                          .then(context, finishOne);
                  }
                  finishOne();
              })
        .onFailed(context, [loading](const std::exception& error) {
            // Rethrown as a runtime_error carrying only the original message.
            loading->promise.setException(
                std::make_exception_ptr(std::runtime_error(error.what())));
            loading->promise.finish();
        });
    return loading->promise.future();
}

}  // namespace quendra
