/*
 * Fetches the catalogue as a chain of page requests owned by one FetchRun. fetchAll creates the
 * run, takes its promise's future and starts a search with no keyword; each page's continuation
 * reports progress and then finishes, fails or asks for the next page. The continuations capture
 * the run's shared_ptr, so the run with its search context and repository lives until the last
 * continuation has run.
 */
#include "catalogue_fetcher.h"

#include <QPromise>
#include <QSet>
#include <memory>

#include "api_manager.h"
#include "card_repository.h"
#include "search_context_manager.h"

namespace quendra {
namespace {

// One fetch: its own search context and repository, alive until the last page.
struct FetchRun : std::enable_shared_from_this<FetchRun> {
    // context is declared before repository, so it is built first and can be handed to the
    // repository's constructor.
    FetchRun(APIManager& api, CatalogueFetcher::Progress progress)
        : repository(api, context), progress(std::move(progress)) {
        // The promise is started before any continuation can add a result or an exception.
        promise.start();
    }

    SearchContextManager context;
    CardRepository repository;
    // The next page is asked on the thread that started the run. The run may
    // end inside a continuation delivered to it: deleted later, not there.
    std::unique_ptr<QObject, void (*)(QObject*)> receiver{new QObject,
                                                          [](QObject* o) { o->deleteLater(); }};
    CatalogueFetcher::Progress progress;
    QPromise<QList<CardModel>> promise;
    int pages = 0;

    // Both continuations run on receiver's thread; a std::exception from the page, or one thrown
    // while handling it, fails the whole run.
    void follow(QFuture<QList<CardModel>> page) {
        auto self = shared_from_this();
        page.then(receiver.get(),
                  [self](const QList<CardModel>& cards) { self->pageArrived(cards); })
            .onFailed(receiver.get(),
                      [self](const std::exception& error) { self->fail(error.what()); });
    }

    void pageArrived(const QList<CardModel>& cards) {
        ++pages;
        // The count comes from the latest search result and is 0 before one exists.
        const qint64 total = context.lastSearchResult ? context.lastSearchResult->qdCardIdCount : 0;
        if (progress) progress(int(cards.size()), total, pages);
        if (!context.hasNextPage()) {
            finish(cards);
        } else if (pages >= CatalogueFetcher::kMaxPages) {
            fail("the catalogue's pages do not end");
        } else {
            follow(repository.loadNextPage());
        }
    }

    // Keeps the first card for each qdCardId from the list delivered with the last page, in that
    // list's order.
    void finish(const QList<CardModel>& cards) {
        QList<CardModel> unique;
        QSet<QString> seen;
        for (const CardModel& card : cards) {
            if (!seen.contains(card.qdCardId)) {
                seen.insert(card.qdCardId);
                unique << card;
            }
        }
        promise.addResult(unique);
        promise.finish();
    }

    void fail(const std::string& message) {
        promise.setException(std::make_exception_ptr(ApiError(message)));
        promise.finish();
    }
};

}  // namespace

QFuture<QList<CardModel>> CatalogueFetcher::fetchAll(Progress progress) {
    auto run = std::make_shared<FetchRun>(api_, std::move(progress));
    QFuture<QList<CardModel>> future = run->promise.future();
    run->context.keyword.clear();
    run->follow(run->repository.search(run->context.getSearchContextModel(false)));
    return future;
}

}  // namespace quendra
