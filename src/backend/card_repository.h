// The one way in which the state controllers reach the back-end. Created once
// by the application root and shared by the controllers.
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <memory>

#include "catalog/card_model.h"

namespace quendra {

class APIManager;
class SearchContextManager;
class SearchContextModel;
class MyCardModel;

class CardRepository {
public:
    // Uses APIManager::shared() and SearchContextManager::instance().
    CardRepository();
    CardRepository(APIManager& api, SearchContextManager& searchContext);
    virtual ~CardRepository() = default;

    // A new search: the page becomes the last result and the collected cards.
    QFuture<QList<CardModel>> search(SearchContextModel& context);
    // The first page of the current keyword and options.
    QFuture<QList<CardModel>> loadAll();
    // The next page; completes with every card collected so far.
    QFuture<QList<CardModel>> loadNextPage();
    // Fails when the back-end returns no card for the id.
    QFuture<CardModel> getCardDetailById(const QString& id);

    // The user's cards (APIManager::getMyCardList); virtual so controllers can be
    // tested against a scripted repository.
    virtual QFuture<QList<std::shared_ptr<MyCardModel>>> loadMyCard();
    // Reads the card's monthly data into it; completes with the same card.
    virtual QFuture<std::shared_ptr<MyCardModel>> getMyCardDetail(
        std::shared_ptr<MyCardModel> card);

protected:
    APIManager& api_;
    SearchContextManager& searchContext_;
    // Counts the searches started. The answer of a search that a newer one
    // replaced, and a next page asked for before it, do not write the search
    // context, so the next page always continues the newest search.
    std::shared_ptr<quint64> searchGeneration_ = std::make_shared<quint64>(0);
    // Counts the next-page requests; only the newest one's page is appended.
    std::shared_ptr<quint64> nextPageGeneration_ = std::make_shared<quint64>(0);
};

}  // namespace quendra
