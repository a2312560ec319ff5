// The three my-card detail screens offscreen, in each state of their controllers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPromise>
#include <QTest>

#include "api_manager.h"
#include "highlight_text.h"
#include "my_card_approval_list_page.h"
#include "my_card_benefit_detail_list_page.h"
#include "my_card_bloc.h"
#include "my_card_detail_bloc.h"
#include "my_card_detail_page.h"
#include "my_card_detail_parts.h"
#include "my_card_list_bloc.h"
#include "my_card_page_view.h"
#include "my_card_repository.h"
#include "my_card_ui_fixture.h"
#include "mycard/my_card_test_data.h"
#include "support/app_environment.h"
#include "support/printers.h"
#include "support/scripted_my_card_repository.h"
#include "timeline_box.h"

namespace quendra {
namespace {

using namespace testdata;
using testing::AppEnvironment;
using Body = MyCardDetailPage::Body;

using ScriptedRepository = testing::ScriptedMyCardRepository;

// Lets a test push any state straight into a list controller through its emitState, with no event
// or repository involved. The fixture registers this subclass for both list controllers, and the
// list-error test casts back to it to call show.
template <typename B>
class Scripted : public B {
public:
    Scripted() : B() {}
    void show(typename B::StatePtr state) { this->emitState(std::move(state)); }
};

// Builds an approval array in the order given, with the day digit in each timestamp counting up
// from 1. For example, {"A", "B", "C"} get days 1, 2 and 3 of the same month.
MyCardJson approvals(std::initializer_list<std::pair<const char*, qint64>> list) {
    MyCardJson result = MyCardJson::array();
    int day = 1;
    for (const auto& [id, amount] : list)
        result.push_back(approval(id, amount, "2021090" + std::to_string(day++) + "120000"));
    return result;
}

// Builds one benefit group whose details are titled 세부 1 to 세부 n, all with the same apply base.
// Each detail holds a single approval whose last argument grows as 100, 200, 300. The benefit-list
// test relies on this growth when it expects 세부 3 first.
MyCardJson benefitGroup(const char* title, const char* base, qint64 limit, qint64 used,
                        int details) {
    MyCardJson list = MyCardJson::array();
    for (int d = 0; d < details; ++d)
        list.push_back({{"benf_desc_simple", "세부 " + std::to_string(d + 1)},
                        {"benf_apply_base", base},
                        {"perf_bin_index", 2},
                        {"each_approval_details",
                         MyCardJson::array({approval("G" + std::to_string(d), 10000,
                                                     "20210910120000", -1, "", 100 * (d + 1))})}});
    // The group keeps the title exactly as given, so the markup in "<b>생활</b>" reaches the screen
    // unchanged. This lets the content test check that the title is shown as plain text.
    return {{"benf_lmt_desc_simple", title},
            {"benf_lmt_amt_int", limit},
            {"used_benf_lmt_amt_int", used},
            {"benf_calc_detail_list", list}};
}

// A document of two months: 2021-09 (two performances, two groups) and 2021-08.
MyCardJson twoMonths() {
    // The newer month's two performances total 200,000 + 150,000 + 100,000 + 65,200 = 515,200, the
    // figure the content test reads in the section note. The first performance sits in stage 2 of
    // 0 / 30만 / 70만 with 45만원, which leaves 250,000 short of the last stage. The older month
    // repeats only the first performance, so its page view has one page.
    MyCardJson stages123 = stages({{1, "0원"}, {2, "30만원"}, {3, "70만원"}});
    MyCardJson first = performance(
        stages123, 2, approvals({{"A", 200000}, {"B", 150000}, {"C", 100000}}), "45만원");
    MyCardJson second =
        performance(stages({{1, "0원"}, {2, "10만원"}}), 1, approvals({{"D", 65200}}), "65,200원");
    return detailResponse(
        MyCardJson::array({monthlyPerformance("202109", MyCardJson::array({first, second})),
                           monthlyPerformance("202108", MyCardJson::array({first}))}),
        MyCardJson::array(
            {monthlyBenefit("202109", "포인트", 1300,
                            MyCardJson::array({benefitGroup("<b>생활</b>", "건별", 5000, 1000, 3),
                                               benefitGroup("주유", "합산", 0, 300, 1)})),
             monthlyBenefit("202108", "포인트", 300,
                            MyCardJson::array({benefitGroup("주유", "합산", 0, 300, 1)}))}));
}

// Gives a card the records of twoMonths. Tests call it before releasing a scripted answer, so the
// data are in the card when the load ends.
void fill(MyCardModel& card) {
    card.updateDetailInfo(quendra::testing::dom(twoMonths()));
}

// The card name carries markup so the content test can check that it is drawn literally. The
// catalogue id is what the card-detail link must open. The loaded flag is set only after the fill,
// so the page goes straight to content.
MyCardPtr loadedCard() {
    auto card = MyCardModel::convenient(QStringLiteral("MY1"));
    card->cardName = QStringLiteral("<b>내</b> 카드");
    card->card.qdCardId = QStringLiteral("KB_00100_00");
    fill(*card);
    card->isDetailInfoLoaded = true;
    return card;
}

// A null root gives null instead of a crash. A null name becomes a null QString, which findChild
// treats as matching any name. The more-link checks use this to read the first label inside the
// link.
template <typename W = QWidget>
W* find(QWidget* root, const char* name) {
    return root ? root->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

// ASSERT_NE only returns from this helper on a null widget, so a missing widget fails the test
// without a crash. Settling afterwards lets navigation and controller states caused by the click
// finish before the caller checks them.
void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
    AppEnvironment::settle();
}

// The list controllers are built as Scripted so the list-error test can drive their states. The
// card controller's factory captures this, so it reads the repository member when the factory
// runs, not at registration. The route builder gathers the page's controllers from the registry on
// each open, so repeated opens reuse the same registered instances.
class DetailScreensTest : public ::testing::Test {
protected:
    DetailScreensTest() {
        env.registry.registerFactory<MyCardDetailBloc>(
            [] { return std::make_unique<MyCardDetailBloc>(); });
        env.registry.registerFactory<MyCardBloc>(
            [this] { return std::make_unique<MyCardBloc>(repository); });
        env.registry.registerFactory<MyCardApprovalListBloc>(
            [] { return std::make_unique<Scripted<MyCardApprovalListBloc>>(); });
        env.registry.registerFactory<MyCardBenefitDetailListBloc>(
            [] { return std::make_unique<Scripted<MyCardBenefitDetailListBloc>>(); });
        env.routes.setMyCardDetailPageBuilder([this](const std::any& argument) {
            return MyCardDetailPage::open(
                MyCardDetailPage::Blocs{env.registry.lookup<MyCardDetailBloc>(), myCards(),
                                        env.registry.lookup<MyCardApprovalListBloc>(),
                                        env.registry.lookup<MyCardBenefitDetailListBloc>()},
                env.screens(), argument);
        });
        // A tall window gives the content test room to lay out every section.
        env.showWindow(new QWidget, QSize(480, 1400));
    }

    // Pushes the route with the card record as its argument and expects exactly one more page on
    // the stack. The cast returns null if the top widget is not a detail page, so callers assert
    // on the result.
    MyCardDetailPage* open(const MyCardPtr& card) {
        const int depth = env.navigator->depth();
        EXPECT_TRUE(env.navigator->pushNamed(QStringLiteral("/my/detail/") + card->cardId, card));
        AppEnvironment::settle();
        EXPECT_EQ(env.navigator->depth(), depth + 1);
        return qobject_cast<MyCardDetailPage*>(env.navigator->currentWidget());
    }
    QWidget* top() const { return env.navigator->currentWidget(); }
    MyCardBloc& myCards() { return env.registry.lookup<MyCardBloc>(); }
    // Polls for up to three seconds, because controller states reach the page through the event
    // loop rather than at once.
    bool waitForBody(MyCardDetailPage* page, Body body) {
        return QTest::qWaitFor([&] { return page->body() == body; }, 3000);
    }

    AppEnvironment env;
    // Records each detail request in details, as a pair whose first member is the card. A test
    // then answers or fails a request by its index.
    std::shared_ptr<ScriptedRepository> repository = std::make_shared<ScriptedRepository>();
};

// Without a card record as argument the route refuses the push, and only the root page stays.
TEST_F(DetailScreensTest, TheRouteNeedsTheCardRecord) {
    EXPECT_FALSE(env.navigator->pushNamed(QStringLiteral("/my/detail/MY1")));
    EXPECT_EQ(env.navigator->depth(), 1);
}

// The month label shows September because that is the newest month in twoMonths.
TEST_F(DetailScreensTest, ContentOfTheSelectedMonth) {
    MyCardDetailPage* page = open(loadedCard());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitForBody(page, Body::Content));
    QWidget* body = page->bodyWidget();
    EXPECT_EQ(find<MonthLabel>(body, "MonthLabel")->text(), QStringLiteral("2021년 9월"));
    EXPECT_EQ(find<QLabel>(body, "CardHeaderName")->text(), QStringLiteral("<b>내</b> 카드"));
    QStringList notes;
    for (auto* label : body->findChildren<QLabel*>(QStringLiteral("SectionNote")))
        notes << label->text();
    // The spending note is the sum traced in twoMonths. The benefit note shows the 1300 points of
    // the newer month with a thousands separator.
    EXPECT_EQ(notes, QStringList({"총 515,200원 사용", "1,300P 적립"}));
    ASSERT_EQ(page->performancePages()->count(), 2);
    ASSERT_EQ(page->benefitPages()->count(), 2);
    // Texts from the back-end are never read as markup.
    for (auto* label : body->findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1Char('<'))) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    // The header line's keywords are emphasised.
    auto* line = find<HighlightedTextWidget>(page->performancePages()->page(0), "HeaderLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().plainText(),
              QStringLiteral("실적 45만원 인정.다음 구간까지 250,000원 부족"));
    QStringList emphasised;
    for (const HighlightPiece& piece : line->text().pieces()) {
        if (piece.highlighted && !piece.text.isEmpty()) emphasised << piece.text;
    }
    EXPECT_EQ(emphasised, QStringList({"45만원", "250,000원", "부족"}));
    auto* benefitTitle = find<ElidedLabel>(page->benefitPages()->page(0), "HeaderTitle");
    EXPECT_EQ(benefitTitle->text(), QStringLiteral("<b>생활</b>"));
}

// Narrow or wide, the page fits its window: no panel runs past the right edge
// and the section notes (the month's benefits of three kinds) are whole.
TEST_F(DetailScreensTest, ContentFitsTheWindowAtEveryWidth) {
    auto card = MyCardModel::convenient(QStringLiteral("MY3"));
    card->cardName = QStringLiteral("삼성카드 taptap O");
    card->card.qdCardId = QStringLiteral("SS_00554_00");
    card->updateDetailInfo(testing::sampleBackendDocument(QStringLiteral("SS_00554_00")));
    card->year = QStringLiteral("2026");
    card->month = QStringLiteral("9");
    card->isDetailInfoLoaded = true;
    MyCardDetailPage* page = open(card);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitForBody(page, Body::Content));
    // The loop keeps the page open while resizing. Each width checks the layout the page reaches
    // after a settle.
    for (const int width : {360, 480, 800}) {
        SCOPED_TRACE(width);
        env.window->resize(width, 900);
        AppEnvironment::settle();
        QWidget* body = page->bodyWidget();
        ASSERT_LE(page->width(), width);
        for (QWidget* part : body->findChildren<QWidget*>()) {
            if (!part->isVisibleTo(page) || part->width() == 0) continue;
            // Pages of the sideways page views lie beside the one shown, by design.
            if (!part->visibleRegion().isEmpty()) {
                const QRect inPage(part->mapTo(page, QPoint(0, 0)), part->size());
                EXPECT_LE(inPage.right(), page->width()) << part->objectName().toStdString();
            }
        }
        const auto notes = body->findChildren<QLabel*>(QStringLiteral("SectionNote"));
        ASSERT_EQ(notes.size(), 2);
        EXPECT_TRUE(notes[1]->text().endsWith(QStringLiteral("428M 적립")))
            << notes[1]->text().toStdString();
        for (const QLabel* note : notes) {
            // A note shorter than its height for its width would cut off wrapped text, so this is
            // the check that each note is whole.
            EXPECT_GE(note->height(), note->heightForWidth(note->width()))
                << note->text().toStdString();
        }
    }
}

TEST_F(DetailScreensTest, LoadingUntilTheCardIsReadEvenWhenTheControllerReportsData) {
    // Opening a loaded card first puts the shared detail controller into a data state. The second
    // card's loading flag must still win over that state.
    open(loadedCard());  // leaves the shared controller with loaded data
    auto card = MyCardModel::convenient(QStringLiteral("MY2"));
    card->isLoadingDetailInfo = true;
    MyCardDetailPage* page = open(card);
    EXPECT_EQ(page->body(), Body::Loading);
    EXPECT_EQ(page->bodyWidget()->objectName(), QStringLiteral("LoadingPanel"));
}

TEST_F(DetailScreensTest, ACardStillLoadingShowsItsDataWhenTheLoadEnds) {
    auto card = MyCardModel::convenient(QStringLiteral("MY2"));
    myCards().add<MyCardEventLoadDetailInfo>(card);
    // One recorded request means the load has reached the repository, so the card is still loading
    // when its page opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 1; }));
    MyCardDetailPage* page = open(card);
    EXPECT_EQ(page->body(), Body::Loading);
    fill(*card);
    repository->answerDetail(0);
    ASSERT_TRUE(waitForBody(page, Body::Content));
    EXPECT_EQ(page->performancePages()->count(), 2);
}

// The first load fails and moves the page to the error body. The retry must send a second request
// for the same card and show loading until that request is answered.
TEST_F(DetailScreensTest, AFailedLoadShowsTheErrorPanelWhoseRetryLoadsAgain) {
    auto card = MyCardModel::convenient(QStringLiteral("MY2"));
    myCards().add<MyCardEventLoadDetailInfo>(card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 1; }));
    MyCardDetailPage* page = open(card);
    repository->failDetail(0);
    ASSERT_TRUE(waitForBody(page, Body::Error));
    click(find(page->bodyWidget(), "RetryLink"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 2; }));
    EXPECT_EQ(repository->details[1].first, card);
    ASSERT_TRUE(waitForBody(page, Body::Loading));
    fill(*card);
    repository->answerDetail(1);
    ASSERT_TRUE(waitForBody(page, Body::Content));
}

// An unset dynamic property marks the body widget. A rebuilt body is a new widget without the
// mark, so the property tells whether the content was drawn again.
TEST_F(DetailScreensTest, ASecondReadOfTheSameMonthIsDrawnAgainTheSameSelectionIsNot) {
    auto card = loadedCard();
    MyCardDetailPage* page = open(card);
    ASSERT_TRUE(waitForBody(page, Body::Content));
    auto& detail = env.registry.lookup<MyCardDetailBloc>();
    // The same month selected again keeps the content drawn.
    page->bodyWidget()->setProperty("drawnBefore", true);
    detail.add<MyCardDetailEventCardSelected>(card);
    AppEnvironment::settle();
    EXPECT_TRUE(page->bodyWidget()->property("drawnBefore").toBool());
    // Read again (a retry's answer): new records of the same month are drawn.
    fill(*card);
    detail.add<MyCardDetailEventCardSelected>(card);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !page->bodyWidget()->property("drawnBefore").toBool(); }, 3000));
    EXPECT_EQ(page->body(), Body::Content);
    EXPECT_EQ(page->performancePages()->count(), 2);
}

TEST_F(DetailScreensTest, AMonthWithoutDataSaysSoAndItsRetryLeaves) {
    auto card = loadedCard();
    MyCardDetailPage* page = open(card);
    ASSERT_TRUE(waitForBody(page, Body::Content));
    // The older month holds one performance, so its page view has one page.
    myCards().add<MyCardEventMonthChanged>(QStringLiteral("2021"), QStringLiteral("8"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* label = find<MonthLabel>(page->bodyWidget(), "MonthLabel");
        return label && label->text() == QStringLiteral("2021년 8월");
    }));
    EXPECT_EQ(page->performancePages()->count(), 1);
    // May has no records. The card still takes the month, and the error title names it.
    myCards().add<MyCardEventMonthChanged>(QStringLiteral("2021"), QStringLiteral("5"));
    ASSERT_TRUE(waitForBody(page, Body::Error));
    EXPECT_EQ(card->month, QStringLiteral("5"));
    EXPECT_EQ(find<QLabel>(page->bodyWidget(), "MessageTitle")->text(),
              QStringLiteral("2021년 5월 데이터를 불러올 수 없습니다."));
    // A retry in this case closes the page, leaving only the root.
    click(find(page->bodyWidget(), "RetryLink"));
    EXPECT_EQ(env.navigator->depth(), 1);
}

TEST_F(DetailScreensTest, OtherErrorsRetryTheSelection) {
    auto card = loadedCard();
    // A month that is not a number gives the general error instead of the per-month message. Its
    // retry selects the card again, and now that the month is valid the page shows content and
    // stays open.
    card->month = QStringLiteral("x");
    MyCardDetailPage* page = open(card);
    ASSERT_TRUE(waitForBody(page, Body::Error));
    EXPECT_EQ(find<QLabel>(page->bodyWidget(), "MessageTitle")->text(),
              QStringLiteral("오류가 발생했습니다."));
    card->month = QStringLiteral("9");
    click(find(page->bodyWidget(), "RetryLink"));
    ASSERT_TRUE(waitForBody(page, Body::Content));
    EXPECT_EQ(env.navigator->depth(), 2);
}

TEST_F(DetailScreensTest, TheFullListOpensOnThePageShownAndTheDetailKeepsItsPages) {
    MyCardDetailPage* page = open(loadedCard());
    ASSERT_TRUE(waitForBody(page, Body::Content));
    QWidget* content = page->bodyWidget();
    // Turning a page sends the new position to the controller but keeps the same body widget.
    ASSERT_TRUE(page->performancePages()->turnTo(1));
    AppEnvironment::settle();
    EXPECT_EQ(page->performancePosition(), 1);
    EXPECT_EQ(page->bodyWidget(), content);  // turning sends the selection, keeps the content
    auto& approvalList = env.registry.lookup<MyCardApprovalListBloc>();
    // The approval list opens on the performance page that was shown, here page 1. Its controller
    // is already in a data state by the time the page is on top.
    click(find(page->performancePages()->page(1), "MoreLink"));
    auto* list = qobject_cast<MyCardApprovalListPage*>(top());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(dynamic_cast<const MyCardApprovalListStateDataLoaded*>(approvalList.state().get()));
    EXPECT_EQ(list->performancePages()->currentIndex(), 1);
    // The full list has the whole stage timeline and no more-button.
    EXPECT_EQ(find(list->performancePages()->page(1), "MoreLink"), nullptr);
    // Three tiles come from the three stages of the first performance.
    EXPECT_EQ(list->performancePages()->page(0)->findChildren<TimelineTile*>().size(), 3);
    ASSERT_TRUE(list->performancePages()->turnTo(0));
    EXPECT_EQ(list->position(), 0);
    // Popping the list returns to the detail page, which still shows page 1.
    env.navigator->pop();
    AppEnvironment::settle();
    EXPECT_EQ(top(), page);
    EXPECT_EQ(page->performancePages()->currentIndex(), 1);
}

TEST_F(DetailScreensTest, BenefitMoreButtonsOpenTheDetailBoxes) {
    MyCardDetailPage* page = open(loadedCard());
    ASSERT_TRUE(waitForBody(page, Body::Content));
    // Reads the first label inside a benefit page's more-link.
    auto moreText = [&](int i) {
        return find<QLabel>(find(page->benefitPages()->page(i), "MoreLink"), nullptr)->text();
    };
    // A group with 건별 details gets the per-item wording, and one with 합산 details gets the summed
    // wording.
    EXPECT_EQ(moreText(0), QStringLiteral("혜택 건별 보기"));
    EXPECT_EQ(moreText(1), QStringLiteral("합산 내역 보기"));
    click(find(page->benefitPages()->page(0), "MoreLink"));
    auto* list = qobject_cast<MyCardBenefitDetailListPage*>(top());
    ASSERT_NE(list, nullptr);
    auto& bloc = env.registry.lookup<MyCardBenefitDetailListBloc>();
    EXPECT_TRUE(dynamic_cast<const MyCardBenefitDetailListStateDataLoaded*>(bloc.state().get()));
    QStringList titles;
    for (auto* box : list->bodyWidget()->findChildren<QWidget*>(QStringLiteral("TimelineBox")))
        titles << box->findChild<ElidedLabel*>(QStringLiteral("HeaderTitle"))->text();
    EXPECT_EQ(titles, QStringList({"세부 3", "세부 2", "세부 1"}));  // largest benefit first
}

// KB_00102_00 in 2022-09: "생활 영역 추가 적립" reads 건별 10,000, 건별 0 and 합산
// 12,560. Its first detail as read decides the form, on every visit, although its
// boxes are shown largest benefit first.
TEST_F(DetailScreensTest, ABenefitGroupKeepsItsFormAcrossVisits) {
    auto card = MyCardModel::convenient(QStringLiteral("MY_KB"));
    card->updateDetailInfo(testing::sampleBackendDocument(QStringLiteral("KB_00102_00")));
    card->year = QStringLiteral("2022");
    card->month = QStringLiteral("9");
    card->isDetailInfoLoaded = true;
    MyCardDetailPage* page = open(card);
    ASSERT_TRUE(waitForBody(page, Body::Content));
    const auto groupPage = [&]() -> QWidget* {
        for (int i = 0; i < page->benefitPages()->count(); ++i) {
            QWidget* shown = page->benefitPages()->page(i);
            if (find<ElidedLabel>(shown, "HeaderTitle")->text() == "생활 영역 추가 적립")
                return shown;
        }
        return nullptr;
    };
    const auto showMonth = [&](const char* month) {
        myCards().add<MyCardEventMonthChanged>(QStringLiteral("2022"), QString::fromLatin1(month));
        return QTest::qWaitFor([&] {
            auto* label = find<MonthLabel>(page->bodyWidget(), "MonthLabel");
            return label && label->text() == QStringLiteral("2022년 ") + month + "월";
        });
    };
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_NE(groupPage(), nullptr);
        QWidget* more = find(groupPage(), "MoreLink");
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(find<QLabel>(more, nullptr)->text(), QStringLiteral("혜택 건별 보기"));
        click(more);
        auto* list = qobject_cast<MyCardBenefitDetailListPage*>(top());
        ASSERT_NE(list, nullptr);
        QWidget* fuel = nullptr;
        QStringList titles;
        for (auto* box :
             list->bodyWidget()->findChildren<QWidget*>(QStringLiteral("TimelineBox"))) {
            titles << find<ElidedLabel>(box, "HeaderTitle")->text();
            if (titles.last() == QStringLiteral("주유 5% 적립")) fuel = box;
        }
        EXPECT_EQ(titles, QStringList({"통신요금 10% 적립", "주유 5% 적립", "대형마트 5% 적립"}));
        ASSERT_NE(fuel, nullptr);
        QStringList descriptions;
        for (auto* label : fuel->findChildren<QLabel*>(QStringLiteral("NodeDescription")))
            descriptions << label->text();
        // Three approvals earned something; the fourth is drawn as not achieved.
        EXPECT_TRUE(descriptions.contains(QStringLiteral("총 3건")))
            << descriptions.join('|').toStdString();
        int approvals = 0;
        int notAchieved = 0;
        for (auto* item : fuel->findChildren<SubTimelineItem*>()) {
            // Edge items are skipped, so only approval nodes are counted, and an empty marker
            // marks an approval that earned nothing.
            if (item->isEdge()) continue;
            ++approvals;
            notAchieved += !item->markerFilled();
        }
        EXPECT_EQ(approvals, 4);
        EXPECT_EQ(notAchieved, 1);
        env.navigator->pop();
        AppEnvironment::settle();
        // The month's content is built anew before the next visit.
        ASSERT_TRUE(showMonth("8"));
        ASSERT_TRUE(showMonth("9"));
    }
}

// A month picked while the card was still loading stays when the card's data
// arrive; a pick without data, or no pick at all, gives way to the newest month.
TEST_F(DetailScreensTest, ALateLoadKeepsTheMonthPickedMeanwhile) {
    // Each case gives the month the card starts with, the month picked while the load is pending
    // (if any), and the month label expected once the data arrive.
    const struct {
        const char* name;
        const char* set;     // the month the list gave the card
        const char* picked;  // null: none picked
        const char* shown;
    } cases[] = {
        {"picked a month with data", "7", "8", "2021년 8월"},
        {"picked a month without data", "7", "5", "2021년 9월"},
        {"never picked, set to a month with data", "8", nullptr, "2021년 9월"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = MyCardModel::convenient(QStringLiteral("MY2"));
        card->month = QString::fromLatin1(c.set);
        // The index of this case's request is the count before the load, so each case answers its
        // own request even though the repository keeps earlier ones.
        const std::size_t request = repository->details.size();
        myCards().add<MyCardEventLoadDetailInfo>(card);
        ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == request + 1; }));
        MyCardDetailPage* page = open(card);
        ASSERT_EQ(page->body(), Body::Loading);
        if (c.picked) {
            myCards().add<MyCardEventMonthChanged>(QStringLiteral("2021"),
                                                   QString::fromLatin1(c.picked));
            // The pick reaches the card at once, but the page stays on loading until the answer
            // arrives.
            ASSERT_TRUE(QTest::qWaitFor([&] { return card->month == c.picked; }));
            EXPECT_EQ(page->body(), Body::Loading);
        }
        // This answer supplies the twoMonths document itself instead of a filled card. September
        // is the newest month in it, and August is the only other month with data.
        repository->answerDetail(request, quendra::testing::dom(twoMonths()));
        ASSERT_TRUE(waitForBody(page, Body::Content));
        EXPECT_EQ(find<MonthLabel>(page->bodyWidget(), "MonthLabel")->text(),
                  QString::fromUtf8(c.shown));
        // Popping the page lets the next case open a fresh detail page.
        env.navigator->pop();
        AppEnvironment::settle();
    }
}

// Both list pages are built and pushed by hand around the scripted controllers. Each is then given
// an error state directly.
TEST_F(DetailScreensTest, ListErrorsOfferARetryThatDoesNothing) {
    auto card = loadedCard();
    auto& approvalBloc = static_cast<Scripted<MyCardApprovalListBloc>&>(
        env.registry.lookup<MyCardApprovalListBloc>());
    auto& benefitBloc = static_cast<Scripted<MyCardBenefitDetailListBloc>&>(
        env.registry.lookup<MyCardBenefitDetailListBloc>());
    auto* approvals = new MyCardApprovalListPage(approvalBloc, myCards(), env.screens(), card, 0);
    env.navigator->push(PageRoute{std::nullopt, [approvals] { return approvals; }});
    approvalBloc.show(std::make_shared<MyCardApprovalListStateError>(true));
    AppEnvironment::settle();
    // Retrying on either list leaves the error showing and navigates nowhere.
    ASSERT_TRUE(approvals->isShowingError());
    click(find(approvals->bodyWidget(), "RetryLink"));
    EXPECT_TRUE(approvals->isShowingError());
    EXPECT_EQ(top(), approvals);

    auto* benefits = new MyCardBenefitDetailListPage(
        benefitBloc, env.screens(), card, card->getMonthlyBenefitModel()->benefits.front());
    env.navigator->push(PageRoute{std::nullopt, [benefits] { return benefits; }});
    benefitBloc.show(std::make_shared<MyCardBenefitDetailListStateError>(true));
    AppEnvironment::settle();
    ASSERT_TRUE(benefits->isShowingError());
    click(find(benefits->bodyWidget(), "RetryLink"));
    EXPECT_TRUE(benefits->isShowingError());
    // Three pages: the root and the two list pages.
    EXPECT_EQ(env.navigator->depth(), 3);
}

// The builder records the id it receives, so the test sees which catalogue entry the link asked
// for.
TEST_F(DetailScreensTest, CardDetailLinkOpensTheCatalogueDetail) {
    QString opened;
    env.routes.setCardDetailPageBuilder([&](const QString& id) -> QWidget* {
        opened = id;
        return new QWidget;
    });
    MyCardDetailPage* page = open(loadedCard());
    ASSERT_TRUE(waitForBody(page, Body::Content));
    click(find(find(page->bodyWidget(), "CardDetailLink"), "MoreLink"));
    // The id is the card's catalogue id set in loadedCard, and the route name is built from the
    // same id.
    EXPECT_EQ(opened, QStringLiteral("KB_00100_00"));
    EXPECT_EQ(env.navigator->routeNames().last(), QStringLiteral("/card/detail/KB_00100_00"));
}

}  // namespace
}  // namespace quendra

namespace quendra {
namespace {

TEST_F(DetailScreensTest, TheMonthLabelOpensThePickerAndItsChoiceReachesTheCard) {
    auto card = loadedCard();
    MyCardDetailPage* page = open(card);
    ASSERT_TRUE(waitForBody(page, Body::Content));
    click(find(page->bodyWidget(), "MonthLabel"));
    QWidget* picker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        picker = env.window->findChild<QWidget*>(QStringLiteral("YearMonthPicker"));
        return picker && picker->isVisible();
    }));
    click(find(picker, "PickerChoose"));
    // Nothing preselected matches, so the first entry: September of this year, without data.
    ASSERT_TRUE(waitForBody(page, Body::Error));
    // The year is compared with today's year, because the picker's first entry depends on the
    // current date.
    EXPECT_EQ(card->year, QString::number(QDate::currentDate().year()));
    EXPECT_EQ(card->month, QStringLiteral("9"));
}

}  // namespace
}  // namespace quendra
