/*
 * Drives CardRankingPage through each of its views against a CardRankingBloc, whose APIManager
 * points either at a local port nothing listens on or at a SampleBackendProcess. Every test builds
 * the API, the bloc and the page, then shows the window, and only after that releases the
 * fixture's spending answer or card answers. It then polls with QTest::qWaitFor until the page's
 * view reaches the state under test. Checks read what a user would meet: visible label texts, the
 * progress bar, RankingList rows and their accessibility items, and RankingBreakdown lines. The
 * page must therefore be shown before any check that relies on isVisibleTo.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

#include "advisor_ui/advisor_ui_fixture.h"
#include "box_store.h"
#include "card_ranking_page.h"
#include "common_utils.h"
#include "support/sample_data.h"
#include "title_bar.h"

namespace quendra {
namespace {

using Kind = CardRankingState::Kind;
using View = CardRankingPage::View;
using testing::SampleBackendProcess;
using testing::settingsFor;

// Texts of every label on the page.
QStringList labelTexts(const QWidget* page) {
    QStringList texts;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        // isVisibleTo(page) drops labels that are hidden relative to the page, so text left in a
        // view the page has switched away from is not counted.
        if (label->isVisibleTo(page)) texts << label->text();
    }
    return texts;
}

// Substring match, for labels whose text carries more than the phrase being checked, such as a
// header that also states the profile's period.
bool anyContains(const QStringList& texts, const QString& part) {
    for (const QString& text : texts) {
        if (text.contains(part)) return true;
    }
    return false;
}

// Walks every child named RetryLink and returns the first one that would be visible with the page,
// or nullptr when none is showing.
QWidget* retryLink(QWidget* page) {
    for (QWidget* link : page->findChildren<QWidget*>(QStringLiteral("RetryLink"))) {
        if (link->isVisibleTo(page)) return link;
    }
    return nullptr;
}

class CardRankingPageTest : public testing::AdvisorScreenFixture {};

TEST_F(CardRankingPageTest, WithoutSpendingItSaysSoAndFetchesNothing) {
    // The API points at an unused port, so any fetch would fail; the test shows that none is
    // attempted, because the bloc is still Kind::Initial after spending is answered false.
    APIManager api(
        settingsFor(
            QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(testing::unusedLocalPort())),
        cache);
    CardRankingBloc bloc(api, AdvisorConversionSettings(env.boxes));
    auto* page = new CardRankingPage(bloc, spending, env.screens());
    env.showWindow(page);
    // Before spending is answered the page is already shown with its title and waits on the
    // spending source.
    EXPECT_EQ(page->view(), View::WaitingForSpending);
    EXPECT_EQ(page->titleBar()->title(), CardRankingPage::kTitle);
    answerSpending(false);
    // The spending answer is delivered asynchronously, so the view is polled for up to 5000 ms
    // instead of being read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::NoSpending; }, 5000));
    const QStringList texts = labelTexts(page);
    EXPECT_TRUE(texts.contains(CardRankingPage::kNoDataTitle));
    EXPECT_EQ(bloc.state()->kind(), Kind::Initial) << "no ranking without spending";
    // rankingList() is null whenever no ranked rows are on the page.
    EXPECT_FALSE(page->rankingList());
}

TEST_F(CardRankingPageTest, ShowsTheFetchProgressAndNeverAPartialRanking) {
    APIManager api(
        settingsFor(
            QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(testing::unusedLocalPort())),
        cache);
    CardRankingBloc bloc(api, AdvisorConversionSettings(env.boxes));
    auto* page = new CardRankingPage(bloc, spending, env.screens());
    env.showWindow(page);
    // The wait for Ready comes before building the model, because the model copies
    // *spending.profile() and needs a profile to be present.
    answerSpending(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return spending.status() == SpendingProfileSource::Status::Ready; }, 5000));

    // Two pages of five in, with their cards listed so far in the model.
    auto model = std::make_shared<CardRankingPageModel>();
    model->profile = *spending.profile();
    model->isLoading = true;
    // The bar takes its maximum from totalCardCount and its value from loadedCardCount; with 244
    // and 100 the label and accessible name read "100 / 244".
    model->loadedCardCount = 100;
    model->totalCardCount = 244;
    model->loadedPageCount = 2;
    // A one-card ranking is set even while loading, so the check below shows that rows are hidden
    // because isLoading is set, not because the ranking is empty.
    model->ranking = CardEstimator(model->profile, {}).rank({testing::sampleCard("KB_00100_00")});
    // showState is called directly, bypassing the bloc, so the page renders exactly the counts set
    // above.
    page->showState(CardRankingState(Kind::Loading, model));
    ASSERT_EQ(page->view(), View::Loading);
    ASSERT_TRUE(page->progressBar());
    EXPECT_EQ(page->progressBar()->maximum(), 244);
    EXPECT_EQ(page->progressBar()->value(), 100);
    EXPECT_EQ(page->progressLabel()->text(),
              QStringLiteral("카드 목록을 불러오는 중… 100 / 244장"));
    EXPECT_TRUE(page->progressBar()->accessibleName().contains(QStringLiteral("100 / 244")));
    EXPECT_FALSE(page->rankingList()) << "rows shown while the catalogue is incomplete";

    // The next page moves the same bar.
    model->loadedCardCount = 150;
    // The bar pointer is kept to show that a second Loading state moves the existing widget
    // instead of building a new one; only loadedCardCount changed, from 100 to 150.
    QProgressBar* bar = page->progressBar();
    page->showState(CardRankingState(Kind::Loading, model));
    EXPECT_EQ(page->progressBar(), bar);
    EXPECT_EQ(bar->value(), 150);
    // The profile it ranks against is on the page meanwhile.
    EXPECT_TRUE(anyContains(labelTexts(page), QStringLiteral("최근 3개월 (2026.07 ~ 2026.09)")));
}

TEST_F(CardRankingPageTest, AFailedPageShowsAnErrorAndRetryFetchesAgain) {
    SampleBackendProcess backend;
    // The status500 backend path makes catalogue fetches fail, which leads the page to the Error
    // view.
    APIManager api(settingsFor(backend.baseUrl(QStringLiteral("status500"))), cache);
    CardRankingBloc bloc(api, AdvisorConversionSettings(env.boxes));
    auto* page = new CardRankingPage(bloc, spending, env.screens());
    env.showWindow(page);
    answerSpending(true);
    // This wait is 15000 ms, longer than the spending waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Error; }, 15000));
    EXPECT_FALSE(page->rankingList());
    EXPECT_TRUE(labelTexts(page).contains(CardRankingBloc::kFetchFailedMessage));
    QWidget* retry = retryLink(page);
    ASSERT_TRUE(retry);

    // The counter is connected only after the first failure, so it counts only Loading states that
    // follow the retry click.
    int loadingStates = 0;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] {
        if (bloc.state()->kind() == Kind::Loading) ++loadingStates;
    });
    // A Loading state after the click shows that a new fetch started; the second Error wait shows
    // that it failed the same way.
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loadingStates > 0; }, 5000)) << "retry sent nothing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Error; }, 15000));
}

TEST_F(CardRankingPageTest, RanksTheCatalogueAndARowOpensItsWholeBreakdown) {
    SampleBackendProcess backend;
    APIManager api(settingsFor(backend.baseUrl()), cache);
    CardRankingBloc bloc(api, AdvisorConversionSettings(env.boxes));
    auto* page = new CardRankingPage(bloc, spending, env.screens());
    // A 360 by 720 window; the scroll checks at the end measure row positions against this
    // viewport.
    env.showWindow(page, QSize(360, 720));
    answerSpending(true);
    // Up to 30000 ms, since the whole sample catalogue is fetched and ranked before the Ranking
    // view appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Ranking; }, 30000));

    // The list must hold one row per entry of the bloc's ranking, and the sample catalogue gives
    // more than 100.
    const auto& ranking = bloc.pageModel().ranking;
    RankingList* list = page->rankingList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rowCount(), int(ranking.size()));
    ASSERT_GT(ranking.size(), 100u);
    const QStringList texts = labelTexts(page);
    // Caps are applied: the old warning that they were not is gone, and cards
    // whose texts state none are named.
    EXPECT_TRUE(anyContains(texts, CardEstimator::kNoCapsNote));
    EXPECT_FALSE(anyContains(texts, QStringLiteral("월 한도 미반영")));
    // Fuel 1,700 per litre, points at 1 and miles at 15 are the conversion values the ranking
    // uses; the later dialog test starts from the same fuel value.
    EXPECT_TRUE(anyContains(texts, QStringLiteral("주유 1,700원/L · 포인트 1원 · 마일 15원")));
    EXPECT_TRUE(anyContains(texts, QStringLiteral("커피/간식"))) << "the profile's categories";

    // Screen readers get a list whose items name rank, card, company and figure.
    QAccessibleInterface* listInterface = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(listInterface);
    EXPECT_EQ(listInterface->role(), QAccessible::List);
    // Its children are the rows, after the widget they are painted in.
    const int firstItem = listInterface->childCount() - list->rowCount();
    ASSERT_EQ(firstItem, 1) << "one item per ranked card";
    QAccessibleInterface* first = listInterface->child(firstItem);
    ASSERT_TRUE(first);
    // A row's accessible name starts with rank, card name and company, then the prefix of the
    // monthly figure after the annual fee.
    EXPECT_TRUE(first->text(QAccessible::Name)
                    .startsWith(QStringLiteral("1위 ") + ranking.front().card.qdCardName +
                                QStringLiteral(", ") + ranking.front().card.qdCardCompany +
                                QStringLiteral(", 연회비 반영 월 ")));
    // A closed row reports both expandable and collapsed.
    EXPECT_TRUE(first->state().expandable);
    EXPECT_TRUE(first->state().collapsed);
    // Only the first 20 characters are compared: the row's detail text begins like the card's
    // three largest contributions.
    EXPECT_EQ(RankingList::detailText(list->estimate(0)).left(20),
              ranking.front().largestContributionsText(3).left(20));

    // A row with a benefit left out lists it, with its reason, when opened.
    int withExcluded = -1;
    // The search stops at the first row that has any excluded benefit; the inner loop may set the
    // same row more than once.
    for (int row = 0; row < list->rowCount() && withExcluded < 0; ++row) {
        for (const BenefitContribution& benefit : list->estimate(row).breakdown)
            if (benefit.isExcluded()) withExcluded = row;
    }
    ASSERT_GE(withExcluded, 0) << "the sample catalogue has summaries the estimate leaves out";
    list->setFocus();
    list->setFocusedRow(withExcluded);
    // Return opens the focused row, and that row's accessible item, found with the same one-child
    // offset, reports expanded.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(list->isExpanded(withExcluded));
    EXPECT_TRUE(listInterface->child(listInterface->childCount() - list->rowCount() + withExcluded)
                    ->state()
                    .expanded);
    RankingBreakdown* breakdown = list->breakdown(withExcluded);
    ASSERT_TRUE(breakdown);
    ASSERT_TRUE(breakdown->isVisibleTo(page));
    // Under its row, and the rows below make room for it.
    EXPECT_EQ(breakdown->geometry().top(), list->rowRect(withExcluded).bottom() + 1);
    if (withExcluded + 1 < list->rowCount()) {
        EXPECT_EQ(list->rowRect(withExcluded + 1).top(), breakdown->geometry().bottom() + 1);
    }
    EXPECT_GT(breakdown->height(), 0);
    const QStringList lines = breakdown->lines();
    // One line per contribution plus a final totals line.
    EXPECT_EQ(lines.size(), qsizetype(list->estimate(withExcluded).breakdown.size() + 1));
    EXPECT_TRUE(anyContains(lines, BenefitSummaryReader::kExcluded + QStringLiteral(": ")));
    // The totals: benefits, the fee per month, and the figure after it.
    const CardEstimate& withTotals = list->estimate(withExcluded);
    // The totals line gives monthly benefit, monthly fee with the annual fee ÷ 12, and the figure
    // after the fee; the status text is added after " · " only when it is not empty.
    EXPECT_EQ(
        lines.last(),
        QStringLiteral("혜택 합계 월 %1원: 연회비(월) %2원 (연 %3원 ÷ 12) → 연회비 반영 월 %4원")
                .arg(CommonUtils::getFormattedCurrency(withTotals.monthlyBenefit),
                     CommonUtils::getFormattedCurrency(withTotals.monthlyFee),
                     CommonUtils::getFormattedCurrency(withTotals.annualFee),
                     CommonUtils::getFormattedCurrency(withTotals.figure)) +
            (withTotals.statusText.isEmpty() ? QString()
                                             : QStringLiteral(" · ") + withTotals.statusText));
    // Space toggles the same focused row closed again and hides its breakdown.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(list->isExpanded(withExcluded));
    EXPECT_FALSE(breakdown->isVisibleTo(page));

    // A click opens the row under the pointer (scrolled into view first).
    const QRect second = list->rowRect(1);
    // The row centre is mapped into body coordinates for ensureVisible, while the click itself
    // uses the row's own coordinates in the list's viewport.
    const QPoint secondOnPage = list->mapTo(page->body(), second.center());
    page->scrollArea()->ensureVisible(secondOnPage.x(), secondOnPage.y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(list->isExpanded(1));
    EXPECT_EQ(list->focusedRow(), 1);

    // The arrow keys walk the rows, the page following the ring.
    list->setFocusedRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->focusedRow(), 1);
    EXPECT_EQ(listInterface->focusChild()->text(QAccessible::Name), list->rowName(1));
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->focusedRow(), list->rowCount() - 1);
    // The last row's rectangle in body coordinates, sized like row 0; shown is the viewport's span
    // starting at the scroll bar's value, so containing the centre means the page scrolled to that
    // row.
    const QRect last(list->mapTo(page->body(), list->rowRect(list->rowCount() - 1).topLeft()),
                     list->rowRect(0).size());
    const QRect shown(QPoint(0, page->scrollArea()->verticalScrollBar()->value()),
                      page->scrollArea()->viewport()->size());
    EXPECT_TRUE(shown.contains(last.center())) << "the last row scrolled into view";

    // The last row opened: its breakdown below it comes into view too.
    QTest::keyClick(list, Qt::Key_Return);
    RankingBreakdown* lastBreakdown = list->breakdown(list->rowCount() - 1);
    ASSERT_TRUE(lastBreakdown && lastBreakdown->isVisibleTo(page));
    const QRect opened(lastBreakdown->mapTo(page->body(), QPoint()), lastBreakdown->size());
    const QRect nowShown(QPoint(0, page->scrollArea()->verticalScrollBar()->value()),
                         page->scrollArea()->viewport()->size());
    EXPECT_TRUE(nowShown.contains(opened.bottomLeft())) << "the breakdown's end in view";
}

TEST_F(CardRankingPageTest, ChangedConversionsAreStoredAndRePrice) {
    SampleBackendProcess backend;
    APIManager api(settingsFor(backend.baseUrl()), cache);
    CardRankingBloc bloc(api, AdvisorConversionSettings(env.boxes));
    auto* page = new CardRankingPage(bloc, spending, env.screens());
    env.showWindow(page);
    answerSpending(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Ranking; }, 30000));
    // The dialog starts from the stored fuel price of 1700, the same value the ranking label
    // shows.
    ConversionsDialog* dialog = page->openConversionsDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->fuelField()->value(), 1700);
    dialog->fuelField()->setValue(2000);
    dialog->mileField()->setValue(20);
    // On accept the page re-prices, and the label moves to fuel 2,000 and miles 20 while points
    // stay at 1.
    dialog->accept();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return anyContains(labelTexts(page),
                               QStringLiteral("주유 2,000원/L · 포인트 1원 · 마일 20원"));
        },
        5000));
    EXPECT_EQ(page->view(), View::Ranking);
    // The stored value is read back through a fresh AdvisorConversionSettings on the same boxes;
    // the write lands asynchronously, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return AdvisorConversionSettings(env.boxes).read().fuelPricePerLitre == 2000; },
        5000));
}

TEST_F(CardRankingPageTest, AHeldCardSaysWhatItPaidAndItsBreakdownComparesTheMonths) {
    SampleBackendProcess backend;
    APIManager api(settingsFor(backend.baseUrl()), cache);
    CardRankingBloc bloc(api, AdvisorConversionSettings(env.boxes));
    auto* page = new CardRankingPage(bloc, spending, env.screens());
    env.showWindow(page, QSize(360, 720));
    // The user holds one card of the catalogue, with its real monthly document.
    const QString id = QStringLiteral("HN_00396_00");
    const QByteArray bytes = testing::sampleDocumentBytes(id);
    // The page asks for the user's card list and then for that card's detail; each request is
    // waited for before it is answered at index 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !myCards->lists.empty(); }, 5000));
    myCards->answerList(0, {MyCardModel::convenient(id)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !myCards->details.empty(); }, 5000));
    myCards->answerDetail(0, SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Ranking; }, 30000));

    RankingList* list = page->rankingList();
    ASSERT_TRUE(list);
    int held = -1;
    // Every row other than the held card's must have no backtest.
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->estimate(row).card.qdCardId == id) held = row;
        if (list->estimate(row).card.qdCardId != id) {
            EXPECT_FALSE(list->backtest(row));
        }
    }
    ASSERT_GE(held, 0);
    const HeldCardBacktest* backtest = list->backtest(held);
    ASSERT_TRUE(backtest);
    // The backtest covers three months and has a recent monthly paid figure, which the row name
    // ends with.
    ASSERT_EQ(backtest->months.size(), 3u);
    ASSERT_TRUE(backtest->recentMonthlyPaid);
    EXPECT_TRUE(list->rowName(held).endsWith(
        QStringLiteral(", 보유 중 · 최근 3개월 실제 혜택 월 ") +
        CommonUtils::getFormattedCurrency(*backtest->recentMonthlyPaid) + QStringLiteral("원")))
        << list->rowName(held).toStdString();

    list->setFocus();
    list->setFocusedRow(held);
    QTest::keyClick(list, Qt::Key_Return);
    RankingBreakdown* breakdown = list->breakdown(held);
    ASSERT_TRUE(breakdown);
    const QStringList lines = breakdown->lines();
    // The held row has one line more than an ordinary row: contributions, the totals line and the
    // month-by-month comparison.
    ASSERT_EQ(lines.size(), qsizetype(list->estimate(held).breakdown.size() + 2));
    // The last line: what the documents paid beside the engine, month by month.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("보유 중 · 최근 3개월 실제 혜택 월 ")));
    // Each month's yearMonth in YYYYMM form is written YYYY.MM, followed by the estimated and the
    // paid amount.
    for (const BacktestMonth& month : backtest->months) {
        EXPECT_TRUE(lines.last().contains(
            month.yearMonth.left(4) + QLatin1Char('.') + month.yearMonth.mid(4) +
            QStringLiteral(" 추정 ") + CommonUtils::getFormattedCurrency(month.estimate) +
            QStringLiteral("원 · 실제 ") + CommonUtils::getFormattedCurrency(month.paid) +
            QStringLiteral("원")))
            << lines.last().toStdString();
    }
}

}  // namespace
}  // namespace quendra
