// The catalogue tab's controller: keyword, option and retry searches, next
// pages and the scroll and search-field flags, all carried by one page model.
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <exception>
#include <memory>

#include "bloc.h"
#include "card_model.h"
#include "search_option.h"

namespace quendra {

class CardRepository;

// The one mutable model the controller puts into every state.
class CatalogPageModel {
public:
    QList<CardModel> cards;
    QString keyword;
    bool isSearchOptionVisible = false;
    bool isGoToTopVisible = false;
    bool isScrollOnTop = true;
    bool isLoading = false;
    bool hasError = false;
    // Why the last search or page failed; empty while none has.
    QString errorReason;
    // A next page is on its way; the screen asks for no other meanwhile.
    bool isLoadingNextPage = false;
    // What the screen shows of the search context, copied before every state.
    QList<SearchOption> selectedOptions;
    bool hasNextPage = false;
    qint64 totalCount = 0;

    const CardModel& getByPosition(int index) const { return cards.at(index); }
};

// --- Events --------------------------------------------------------------------

class CatalogEvent : public BlocEvent {};

class CatalogEventInit : public CatalogEvent {};

class CatalogEventSearchKeywordChanged : public CatalogEvent {
public:
    explicit CatalogEventSearchKeywordChanged(QString text) : text(std::move(text)) {}
    const QString text;
};

class CatalogEventRetrySearch : public CatalogEvent {};

class CatalogEventSearchOptionChanged : public CatalogEvent {
public:
    explicit CatalogEventSearchOptionChanged(SearchOption option) : option(std::move(option)) {}
    // Identifies the catalogue's option by category and label.
    const SearchOption option;
};

class CatalogEventLoadNextPage : public CatalogEvent {};
class CatalogEventShowSearchOption : public CatalogEvent {};
class CatalogEventHideSearchOption : public CatalogEvent {};
class CatalogEventShowGoToTop : public CatalogEvent {};
class CatalogEventHideGoToTop : public CatalogEvent {};

class CatalogEventScrollOnTop : public CatalogEvent {
public:
    explicit CatalogEventScrollOnTop(bool isOnTop) : isOnTop(isOnTop) {}
    const bool isOnTop;
};

// --- States --------------------------------------------------------------------

// States have no value equality: every one is delivered.
class CatalogState : public BlocState {
public:
    enum class Kind {
        Loading,
        Searching,
        Loaded,
        Error,
        LoadingNextPage,
        NextPageLoaded,
        SearchOptionAppeared,
        SearchOptionDisappeared,
        GoToTopAppeared,
        GoToTopDisappeared,
        ScrollPositionChanged,
    };

    CatalogState(Kind kind, std::shared_ptr<CatalogPageModel> pageModel)
        : kind_(kind), pageModel_(std::move(pageModel)) {}

    Kind kind() const { return kind_; }
    CatalogPageModel& pageModel() const { return *pageModel_; }
    const std::shared_ptr<CatalogPageModel>& sharedPageModel() const { return pageModel_; }
    QString toString() const override;
    // The class name of the kind, as "CatalogStateLoaded".
    static QString kindName(Kind kind);

private:
    Kind kind_;
    std::shared_ptr<CatalogPageModel> pageModel_;
};

template <CatalogState::Kind K>
class CatalogStateOf : public CatalogState {
public:
    explicit CatalogStateOf(std::shared_ptr<CatalogPageModel> pageModel)
        : CatalogState(K, std::move(pageModel)) {}
};

using CatalogStateLoading = CatalogStateOf<CatalogState::Kind::Loading>;
using CatalogStateSearching = CatalogStateOf<CatalogState::Kind::Searching>;
using CatalogStateLoaded = CatalogStateOf<CatalogState::Kind::Loaded>;
using CatalogStateError = CatalogStateOf<CatalogState::Kind::Error>;
using CatalogStateLoadingNextPage = CatalogStateOf<CatalogState::Kind::LoadingNextPage>;
using CatalogStateNextPageLoaded = CatalogStateOf<CatalogState::Kind::NextPageLoaded>;
using CatalogStateSearchOptionAppeared = CatalogStateOf<CatalogState::Kind::SearchOptionAppeared>;
using CatalogStateSearchOptionDisappeared =
    CatalogStateOf<CatalogState::Kind::SearchOptionDisappeared>;
using CatalogStateGoToTopAppeared = CatalogStateOf<CatalogState::Kind::GoToTopAppeared>;
using CatalogStateGoToTopDisappeared = CatalogStateOf<CatalogState::Kind::GoToTopDisappeared>;
using CatalogStateScrollPositionChanged = CatalogStateOf<CatalogState::Kind::ScrollPositionChanged>;

// --- Controller ----------------------------------------------------------------

class CatalogBloc : public Bloc<CatalogEvent, CatalogState> {
    Q_OBJECT
public:
    explicit CatalogBloc(std::shared_ptr<CardRepository> repository, QObject* parent = nullptr);

    CatalogPageModel& pageModel() { return *pageModel_; }

private:
    void _onStarted(const std::shared_ptr<const CatalogEventInit>& event,
                    const EmitterPtr& emitter);
    void _onSearchKeywordChanged(
        const std::shared_ptr<const CatalogEventSearchKeywordChanged>& event,
        const EmitterPtr& emitter);
    void _onRetrySearch(const std::shared_ptr<const CatalogEventRetrySearch>& event,
                        const EmitterPtr& emitter);
    void _onSearchOptionChanged(const std::shared_ptr<const CatalogEventSearchOptionChanged>& event,
                                const EmitterPtr& emitter);
    void _onLoadNextPage(const std::shared_ptr<const CatalogEventLoadNextPage>& event,
                         const EmitterPtr& emitter);
    void _onShowSearchOption(const std::shared_ptr<const CatalogEventShowSearchOption>& event,
                             const EmitterPtr& emitter);
    void _onHideSearchOption(const std::shared_ptr<const CatalogEventHideSearchOption>& event,
                             const EmitterPtr& emitter);
    void _onShowGoToTop(const std::shared_ptr<const CatalogEventShowGoToTop>& event,
                        const EmitterPtr& emitter);
    void _onScrollOnTop(const std::shared_ptr<const CatalogEventScrollOnTop>& event,
                        const EmitterPtr& emitter);
    void _onHideGoToTop(const std::shared_ptr<const CatalogEventHideGoToTop>& event,
                        const EmitterPtr& emitter);

    // Searches with the current keyword and options and shows the answer
    // unless the handler was replaced or a newer search started meanwhile.
    void runSearch(const EmitterPtr& emitter);
    // Shows the cards of a first page (the start or a new search) unless a newer search replaced
    // it.
    void showSearch(QFuture<QList<CardModel>> cards, const EmitterPtr& emitter);
    // Keeps why a search or a page failed, and logs it.
    void noteFailure(const char* what, const std::exception& error);

    template <CatalogState::Kind K>
    void emitKind(const EmitterPtr& emitter) {
        copySearchContext();
        (*emitter)(std::make_shared<const CatalogStateOf<K>>(pageModel_));
    }
    // The selection, next-page flag and total of the repository's context.
    void copySearchContext();

    std::shared_ptr<CardRepository> repository_;
    std::shared_ptr<CatalogPageModel> pageModel_;
    // Counts the searches started; only the newest one's answer is shown.
    quint64 searchGeneration_ = 0;
};

}  // namespace quendra
