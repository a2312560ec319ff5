// Fetches the whole card catalogue (no keyword, no option) page by page
// through the ordinary signed search and its cache. Its own search context,
// so the catalogue tab's search is left alone. A failed page fails the whole
// fetch: a part of the catalogue is never handed on as all of it.
#pragma once

#include <QFuture>
#include <QList>
#include <functional>

#include "card_model.h"

namespace quendra {

class APIManager;

class CatalogueFetcher {
public:
    // A runaway pagination (the back-end always saying there is more) ends here.
    static constexpr int kMaxPages = 200;

    // After each page: cards so far, the catalogue's count of cards, pages so far.
    using Progress = std::function<void(int cards, qint64 total, int pages)>;

    explicit CatalogueFetcher(APIManager& api) : api_(api) {}

    // Every card once (the first listing of an id wins), in the back-end's order.
    QFuture<QList<CardModel>> fetchAll(Progress progress);

private:
    APIManager& api_;
};

}  // namespace quendra
