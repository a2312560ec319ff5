/*
 * Builds the catalogue tab as a page: the search bar on top, CatalogListView below, an optional
 * bottom bar, and a floating go-to-top button placed by hand. User actions become events on bloc_,
 * such as keyword and option changes, next-page loads and scroll positions. Each state the bloc
 * emits comes back through onState to rebuild the bar, the options, the results and the button.
 * Keyword edits pass through debouncer_ and tag taps through a timer, each guarded by a QPointer
 * in case the page is gone when they run. Row taps open the card's detail route, and the row menu
 * runs the actions added with addRowAction.
 */
#include "catalog_page.h"

#include <QMenu>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "app_utils.h"
#include "catalog_icons.h"
#include "catalog_list_view.h"
#include "catalog_screens_log.h"
#include "catalog_style.h"
#include "focus_ring.h"
#include "icons.h"
#include "navigator.h"
#include "pixmap_label.h"
#include "route_manager.h"
#include "search_option_panel.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {
namespace cs = catalog_style;
using Kind = CatalogState::Kind;

namespace {

// States after which the results area and the footer are left as they were.
bool keepsResults(Kind kind) {
    // onState skips rebuildResults after these states, so a scroll or panel change leaves the rows
    // and the footer as they were.
    return kind == Kind::GoToTopAppeared || kind == Kind::GoToTopDisappeared ||
           kind == Kind::SearchOptionAppeared || kind == Kind::SearchOptionDisappeared;
}

// Identifies a tag in pendingTagRemovals_: the category as a number, then '|', then the label, for
// example "2|Red".
QString tagKey(const SearchOption& option) {
    return QString::number(int(option.category)) + QLatin1Char('|') + option.label;
}

// Whether the option is among the selected ones of a state.
bool isSelected(const SearchOption& option, const CatalogPageModel& model) {
    // Options are compared by category and label, not as objects.
    for (const SearchOption& selected : model.selectedOptions) {
        if (selected.category == option.category && selected.label == option.label) return true;
    }
    return false;
}

}  // namespace

// --- CatalogPage -------------------------------------------------------------------

CatalogPage::CatalogPage(CatalogBloc& bloc, const ScreenServices& services, QWidget* parent)
    : QWidget(parent), bloc_(bloc), services_(services) {
    setObjectName(QStringLiteral("CatalogPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    searchBar_ = new CatalogSearchBar(this);
    column->addWidget(searchBar_);
    list_ = new CatalogListView(services_, this);
    column->addWidget(list_, 1);
    goToTop_ = new GoToTopButton(this);
    // The button is outside the layout; placeGoToTop puts it near the page's bottom-right corner.
    goToTop_->hide();

    connect(searchBar_, &CatalogSearchBar::textEdited, this, &CatalogPage::onTextEdited);
    connect(searchBar_, &CatalogSearchBar::clearPressed, this, &CatalogPage::onClearPressed);
    connect(searchBar_, &CatalogSearchBar::downPressed, list_, &CatalogListView::enterFromAbove);
    // Leaving the list upward returns to the search field only while the field is shown.
    connect(list_, &CatalogListView::leftAbove, this, [this] {
        if (searchBar_->isFieldShown()) searchBar_->field()->setFocus(Qt::BacktabFocusReason);
    });
    connect(searchBar_, &CatalogSearchBar::searchPressed, this,
            [this] { bloc_.add<CatalogEventShowSearchOption>(); });
    connect(list_, &CatalogListView::scrolled, this, &CatalogPage::onScrolled);
    connect(list_, &CatalogListView::reachedEnd, this, &CatalogPage::loadNextPage);
    connect(list_, &CatalogListView::rowActivated, this, &CatalogPage::onRowTapped);
    connect(list_, &CatalogListView::menuRequested, this,
            [this](int index, const QPoint& globalPos) { showRowMenu(index, globalPos); });
    connect(list_, &CatalogListView::retryPressed, this,
            [this] { bloc_.add<CatalogEventRetrySearch>(); });
    connect(list_, &CatalogListView::topLinkPressed, this, [this] {
        list_->animateToTop(timings_.scrollToTopMs);
        qCDebug(lcCatalogScreens).noquote() << "go to top";
    });
    connect(goToTop_, &GoToTopButton::clicked, this,
            [this] { list_->animateToTop(timings_.scrollToTopMs); });
    connect(
        list_->optionPanel(), &SearchOptionPanel::optionPressed, this,
        [this](const SearchOption& option) { bloc_.add<CatalogEventSearchOptionChanged>(option); });
    connect(list_->optionPanel(), &SearchOptionPanel::tagPressed, this, &CatalogPage::onTagPressed);
    connect(list_->optionPanel(), &SearchOptionPanel::showOptionsPressed, this,
            [this] { list_->animateToTop(timings_.optionScrollToTopMs); });
    connect(&bloc_, &BlocBase::stateChanged, this, &CatalogPage::onState);

    rebuildSearchBar();
    // A page made anew (another navigation style) shows the options still selected.
    list_->refreshOptions(bloc_.state()->pageModel().selectedOptions);
    rebuildResults(*bloc_.state());
    updateGoToTop();
    setTabOrder();
}

// The new action joins the tab chain right away.
TapArea* CatalogPage::addTitleAction(const QString& iconName, const QString& accessibleName,
                                     std::function<void()> onPressed) {
    TapArea* action = searchBar_->addAction(iconName, accessibleName, std::move(onPressed));
    setTabOrder();
    return action;
}

void CatalogPage::addRowAction(RowAction action) {
    rowActions_ << std::move(action);
}

void CatalogPage::setBottomBar(QWidget* bar) {
    bottomBar_ = bar;
    layout()->addWidget(bar);
    // The floating button stays above the bar, whether it shows or not.
    bar->installEventFilter(this);
}

// The bar showing, hiding or resizing moves the floating button, and the event still goes on.
bool CatalogPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bottomBar_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                                  event->type() == QEvent::Resize)) {
        placeGoToTop();
    }
    return QWidget::eventFilter(watched, event);
}

QMenu* CatalogPage::showRowMenu(int index, const QPoint& globalPos) {
    const QList<CardModel>& cards = bloc_.state()->pageModel().cards;
    // With no actions, or an index outside the state's cards, no menu opens and nullptr is
    // returned.
    if (rowActions_.isEmpty() || index < 0 || index >= cards.size()) return nullptr;
    auto* menu = new QMenu(this);
    // The menu frees itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A copy, so each action runs on this card even if the state's list changes while the menu is
    // open.
    const CardModel card = cards[index];
    for (const RowAction& action : rowActions_) {
        menu->addAction(action.label, this, [run = action.run, card] { run(card); });
    }
    menu->popup(globalPos);
    return menu;
}

void CatalogPage::setTabOrder() {
    // Reading order: the bar, the options, the tags and their button, the rows,
    // then the floating button.
    QList<QWidget*> chain{searchBar_->searchButton(), searchBar_->field(),
                          searchBar_->clearButton()};
    for (SearchOptionButton* button : list_->optionPanel()->optionButtons()) chain << button;
    chain << list_->optionPanel()->showOptionsButton() << list_ << goToTop_;
    // Title actions come right after the bar's own buttons.
    const QList<TapArea*> actions = searchBar_->actions();
    // Actions are inserted after the three bar widgets. With two actions the chain begins: search
    // button, field, clear button, action 0, action 1.
    for (qsizetype i = 0; i < actions.size(); ++i) chain.insert(3 + i, actions[i]);
    for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

// The request is remembered. If the field is hidden, the bloc is asked to show it, and focus
// follows once a SearchOptionAppeared state has rebuilt the bar or the page is shown.
void CatalogPage::focusSearchField() {
    searchFocusPending_ = true;
    if (!searchBar_->isFieldShown()) bloc_.add<CatalogEventShowSearchOption>();
    applyPendingSearchFocus();
}

void CatalogPage::applyPendingSearchFocus() {
    // Waits while the field is hidden or not visible, for example on a hidden page; the flag
    // clears only when focus is given.
    if (!searchFocusPending_ || !searchBar_->isFieldShown() || !searchBar_->field()->isVisible()) {
        return;
    }
    searchFocusPending_ = false;
    searchBar_->field()->setFocus(Qt::ShortcutFocusReason);
}

void CatalogPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyPendingSearchFocus();
}

// The bar depends on the navigation style preference, and the list on the theme and the picture
// orientation.
void CatalogPage::applyPreferences() {
    rebuildSearchBar();
    list_->refreshLook();
    list_->refreshOptions(bloc_.state()->pageModel().selectedOptions);
}

void CatalogPage::rebuildSearchBar() {
    const CatalogPageModel& model = bloc_.state()->pageModel();
    searchBar_->rebuild(services_.preferences.getUseBottomNavigationBar(),
                        model.isSearchOptionVisible, model.keyword);
}

void CatalogPage::onState() {
    const CatalogState& state = *bloc_.state();
    // The bar is rebuilt only when the options are shown or hidden, while the selected options are
    // refreshed on every state.
    if (state.kind() == Kind::SearchOptionAppeared ||
        state.kind() == Kind::SearchOptionDisappeared) {
        rebuildSearchBar();
        applyPendingSearchFocus();
    }
    list_->refreshOptions(state.pageModel().selectedOptions);
    if (!keepsResults(state.kind())) rebuildResults(state);
    updateGoToTop();
}

void CatalogPage::rebuildResults(const CatalogState& state) {
    const CatalogPageModel& model = state.pageModel();
    const Kind kind = state.kind();
    using Mode = CatalogListView::ResultsMode;
    Mode mode = Mode::List;
    // Any kind of loading wins over an error, and an error wins over having no cards; otherwise
    // the rows show.
    if (kind == Kind::Loading || kind == Kind::Searching || model.isLoading) {
        mode = Mode::Loading;
    } else if (kind == Kind::Error || model.hasError) {
        mode = Mode::Error;
    } else if (model.cards.isEmpty()) {
        mode = Mode::Empty;
    }
    const qint64 count = model.totalCount;
    list_->setHeaderSticky(!model.isScrollOnTop);

    using Footer = CatalogListView::FooterMode;
    Footer footer = Footer::None;
    // An error gets no footer. A further page outside the initial load and search gets the spinner
    // strip. The last page, with more than kMoreCardsThreshold cards, gets the top link; anything
    // else gets none.
    if (kind == Kind::Error) {
        footer = Footer::None;
    } else if (model.hasNextPage && kind != Kind::Loading && kind != Kind::Searching) {
        footer = Footer::Loading;
    } else if (!model.hasNextPage && model.cards.size() > cs::kMoreCardsThreshold) {
        footer = Footer::TopLink;
    }
    // The footer is set first, so setResults lays out with it already in place.
    list_->setFooter(footer);
    list_->setResults(mode, model.cards, count);
}

void CatalogPage::updateGoToTop() {
    // Showing the button needs both the state's flag and an offset past kGoToTopButtonOffset.
    const bool show =
        bloc_.state()->pageModel().isGoToTopVisible && list_->offset() > cs::kGoToTopButtonOffset;
    goToTop_->setVisible(show);
    if (show) {
        placeGoToTop();
        goToTop_->raise();
    }
}

void CatalogPage::placeGoToTop() {
    // Bottom-right with a margin, lifted over a visible bottom bar. A 400x800 page, a 56 bar, a
    // margin of 16 and a size of 48 give (336, 680).
    const int bar = bottomBar_ && bottomBar_->isVisible() ? bottomBar_->height() : 0;
    goToTop_->move(width() - cs::kGoToTopMargin - cs::kGoToTopSize,
                   height() - bar - cs::kGoToTopMargin - cs::kGoToTopSize);
}

void CatalogPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeGoToTop();
}

void CatalogPage::onScrolled(int offset, int minimum, int maximum) {
    // At either end of the range, offset 0 is the top and is only logged, and any other end asks
    // for the next page. A list shorter than the view stays at 0 and asks for nothing here.
    if (offset <= minimum || offset >= maximum) {
        if (offset == 0) {
            qCDebug(lcCatalogScreens).noquote() << "At the top";
        } else {
            loadNextPage();
        }
    }
    // On every scroll the bloc is told whether the list is at its top and whether the go-to-top
    // button should show.
    bloc_.add<CatalogEventScrollOnTop>(offset <= 0);
    if (offset > cs::kGoToTopShowOffset) {
        bloc_.add<CatalogEventShowGoToTop>();
    } else {
        bloc_.add<CatalogEventHideGoToTop>();
    }
    updateGoToTop();
}

void CatalogPage::loadNextPage() {
    // The flag outlives the scroll and panel states emitted while the page is
    // on its way; the state kind alone does not.
    const CatalogState& state = *bloc_.state();
    const Kind kind = state.kind();
    // Asks only when there is a further page and no load of either kind is in progress.
    if (state.pageModel().hasNextPage && kind != Kind::Loading && kind != Kind::LoadingNextPage &&
        !state.pageModel().isLoadingNextPage) {
        bloc_.add<CatalogEventLoadNextPage>();
    }
}

CatalogPage::Timings CatalogPage::defaultTimings() {
    return {cs::kKeywordDebounceMs, cs::kTagDeselectDelayMs, cs::kScrollToTopMs,
            cs::kOptionScrollToTopMs};
}

// The card at that position opens its detail route and is handed to the navigator; without a
// current navigator nothing happens.
void CatalogPage::onRowTapped(int index) {
    const CardModel& card = bloc_.state()->pageModel().getByPosition(index);
    Navigator* navigator = Navigator::current();
    if (!navigator) return;
    navigator->pushNamed(services_.routes.getCardDetailURLString(card.qdCardId), card);
}

void CatalogPage::onTextEdited(const QString& text) {
    QPointer<CatalogPage> self(this);
    // Each edit hands debouncer_ the text under kDebounceKey. The keyword event runs later, and is
    // dropped if the page has gone by then.
    debouncer_.debounce(kDebounceKey, timings_.keywordDebounceMs, [self, text] {
        if (!self) return;
        qCDebug(lcCatalogScreens).noquote() << "debounce";
        self->bloc_.add<CatalogEventSearchKeywordChanged>(text);
    });
}

void CatalogPage::onClearPressed() {
    // A keystroke still waiting would bring the cleared text back.
    debouncer_.cancel(kDebounceKey);
    searchBar_->field()->clear();
    // The empty keyword goes first: the bar rebuilt for the hide event then
    // shows it, instead of bringing the cleared keyword back into the field.
    if (!bloc_.state()->pageModel().keyword.isEmpty()) {
        bloc_.add<CatalogEventSearchKeywordChanged>(QString());
    }
    bloc_.add<CatalogEventHideSearchOption>();
}

void CatalogPage::onTagPressed(const SearchOption& option) {
    // The list scrolls to the top at once; the removal follows after tagDeselectDelayMs.
    list_->animateToTop(timings_.optionScrollToTopMs);
    // A tag only removes its option: a second tap while one is waiting, or a
    // tap on an option that is already off, would select it again.
    const QString key = tagKey(option);
    if (pendingTagRemovals_.contains(key)) return;
    pendingTagRemovals_.insert(key);
    QPointer<CatalogPage> self(this);
    QTimer::singleShot(timings_.tagDeselectDelayMs, this, [self, option, key] {
        if (!self) return;
        self->pendingTagRemovals_.remove(key);
        // Selection is checked again when the timer fires, so an option turned off meanwhile stays
        // off.
        if (isSelected(option, self->bloc_.state()->pageModel()))
            self->bloc_.add<CatalogEventSearchOptionChanged>(option);
    });
}

}  // namespace quendra
