// The way in which the catalogue controllers reach the back-end: it turns the
// back-end's JSON into catalogue models and records pages in the search
// context it was given. Created once by the application root.
#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "card_model.h"

namespace quendra {

class APIManager;
class SearchContextManager;
class SearchContextModel;

class CardRepository {
public:
    CardRepository(APIManager& api, SearchContextManager& searchContext);
    virtual ~CardRepository() = default;
    CardRepository(const CardRepository&) = delete;
    CardRepository& operator=(const CardRepository&) = delete;

    // A new search: the page becomes the last result and the collected cards.
    QFuture<QList<CardModel>> search(SearchContextModel& context);
    // The first page of the current keyword and options.
    QFuture<QList<CardModel>> loadAll();
    // The next page; completes with every card collected so far.
    QFuture<QList<CardModel>> loadNextPage();
    // Fails when the back-end returns no card for the id.
    QFuture<CardModel> getCardDetailById(const QString& id);

    // The search context this repository reads and records pages in.
    SearchContextManager& searchContext() const { return searchContext_; }

protected:
    APIManager& api_;
    SearchContextManager& searchContext_;
    // The window thread's object that answers are recorded on: the search
    // context is the window's, and a recording outlives no repository.
    QObject context_;
    // Counts the searches started. The answer of a search that a newer one
    // replaced, and a next page asked for before it, do not write the search
    // context, so the next page always continues the newest search.
    std::shared_ptr<quint64> searchGeneration_ = std::make_shared<quint64>(0);
    // Counts the next-page requests; only the newest one's page is appended.
    std::shared_ptr<quint64> nextPageGeneration_ = std::make_shared<quint64>(0);
};

}  // namespace quendra
