/*
 * Drives the catalogue screen: each event handler changes the one shared page model and emits a
 * state of its kind through emitKind, which first copies the search context's selection, next-page
 * flag and total into the model. Searches and next pages run on repository futures whose
 * continuations return early once the bloc is gone, the emitter is done or a newer search has
 * started. searchGeneration_ is bumped only in showSearch, so a next page keeps the generation it
 * started under and is dropped once any later search begins.
 */
#include "catalog_bloc.h"

#include "card_repository.h"
#include "catalog_log.h"
#include "search_context_manager.h"

namespace quendra {

using Kind = CatalogState::Kind;

// One text per Kind, spelled like the state alias names; the empty return after the switch is
// reached only by a value outside the enum.
QString CatalogState::kindName(Kind kind) {
    switch (kind) {
        case Kind::Loading:
            return QStringLiteral("CatalogStateLoading");
        case Kind::Searching:
            return QStringLiteral("CatalogStateSearching");
        case Kind::Loaded:
            return QStringLiteral("CatalogStateLoaded");
        case Kind::Error:
            return QStringLiteral("CatalogStateError");
        case Kind::LoadingNextPage:
            return QStringLiteral("CatalogStateLoadingNextPage");
        case Kind::NextPageLoaded:
            return QStringLiteral("CatalogStateNextPageLoaded");
        case Kind::SearchOptionAppeared:
            return QStringLiteral("CatalogStateSearchOptionAppeared");
        case Kind::SearchOptionDisappeared:
            return QStringLiteral("CatalogStateSearchOptionDisappeared");
        case Kind::GoToTopAppeared:
            return QStringLiteral("CatalogStateGoToTopAppeared");
        case Kind::GoToTopDisappeared:
            return QStringLiteral("CatalogStateGoToTopDisappeared");
        case Kind::ScrollPositionChanged:
            return QStringLiteral("CatalogStateScrollPositionChanged");
    }
    return {};
}

// The kind's name goes to instanceText as Latin-1 bytes, so the text follows the kind rather than
// the C++ type; the temporary byte array lives until the end of the full expression.
QString CatalogState::toString() const {
    return instanceText(kindName(kind_).toLatin1().constData());
}

// The keyword, retry, option and next-page events are registered Restartable, so a newer event of
// the kind leaves the older handler's emitter done; the panel, go-to-top and scroll events keep
// the default scheduling.
CatalogBloc::CatalogBloc(std::shared_ptr<CardRepository> repository, QObject* parent)
    // The initial state carries a model of its own, not the controller's.
    : Bloc(QStringLiteral("CatalogBloc"),
           std::make_shared<const CatalogStateLoading>(std::make_shared<CatalogPageModel>()),
           parent),
      repository_(std::move(repository)),
      pageModel_(std::make_shared<CatalogPageModel>()) {
    using S = EventScheduling;
    on<CatalogEventInit>([this](const auto& e, const auto& em) { _onStarted(e, em); });
    on<CatalogEventSearchKeywordChanged>(
        [this](const auto& e, const auto& em) { _onSearchKeywordChanged(e, em); }, S::Restartable);
    on<CatalogEventRetrySearch>([this](const auto& e, const auto& em) { _onRetrySearch(e, em); },
                                S::Restartable);
    on<CatalogEventSearchOptionChanged>(
        [this](const auto& e, const auto& em) { _onSearchOptionChanged(e, em); }, S::Restartable);
    on<CatalogEventLoadNextPage>([this](const auto& e, const auto& em) { _onLoadNextPage(e, em); },
                                 S::Restartable);
    on<CatalogEventShowSearchOption>(
        [this](const auto& e, const auto& em) { _onShowSearchOption(e, em); });
    on<CatalogEventHideSearchOption>(
        [this](const auto& e, const auto& em) { _onHideSearchOption(e, em); });
    on<CatalogEventShowGoToTop>([this](const auto& e, const auto& em) { _onShowGoToTop(e, em); });
    on<CatalogEventScrollOnTop>([this](const auto& e, const auto& em) { _onScrollOnTop(e, em); });
    on<CatalogEventHideGoToTop>([this](const auto& e, const auto& em) { _onHideGoToTop(e, em); });
}

// All three progress flags are reset before the Loading state, so a restart shows no leftover
// error or page spinner; the first page then goes through showSearch like any other search.
void CatalogBloc::_onStarted(const std::shared_ptr<const CatalogEventInit>&,
                             const EmitterPtr& emitter) {
    pageModel_->isLoading = true;
    pageModel_->hasError = false;
    pageModel_->isLoadingNextPage = false;
    emitKind<Kind::Loading>(emitter);
    showSearch(repository_->loadAll(), emitter);
}

// Runs before every emitted state. With no last result the total is 0, and hasNextPage reports
// false for the same case.
void CatalogBloc::copySearchContext() {
    const SearchContextManager& context = repository_->searchContext();
    pageModel_->selectedOptions = context.selectedSearchOptions();
    pageModel_->hasNextPage = context.hasNextPage();
    pageModel_->totalCount = context.lastSearchResult ? context.lastSearchResult->qdCardIdCount : 0;
}

// getSearchContextModel(false) copies the manager's keyword into the shared model and clears
// shouldLoadNext, so the request is always for a first page.
void CatalogBloc::runSearch(const EmitterPtr& emitter) {
    showSearch(repository_->search(repository_->searchContext().getSearchContextModel(false)),
               emitter);
}

void CatalogBloc::showSearch(QFuture<QList<CardModel>> cards, const EmitterPtr& emitter) {
    // Bumping first makes every earlier search and every next page started before it fail the
    // generation check. E.g. a keyword search at 3, then an option change at 4: when the answer of
    // 3 arrives it returns early.
    const quint64 generation = ++searchGeneration_;
    // A page of the earlier search still on its way will not be shown.
    pageModel_->isLoadingNextPage = false;
    // The QPointer turns null if the bloc is destroyed before the future finishes; each
    // continuation checks it before touching any member.
    QPointer<CatalogBloc> self(this);
    cards
        .then(this,
              [self, emitter, generation](const QList<CardModel>& cards) {
                  // Replaced by a newer event of the kind, or by any newer search.
                  if (!self || emitter->isDone() || generation != self->searchGeneration_) return;
                  // The page replaces the shown list outright, since a search starts the
                  // collection afresh.
                  self->pageModel_->cards = cards;
                  self->pageModel_->isLoading = false;
                  self->pageModel_->hasError = false;
                  self->pageModel_->errorReason.clear();
                  self->emitKind<Kind::Loaded>(emitter);
              })
        .onFailed(this, [self, emitter, generation](const std::exception& error) {
            if (!self || emitter->isDone() || generation != self->searchGeneration_) return;
            self->noteFailure("search", error);
            // Set like any failed search, so the error panel and its retry
            // outlive the scroll and panel states that follow.
            self->pageModel_->isLoading = false;
            self->pageModel_->hasError = true;
            self->emitKind<Kind::Error>(emitter);
        });
}

// errorReason is overwritten by the exception's message read as UTF-8, and the log line reads like
// "search failed: message" under the catalogue category.
void CatalogBloc::noteFailure(const char* what, const std::exception& error) {
    // The back-end's messages name the request, never the key or the token.
    pageModel_->errorReason = QString::fromUtf8(error.what());
    qCWarning(lcCatalog).noquote() << what << "failed:" << pageModel_->errorReason;
}

void CatalogBloc::_onSearchKeywordChanged(
    const std::shared_ptr<const CatalogEventSearchKeywordChanged>& event,
    const EmitterPtr& emitter) {
    // Stored in the shared search context, which the next request copies, and in the page model
    // for the screen.
    repository_->searchContext().keyword = event->text;
    pageModel_->keyword = event->text;
    pageModel_->isLoading = true;
    emitKind<Kind::Searching>(emitter);
    runSearch(emitter);
}

void CatalogBloc::_onRetrySearch(const std::shared_ptr<const CatalogEventRetrySearch>&,
                                 const EmitterPtr& emitter) {
    // Keyword and options are unchanged; hasError and errorReason stay as they were until the
    // answer arrives, so the Searching state still carries them.
    pageModel_->isLoading = true;
    emitKind<Kind::Searching>(emitter);
    runSearch(emitter);
}

void CatalogBloc::_onSearchOptionChanged(
    const std::shared_ptr<const CatalogEventSearchOptionChanged>& event,
    const EmitterPtr& emitter) {
    // Toggled first, so the very next state shows the new selection.
    repository_->searchContext().updateSearchOption(event->option);
    pageModel_->isLoading = true;
    emitKind<Kind::Searching>(emitter);
    runSearch(emitter);
}

void CatalogBloc::_onLoadNextPage(const std::shared_ptr<const CatalogEventLoadNextPage>&,
                                  const EmitterPtr& emitter) {
    pageModel_->isLoadingNextPage = true;
    emitKind<Kind::LoadingNextPage>(emitter);
    // Read, not bumped: only a newer search drops this answer, while a newer next-page event is
    // handled by this emitter being done.
    const quint64 generation = searchGeneration_;
    QPointer<CatalogBloc> self(this);
    repository_->loadNextPage()
        .then(this,
              [self, emitter, generation](const QList<CardModel>& cards) {
                  // A page of a search that a newer search replaced is not shown.
                  if (!self || emitter->isDone() || generation != self->searchGeneration_) return;
                  // The repository completes with every card collected so far, so the list is
                  // replaced rather than appended to.
                  self->pageModel_->cards = cards;
                  self->pageModel_->hasError = false;
                  self->pageModel_->errorReason.clear();
                  self->pageModel_->isLoadingNextPage = false;
                  self->emitKind<Kind::NextPageLoaded>(emitter);
              })
        .onFailed(this, [self, emitter, generation](const std::exception& error) {
            if (!self || emitter->isDone() || generation != self->searchGeneration_) return;
            self->noteFailure("next page", error);
            // A failed page sets hasError but leaves isLoading and the shown cards unchanged.
            self->pageModel_->hasError = true;
            self->pageModel_->isLoadingNextPage = false;
            self->emitKind<Kind::Error>(emitter);
        });
}

void CatalogBloc::_onShowSearchOption(const std::shared_ptr<const CatalogEventShowSearchOption>&,
                                      const EmitterPtr& emitter) {
    // Emitted even when the panel is already shown, unlike the go-to-top and scroll handlers.
    pageModel_->isSearchOptionVisible = true;
    emitKind<Kind::SearchOptionAppeared>(emitter);
}

void CatalogBloc::_onHideSearchOption(const std::shared_ptr<const CatalogEventHideSearchOption>&,
                                      const EmitterPtr& emitter) {
    pageModel_->isSearchOptionVisible = false;
    emitKind<Kind::SearchOptionDisappeared>(emitter);
}

void CatalogBloc::_onShowGoToTop(const std::shared_ptr<const CatalogEventShowGoToTop>&,
                                 const EmitterPtr& emitter) {
    // Repeated show events while the button is visible emit nothing; the hide handler below
    // mirrors this.
    if (pageModel_->isGoToTopVisible) return;
    pageModel_->isGoToTopVisible = true;
    emitKind<Kind::GoToTopAppeared>(emitter);
}

void CatalogBloc::_onScrollOnTop(const std::shared_ptr<const CatalogEventScrollOnTop>& event,
                                 const EmitterPtr& emitter) {
    // Only a change emits: on-top reports true, true, false, starting from true, give a single
    // state.
    if (event->isOnTop == pageModel_->isScrollOnTop) return;
    pageModel_->isScrollOnTop = event->isOnTop;
    emitKind<Kind::ScrollPositionChanged>(emitter);
}

void CatalogBloc::_onHideGoToTop(const std::shared_ptr<const CatalogEventHideGoToTop>&,
                                 const EmitterPtr& emitter) {
    if (!pageModel_->isGoToTopVisible) return;
    pageModel_->isGoToTopVisible = false;
    emitKind<Kind::GoToTopDisappeared>(emitter);
}

}  // namespace quendra
