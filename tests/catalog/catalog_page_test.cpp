/*
 * Widget tests of CatalogPage, driven by a real CatalogBloc, CardRepository and APIManager built
 * from a FreshStore and shown in an exposed window. EventLog installs itself as the current
 * BlocObserver for the lifetime of the fixture and counts the catalogue events the page sends, so
 * tests can check what the screen asked for separately from the states the controller sent back.
 * start() builds the parts in a fixed order: api, repository, bloc, state recorder, the Init
 * event, then the page. Tests send clicks, key presses, input-method compositions, scroll offsets
 * and preference changes, then wait for states recorded after a mark. They check list and footer
 * modes, row layout, the delay before a keyword search, tag removal, panel pinning, paging and
 * navigation to the card detail page.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <memory>

#include "api_manager.h"
#include "bloc_registry.h"
#include "card_detail_bloc.h"
#include "card_detail_page.h"
#include "card_repository.h"
#include "catalog_bloc.h"
#include "catalog_list_view.h"
#include "catalog_page.h"
#include "catalog_test_support.h"
#include "navigator.h"
#include "route_manager.h"
#include "search_option_panel.h"
#include "shared_widgets.h"
#include "title_bar.h"

using namespace quendra;
using namespace quendra::catalog_testing;
using Kind = CatalogState::Kind;

namespace {

// Records the catalogue events the screen sends.
class EventLog : public BlocObserver {
public:
    // Saves whatever observer was installed before and puts it back in the destructor, so the log
    // only sees events while the fixture exists.
    EventLog() : previous_(BlocObserver::current()) { BlocObserver::install(this); }
    ~EventLog() override { BlocObserver::install(previous_); }
    // Every event raises all, and each kind of interest is also counted on its own through
    // dynamic_cast; events of other kinds raise only all.
    void onEvent(const BlocBase&, const BlocEvent& event) override {
        ++all;
        if (auto* keyword = dynamic_cast<const CatalogEventSearchKeywordChanged*>(&event)) {
            keywords << keyword->text;
        }
        if (dynamic_cast<const CatalogEventHideSearchOption*>(&event)) ++hides;
        if (dynamic_cast<const CatalogEventLoadNextPage*>(&event)) ++nextPages;
        if (dynamic_cast<const CatalogEventRetrySearch*>(&event)) ++retries;
        if (dynamic_cast<const CatalogEventSearchOptionChanged*>(&event)) ++optionChanges;
    }
    QStringList keywords;
    int all = 0;
    int hides = 0;
    int nextPages = 0;
    int retries = 0;
    int optionChanges = 0;

private:
    BlocObserver* previous_;
};

class CatalogPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend = new SampleBackend(); }
    static void TearDownTestSuite() {
        delete backend;
        backend = nullptr;
    }

    // An empty baseUrl selects the suite's shared backend.
    void start(const QString& baseUrl = {}) {
        api = store.api(baseUrl.isEmpty() ? backend->baseUrl() : baseUrl);
        repository = std::make_shared<CardRepository>(*api, store.search);
        bloc = std::make_unique<CatalogBloc>(repository);
        // The recorder is attached before Init is added, so the very first states are recorded.
        recorder = std::make_unique<StateRecorder<CatalogBloc>>(*bloc);
        bloc->add<CatalogEventInit>();
        // The page is built after Init was added; the first test expects it to still show the
        // Loading mode when start returns.
        page = std::make_unique<CatalogPage>(*bloc, store.screens());
        page->resize(420, 760);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    // The page holds a reference to the controller and the recorder watches it, so both are
    // destroyed before the controller.
    void TearDown() override {
        page.reset();
        recorder.reset();
        bloc.reset();
    }
    bool waitFor(Kind kind, int timeoutMs = 15000) {
        return QTest::qWaitFor([&] { return bloc->state()->kind() == kind; }, timeoutMs);
    }
    // Waits for a state of this kind delivered after the mark.
    bool waitForAfter(size_t mark, Kind kind, int timeoutMs = 15000) {
        return QTest::qWaitFor(
            [&] {
                for (size_t i = mark; i < recorder->states.size(); ++i) {
                    if (recorder->states[i]->kind() == kind) return true;
                }
                return false;
            },
            timeoutMs);
    }
    size_t mark() const { return recorder->states.size(); }
    CatalogListView* list() const { return page->list(); }
    // Returns nullptr when no button carries the label.
    SearchOptionButton* optionButton(const QString& label) const {
        for (auto* button : list()->optionPanel()->optionButtons()) {
            if (button->option().label == label) return button;
        }
        return nullptr;
    }
    void click(QWidget* widget, QPoint at = {}) {
        // A null point means the centre of the widget.
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    }
    // Typed key by key, also where QTest knows no key code (Hangul).
    static void typeText(QWidget* widget, const QString& text) {
        for (const QChar ch : text) {
            // Key code 0 together with the text, so the field inserts the character from the
            // event's text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &release);
        }
    }
    void openField() {
        // Clicks the search icon, then waits for the field to replace the title.
        click(page->searchBar()->searchButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->searchBar()->isFieldShown(); }));
    }

    static SampleBackend* backend;
    FreshStore store;
    EventLog events;
    std::unique_ptr<APIManager> api;
    std::shared_ptr<CardRepository> repository;
    std::unique_ptr<CatalogBloc> bloc;
    std::unique_ptr<StateRecorder<CatalogBloc>> recorder;
    std::unique_ptr<CatalogPage> page;
};
SampleBackend* CatalogPageTest::backend = nullptr;

TEST_F(CatalogPageTest, FirstShowsTheIndicatorThenTheFirstPage) {
    start();
    EXPECT_EQ(list()->resultsMode(), CatalogListView::ResultsMode::Loading);
    ASSERT_TRUE(waitFor(Kind::Loaded));
    EXPECT_EQ(list()->resultsMode(), CatalogListView::ResultsMode::List);
    EXPECT_EQ(list()->cardCount(), 50);
    // The header shows the backend's total count followed by "개의 카드", not the number of loaded
    // rows.
    const qint64 total = store.search.lastSearchResult->qdCardIdCount;
    EXPECT_GT(total, 50);
    EXPECT_EQ(list()->resultHeaderText(), QString::number(total) + QStringLiteral("개의 카드"));
    // A next page exists: the footer shows the small indicator.
    EXPECT_EQ(list()->footerMode(), CatalogListView::FooterMode::Loading);
    // Only the rows in view are painted.
    const auto [first, last] = list()->visibleRows();
    EXPECT_EQ(first, 0);
    // With the window 760 px high, the view starts at row 0 and fewer than 12 rows are in view.
    EXPECT_LT(last, 12);
    // The title style is used until the search icon opens the field.
    EXPECT_FALSE(page->searchBar()->isFieldShown());
    EXPECT_EQ(page->searchBar()->title()->text(), QStringLiteral("카드 검색"));
}

// Name and summary stay inside their row at any width: in a narrow list the
// summary gives up its second line (elided) rather than be cut by the row's edge.
TEST_F(CatalogPageTest, RowTextsFitTheirRowInANarrowList) {
    start();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    int shortened = 0;
    // Checked at 800 px first, then at 360 px, where summaries have to wrap.
    for (const int width : {800, 360}) {
        page->resize(width, 760);
        QApplication::processEvents();
        for (int i = 0; i < list()->cardCount(); ++i) {
            const int textWidth = list()->rowTextWidth(i);
            const HighlightedText summary = list()->fittedRowSummaryText(i);
            // Name height, the gap and the summary height together must fit the row's content
            // height at the current text width.
            EXPECT_LE(list()->rowNameText(i).heightForWidth(textWidth) +
                          catalog_style::kRowTextGap + summary.heightForWidth(textWidth),
                      catalog_style::kRowContentHeight)
                << width << " px, row " << i;
            // A summary allowed fewer lines than kSummaryMaxLines has been shortened and must show
            // elision at that width.
            if (summary.maxLines() < catalog_style::kSummaryMaxLines) {
                ++shortened;
                EXPECT_TRUE(summary.isElided(textWidth)) << width << " px, row " << i;
            }
        }
    }
    // The narrow list has summaries that wrap and were shortened.
    EXPECT_GT(shortened, 0);
}

TEST_F(CatalogPageTest, LettersTypedWithinTheWaitSendOneSearch) {
    start();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    openField();
    QLineEdit* field = page->searchBar()->field();
    EXPECT_TRUE(field->hasFocus());
    // No turn of the event loop between the letters: the 300 ms wait cannot
    // end in between, however slow the machine.
    QTest::keyClicks(field, QStringLiteral("card"));
    EXPECT_TRUE(events.keywords.isEmpty());
    // Right after the letters the timer has not fired yet, so the search is only pending.
    EXPECT_TRUE(page->isKeywordSearchPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isKeywordSearchPending(); }));
    EXPECT_EQ(events.keywords, QStringList({"card"}));

    // With the wait over after each letter, every letter sends its search.
    CatalogPage::Timings quick = CatalogPage::defaultTimings();
    // With a zero wait the timer fires on the next turn of the event loop, so waiting after each
    // letter sends the text so far: a, ab, abc, abcd.
    quick.keywordDebounceMs = 0;
    page->setTimings(quick);
    events.keywords.clear();
    field->clear();
    int sent = 0;
    for (const char* letter : {"a", "b", "c", "d"}) {
        QTest::keyClicks(field, letter);
        ++sent;
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.keywords.size() == sent; })) << letter;
    }
    EXPECT_FALSE(page->isKeywordSearchPending());
    EXPECT_EQ(events.keywords, QStringList({"a", "ab", "abc", "abcd"}));
}

// One input-method update: text committed and text still being composed.
struct Composition {
    // Text the input method commits into the field.
    const char* commit;
    // Text still being composed, shown in the field but not yet committed.
    const char* preedit;
};

struct ComposeCase {
    const char* name;
    const char* typedFirst;  // plain key presses before the input method
    std::vector<Composition> steps;
    bool pauses;  // the event loop runs between steps, each within the wait
    const char* keyword;
};

// Lets gtest print the case by its name in failure messages.
void PrintTo(const ComposeCase& c, std::ostream* out) {
    *out << c.name;
}

class ComposeTest : public CatalogPageTest, public ::testing::WithParamInterface<ComposeCase> {};

TEST_P(ComposeTest, TheSyllableBeingComposedIsPartOfTheKeyword) {
    const ComposeCase& c = GetParam();
    start();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    openField();
    QLineEdit* field = page->searchBar()->field();
    // Pauses shorter than the wait: a wait far longer than any stall, and
    // none after the last step, so that the search it sends comes at once.
    CatalogPage::Timings timings = CatalogPage::defaultTimings();
    // A wait of 600000 ms cannot end during the short event-loop turns between steps.
    if (c.pauses) timings.keywordDebounceMs = 600'000;
    page->setTimings(timings);
    typeText(field, QString::fromUtf8(c.typedFirst));
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Composition& step = c.steps[i];
        // Before the last step the wait drops to 0, so the search it starts is sent on the next
        // loop turn.
        if (c.pauses && i + 1 == c.steps.size()) {
            timings.keywordDebounceMs = 0;
            page->setTimings(timings);
        }
        // The preedit string is the syllable still being composed; the keyword must include it, as
        // "last_syllable_composing" shows with 유 never committed.
        QInputMethodEvent event(QString::fromUtf8(step.preedit), {});
        event.setCommitString(QString::fromUtf8(step.commit));
        QApplication::sendEvent(field, &event);
        if (c.pauses && i + 1 < c.steps.size()) {
            QCoreApplication::processEvents();
            // Between steps the search is still pending and nothing has been sent.
            EXPECT_TRUE(page->isKeywordSearchPending()) << "step " << i;
            EXPECT_TRUE(events.keywords.isEmpty()) << "step " << i;
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isKeywordSearchPending(); }));
    EXPECT_EQ(events.keywords, QStringList({QString::fromUtf8(c.keyword)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeTest,
    ::testing::Values(
        // "주유" typed, the last syllable still composing when the user pauses.
        ComposeCase{"last_syllable_composing",
                    "",
                    {{"", "ㅈ"}, {"", "주"}, {"주", "ㅇ"}, {"", "유"}},
                    false,
                    "주유"},
        ComposeCase{
            "all_committed", "", {{"", "카"}, {"카", "ㅍ"}, {"", "페"}, {"페", ""}}, false, "카페"},
        ComposeCase{"after_plain_letters", "abc", {{"", "ㄱ"}, {"", "가"}}, false, "abc가"},
        // Each composition change restarts the wait.
        ComposeCase{"slow_composition_is_one_search",
                    "",
                    {{"", "ㅈ"}, {"", "주"}, {"주", "ㅇ"}, {"", "유"}},
                    true,
                    "주유"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogPageTest, TheClearButtonSendsAKeywordOnlyWhenOneWasSearched) {
    start();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    openField();
    // With no keyword searched yet, the clear button sends only a hide event and no keyword event.
    click(page->searchBar()->clearButton());
    EXPECT_EQ(events.hides, 1);
    EXPECT_FALSE(page->isKeywordSearchPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->searchBar()->isFieldShown(); }));
    EXPECT_TRUE(events.keywords.isEmpty());

    openField();
    size_t m = mark();
    typeText(page->searchBar()->field(), QStringLiteral("카페"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.keywords.size() == 1; }));
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    m = mark();
    click(page->searchBar()->clearButton());
    // After "카페" was searched, clearing sends an empty keyword, which brings a new Loaded state.
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    EXPECT_EQ(events.hides, 2);
    EXPECT_EQ(events.keywords, QStringList({"카페", ""}));
    EXPECT_TRUE(page->searchBar()->field()->text().isEmpty());
    EXPECT_EQ(bloc->pageModel().keyword, QString());
}

TEST_F(CatalogPageTest, TheClearButtonSitsTwelvePixelsFurtherRightInTheTopTabStyle) {
    start();
    openField();
    CatalogSearchBar* bar = page->searchBar();
    const auto clearRight = [&] {
        TapArea* clear = bar->clearButton();
        return clear->mapTo(bar, QPoint(clear->width(), 0)).x();
    };
    // Layouts settle on the event loop.
    const int bottomStyle = bar->width() - 8;
    EXPECT_TRUE(QTest::qWaitFor([&] { return clearRight() == bottomStyle; }));
    EXPECT_EQ(clearRight(), bottomStyle);

    // Switching to the top-tab style must move the clear button without closing the open field.
    store.preferences().setUseBottomNavigationBar(false);
    page->applyPreferences();
    ASSERT_FALSE(bar->isBottomNavigationStyle());
    ASSERT_TRUE(bar->isFieldShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return clearRight() == bottomStyle + 12; }));
    EXPECT_EQ(clearRight(), bottomStyle + 12);
}

TEST_F(CatalogPageTest, ReachingTheEndLoadsTheNextPageOnce) {
    start();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    // Reaching the bottom sends exactly one LoadNextPage event.
    list()->scrollToOffset(list()->maximumOffset());
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.nextPages == 1; }));
    // Still loading: back up a little and reach the end again.
    if (bloc->state()->kind() == Kind::LoadingNextPage) {
        list()->scrollToOffset(list()->maximumOffset() - 100);
        list()->scrollToOffset(list()->maximumOffset());
    }
    ASSERT_TRUE(waitFor(Kind::NextPageLoaded));
    EXPECT_EQ(events.nextPages, 1);
    EXPECT_EQ(list()->cardCount(), 100);
    // After the page arrived the end is further down; reaching it sends one more.
    list()->scrollToOffset(list()->maximumOffset());
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.nextPages == 2; }));
    // Three pages of 50 cards give 150.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->cardCount() == 150; }, 15000));
}

TEST_F(CatalogPageTest, APanelStateWhileTheNextPageLoadsLetsNoSecondRequestThrough) {
    SampleBackend slow({QStringLiteral("--fault"), QStringLiteral("delay-800")});
    start(slow.baseUrl());
    ASSERT_TRUE(waitFor(Kind::Loaded));
    list()->scrollToOffset(list()->maximumOffset());
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.nextPages == 1; }));
    // States of the panel and the scroll flags come while the page is on its way.
    bloc->add<CatalogEventShowSearchOption>();
    ASSERT_TRUE(waitFor(Kind::SearchOptionAppeared));
    list()->scrollToOffset(list()->maximumOffset() - 100);
    list()->scrollToOffset(list()->maximumOffset());
    EXPECT_EQ(events.nextPages, 1);
    ASSERT_TRUE(waitFor(Kind::NextPageLoaded));
    EXPECT_EQ(list()->cardCount(), 100);
    EXPECT_EQ(events.nextPages, 1);
    // The back-end saw the first page and one next page, nothing more.
    EXPECT_EQ(slow.served(QStringLiteral("/proxy/card/search")).received, 2);
}

TEST_F(CatalogPageTest, TheTopLinkWithMoreThanTenCardsAndNoNextPage) {
    start();
    // A shorter window than the other tests.
    page->resize(420, 520);
    ASSERT_TRUE(waitFor(Kind::Loaded));
    const size_t m = mark();
    click(optionButton(QStringLiteral("국민카드")));
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    // Between 10 and 50 cards, with no next page, gives the top-link footer instead of the loading
    // footer.
    ASSERT_GT(list()->cardCount(), 10);
    ASSERT_LT(list()->cardCount(), 50);
    EXPECT_FALSE(store.search.hasNextPage());
    EXPECT_EQ(list()->footerMode(), CatalogListView::FooterMode::TopLink);

    list()->scrollToOffset(list()->maximumOffset());
    EXPECT_EQ(events.nextPages, 0);
    // The go-to-top button appears past 1500 once the controller set its flag.
    ASSERT_GT(list()->offset(), 1500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->goToTopButton()->isVisible(); }));
    const QRect top = list()->topLinkRect();
    ASSERT_TRUE(list()->viewport()->rect().contains(top.center()));
    click(list()->viewport(), top.center());
    // Clicking the top link animates the list back to offset 0, and the go-to-top button hides
    // once the top is reached.
    EXPECT_TRUE(list()->isAnimating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->offset() == 0 && !list()->isAnimating(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->goToTopButton()->isVisible(); }));
}

TEST_F(CatalogPageTest, AnErrorShowsThePanelAndItsRetryReloads) {
    const int port = unusedPort();
    start(QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(port));
    ASSERT_TRUE(waitFor(Kind::Error));
    EXPECT_EQ(list()->resultsMode(), CatalogListView::ResultsMode::Error);
    EXPECT_EQ(list()->footerMode(), CatalogListView::FooterMode::None);
    // The retry link is found by its object name inside the results widget.
    auto* retry = list()->resultsWidget()->findChild<TapArea*>(QStringLiteral("RetryLink"));
    ASSERT_NE(retry, nullptr);

    SampleBackend revived({}, port);
    const size_t m = mark();
    click(retry);
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    // The first state after the retry is Searching, followed by Loaded.
    EXPECT_EQ(recorder->states[m]->kind(), Kind::Searching);
    EXPECT_EQ(events.retries, 1);
    EXPECT_EQ(list()->resultsMode(), CatalogListView::ResultsMode::List);
    EXPECT_EQ(list()->cardCount(), 50);
}

TEST_F(CatalogPageTest, AnOfflineStartKeepsTheErrorPanelThroughLaterStates) {
    start(QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(unusedPort()));
    ASSERT_TRUE(waitFor(Kind::Error));
    // A scroll and a panel state rebuild or keep the results area: the error stays.
    bloc->add<CatalogEventScrollOnTop>(false);
    ASSERT_TRUE(waitFor(Kind::ScrollPositionChanged));
    bloc->add<CatalogEventShowSearchOption>();
    ASSERT_TRUE(waitFor(Kind::SearchOptionAppeared));
    bloc->add<CatalogEventScrollOnTop>(true);
    ASSERT_TRUE(waitFor(Kind::ScrollPositionChanged));
    EXPECT_EQ(list()->resultsMode(), CatalogListView::ResultsMode::Error);
    EXPECT_NE(list()->resultsWidget()->findChild<TapArea*>(QStringLiteral("RetryLink")), nullptr);
}

TEST_F(CatalogPageTest, OptionsAreSelectedAndDeselectedByButtonsAndTags) {
    start();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    SearchOptionPanel* panel = list()->optionPanel();
    EXPECT_FALSE(list()->isPanelPinned());
    // Nothing selected: scrolling down takes the whole panel away.
    list()->scrollToOffset(600);
    EXPECT_LE(panel->geometry().bottom(), 0);
    EXPECT_FALSE(panel->isBarShown());
    list()->scrollToOffset(0);

    size_t m = mark();
    click(optionButton(QStringLiteral("국민카드")));
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    m = mark();
    click(optionButton(QStringLiteral("~1만원")));
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    EXPECT_TRUE(optionButton(QStringLiteral("국민카드"))->isSelected());
    EXPECT_TRUE(optionButton(QStringLiteral("~1만원"))->isSelected());
    ASSERT_EQ(panel->tags().size(), 2);
    EXPECT_EQ(panel->tags()[1]->text(), QStringLiteral("연회비 ~1만원"));
    // The first tag has no left outer margin and the last has no right one; a single tag has none
    // at all.
    EXPECT_EQ(panel->tags()[0]->outerMargins().left(), 0);
    EXPECT_EQ(panel->tags()[1]->outerMargins().right(), 0);
    EXPECT_TRUE(list()->isPanelPinned());

    // Deselect by the button.
    m = mark();
    click(optionButton(QStringLiteral("~1만원")));
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    ASSERT_EQ(panel->tags().size(), 1);
    EXPECT_EQ(panel->tags()[0]->outerMargins(), QMargins());

    // Collapsed, the pinned bar shows the tag; tapping it goes to the top first,
    // then deselects the option 200 ms later.
    if (list()->maximumOffset() >= 400) {
        list()->scrollToOffset(400);
        EXPECT_TRUE(panel->isBarShown());
        EXPECT_DOUBLE_EQ(panel->barOpacity(), 1.0);
        EXPECT_EQ(panel->geometry().top(), 0);
    }
    // The scroll states are in.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bloc->pageModel().isScrollOnTop == (list()->offset() <= 0); }));
    m = mark();
    click(panel->tags()[0]);
    // First the list travels to the top; the option goes only when the delay is over.
    EXPECT_EQ(store.search.selectedSearchOptions().size(), 1);
    EXPECT_TRUE(page->isTagRemovalPending());
    EXPECT_TRUE(list()->isAnimating());
    ASSERT_TRUE(waitForAfter(m, Kind::Searching));
    EXPECT_FALSE(page->isTagRemovalPending());
    EXPECT_TRUE(store.search.selectedSearchOptions().isEmpty());
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    // The travel to the top and the deselect end about together.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list()->offset() == 0; }));
    EXPECT_FALSE(list()->isPanelPinned());
    EXPECT_FALSE(optionButton(QStringLiteral("국민카드"))->isSelected());
    EXPECT_TRUE(panel->tags().isEmpty());
}

// A theme or navigation-style change draws the selected options as selected,
// and pressing one of them turns it off (not on again).
TEST_F(CatalogPageTest, SelectedOptionsLookSelectedAfterEveryPreferenceChange) {
    start();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    size_t m = mark();
    click(optionButton(QStringLiteral("국민카드")));
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    m = mark();
    click(optionButton(QStringLiteral("~1만원")));
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));

    // Each change is applied and then followed by the same checks.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"theme",
         [&] {
             store.preferences().setThemeId(1);
             page->applyPreferences();
         }},
        {"navigation style: the shell builds its pages anew",
         [&] {
             store.preferences().setUseBottomNavigationBar(
                 !store.preferences().getUseBottomNavigationBar());
             // Replacing the unique_ptr destroys the old page, so the checks below run on a page
             // built anew from the same controller.
             page = std::make_unique<CatalogPage>(*bloc, store.screens());
             page->resize(420, 760);
             page->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
         }},
        {"portrait pictures",
         [&] {
             store.preferences().setUsePortraitCardImage(
                 !store.preferences().getUsePortraitCardImage());
             page->applyPreferences();
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        change.change();
        QApplication::processEvents();
        for (const char* label : {"국민카드", "~1만원"}) {
            SearchOptionButton* button = optionButton(QString::fromUtf8(label));
            ASSERT_TRUE(button) << label;
            EXPECT_TRUE(button->isSelected()) << label;
            // isSelected and isChecked must both be true, so the button both looks selected and
            // toggles off when pressed.
            EXPECT_TRUE(button->isChecked()) << label;
        }
        EXPECT_EQ(list()->optionPanel()->tags().size(), 2);
        EXPECT_TRUE(list()->isPanelPinned());
    }
    // What looks on is on: pressing it turns it off.
    m = mark();
    click(optionButton(QStringLiteral("국민카드")));
    ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    EXPECT_FALSE(optionButton(QStringLiteral("국민카드"))->isSelected());
    // Only "~1만원" remains selected.
    EXPECT_EQ(store.search.selectedSearchOptions().size(), 1);
}

struct TagTapCase {
    const char* name;
    // Whether the option is selected through its button before the taps.
    bool selectedBefore;
    int taps;
    // Expected number of SearchOptionChanged events after the taps.
    int expectedEvents;
};

void PrintTo(const TagTapCase& c, std::ostream* out) {
    *out << c.name;
}

class TagTapTest : public CatalogPageTest, public ::testing::WithParamInterface<TagTapCase> {};

// A tag tap only ever turns its option off.
TEST_P(TagTapTest, ATagTapOnlyRemovesItsOption) {
    const TagTapCase& c = GetParam();
    start();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    const SearchOption option = catalogueOption(QStringLiteral("국민카드"));
    if (c.selectedBefore) {
        const size_t m = mark();
        click(optionButton(option.label));
        ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    }
    events.optionChanges = 0;
    const size_t m = mark();
    // The taps come within the delay: no turn of the event loop between them.
    for (int i = 0; i < c.taps; ++i) emit list()->optionPanel()->tagPressed(option);
    EXPECT_TRUE(page->isTagRemovalPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isTagRemovalPending(); }));
    if (c.expectedEvents > 0) {
        ASSERT_TRUE(waitForAfter(m, Kind::Loaded));
    }
    // A double tap sends one change and a tap on an option already off sends none, so a tag can
    // only remove its option.
    EXPECT_EQ(events.optionChanges, c.expectedEvents);
    EXPECT_TRUE(store.search.selectedSearchOptions().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TagTapTest,
                         ::testing::Values(TagTapCase{"double_tap", true, 2, 1},
                                           TagTapCase{"tap_on_an_option_already_off", false, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogPageTest, ARowOpensTheCardDetailAndBackReturns) {
    BlocRegistry registry;
    // The detail page's controller is built on the same repository, so it reads the cards the
    // catalogue loaded.
    registry.registerFactory<CardDetailBloc>(
        [this] { return std::make_unique<CardDetailBloc>(repository); });
    // The route builder selects the card on the registered controller before building the detail
    // page.
    store.routes.setCardDetailPageBuilder([this, &registry](const QString& cardId) {
        auto& bloc = registry.lookup<CardDetailBloc>();
        bloc.add<CardDetailEventCardSelected>(cardId);
        return new CardDetailPage(bloc, store.screens(), cardId);
    });
    start();
    Navigator navigator;
    navigator.setRouteGenerator(
        [this](const RouteSettings& settings) { return store.routes.getPageRoute(settings); });
    navigator.resize(420, 760);
    // Ownership of the page moves to the navigator, so page is empty and TearDown's reset does
    // nothing to it.
    page->setParent(nullptr);
    navigator.setHome(page.release());
    navigator.show();
    // The global navigator is set so the row click can push the detail route, and it is cleared
    // again before the test ends.
    AppUtils::navigatorState() = &navigator;
    auto* catalog = static_cast<CatalogPage*>(navigator.home());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc->state()->kind() == Kind::Loaded; }, 15000));

    const CatalogListView* rows = catalog->list();
    const QString expectedId = bloc->pageModel().getByPosition(0).qdCardId;
    click(rows->viewport(), rows->rowRect(0).center());
    ASSERT_EQ(navigator.depth(), 2);
    // The detail route's name ends with the id of the card in row 0.
    EXPECT_EQ(navigator.routeNames().last(), "/card/detail/" + expectedId);
    auto* detail = qobject_cast<CardDetailPage*>(navigator.currentWidget());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->cardId(), expectedId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->shownCard().qdCardId == expectedId; }, 15000));

    auto* back = detail->titleBar()->findChild<TapArea*>(QStringLiteral("BackButton"));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    click(back);
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_EQ(navigator.currentWidget(), catalog);

    AppUtils::navigatorState() = nullptr;
    // The catalogue page belongs to the navigator now; keep the controller alive until it goes.
    const QPointer<QWidget> gone = catalog;
    // Replacing the home widget destroys the catalogue page; waiting for that keeps the
    // controller, destroyed later in TearDown, alive while the page still refers to it.
    navigator.setHome(new QWidget);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }));
}

TEST_F(CatalogPageTest, ScrollingAnOptionStripSidewaysIsNotAListScroll) {
    start();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    ASSERT_TRUE(store.search.hasNextPage());
    QScrollBar* sideways = nullptr;
    for (QScrollArea* strip : list()->optionPanel()->strips()) {
        // Takes the last strip that can scroll sideways.
        if (strip->horizontalScrollBar()->maximum() > 0) sideways = strip->horizontalScrollBar();
    }
    ASSERT_NE(sideways, nullptr) << "no option strip is wider than the page";
    const size_t m = mark();
    const int eventsBefore = events.all;
    // Moves the strip to its end, to the middle and back to its end.
    for (int value : {sideways->maximum(), sideways->maximum() / 2, sideways->maximum()}) {
        sideways->setValue(value);
    }
    // Whatever the scrolls posted has run; the controller was sent nothing,
    // so no state can follow.
    QCoreApplication::processEvents();
    EXPECT_EQ(events.all, eventsBefore);
    EXPECT_EQ(events.nextPages, 0);
    EXPECT_EQ(list()->offset(), 0);
    EXPECT_TRUE(bloc->pageModel().isScrollOnTop);
    EXPECT_FALSE(bloc->pageModel().isGoToTopVisible);
    // No state was recorded during the sideways scrolls.
    EXPECT_EQ(mark(), m);
}

}  // namespace
