/*
 * Fetches card lists and single cards through the API manager and records search results in the
 * shared search context. A full search replaces the collected cards and a next page appends to
 * them. Generation counters, held by shared pointer and compared inside the continuations, keep a
 * result out of the context once a newer request has started. Card detail asks for one id and
 * returns the first card of the answer.
 */
#include "card_repository.h"

#include "api_manager.h"
#include "card_detail_reader.h"
#include "search_context_manager.h"
#include "search_result_model.h"

namespace quendra {
namespace {

SearchResultModel readSearchResult(const SharedJson& response) {
    return SearchResultModel::fromJson(response);
}

}  // namespace

CardRepository::CardRepository(APIManager& api, SearchContextManager& searchContext)
    : api_(api), searchContext_(searchContext) {}

QFuture<QList<CardModel>> CardRepository::search(SearchContextModel& context) {
    SearchContextManager* manager = &searchContext_;
    // Bumping the search generation also makes any pending next page stale, because loadNextPage
    // compares its result against this counter.
    const quint64 generation = ++*searchGeneration_;
    return api_.getSearchResult(context.toJson(), context.getCacheKey(), readSearchResult)
        .then(&context_,
              [manager, latest = searchGeneration_, generation](SearchResultModel result) {
                  // A stale search still hands its own cards to the caller but leaves the context
                  // untouched.
                  if (*latest != generation) return result.cards;
                  manager->collectedCards = result.cards;
                  manager->lastSearchResult = std::move(result);
                  return manager->collectedCards;
              });
}

QFuture<QList<CardModel>> CardRepository::loadAll() {
    return search(searchContext_.getSearchContextModel(false));
}

QFuture<QList<CardModel>> CardRepository::loadNextPage() {
    SearchContextManager* manager = &searchContext_;
    // Read without incrementing: a page belongs to the current search and must not make that
    // search stale.
    const quint64 generation = *searchGeneration_;
    const quint64 page = ++*nextPageGeneration_;
    SearchContextModel& context = searchContext_.getSearchContextModel(true);
    return api_.getNextPage(context.toJson(), context.getCacheKey(), readSearchResult)
        .then(&context_, [manager, latest = searchGeneration_, generation,
                          latestPage = nextPageGeneration_, page](SearchResultModel result) {
            // Overtaken by a newer search or a newer request for the page.
            if (*latest != generation || *latestPage != page) return result.cards;
            manager->collectedCards.append(result.cards);
            manager->lastSearchResult = std::move(result);
            return manager->collectedCards;
        });
}

QFuture<CardModel> CardRepository::getCardDetailById(const QString& id) {
    return api_.getCardDetailList({id}, readCardDetailResponse).then([id](QList<CardModel> cards) {
        // An empty answer becomes an ApiError naming the id, which fails the returned future.
        if (cards.isEmpty()) {
            throw ApiError(QStringLiteral("no card with id %1 in the back-end's answer")
                               .arg(id)
                               .toStdString());
        }
        return cards.first();
    });
}

}  // namespace quendra
