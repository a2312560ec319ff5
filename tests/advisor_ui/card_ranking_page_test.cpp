#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "advisor_ui/advisor_ui_fixture.h"
#include "box_store.h"
#include "card_ranking_page.h"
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
        if (label->isVisibleTo(page)) texts << label->text();
    }
    return texts;
}

bool anyContains(const QStringList& texts, const QString& part) {
    for (const QString& text : texts) {
        if (text.contains(part)) return true;
    }
    return false;
}

QWidget* retryLink(QWidget* page) {
    for (QWidget* link : page->findChildren<QWidget*>(QStringLiteral("RetryLink"))) {
        if (link->isVisibleTo(page)) return link;
    }
    return nullptr;
}

class CardRankingPageTest : public testing::AdvisorScreenFixture {};

TEST_F(CardRankingPageTest, WithoutSpendingItSaysSoAndFetchesNothing) {
    APIManager api(settingsFor(
        QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(testing::unusedLocalPort())));
    CardRankingBloc bloc(api, AdvisorConversionSettings(BoxStore::instance()));
    auto* page = new CardRankingPage(bloc, spending);
    env.showWindow(page);
    EXPECT_EQ(page->view(), View::WaitingForSpending);
    EXPECT_EQ(page->titleBar()->title(), CardRankingPage::kTitle);
    answerSpending(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::NoSpending; }, 5000));
    const QStringList texts = labelTexts(page);
    EXPECT_TRUE(texts.contains(CardRankingPage::kNoDataTitle));
    EXPECT_EQ(bloc.state()->kind(), Kind::Initial) << "no ranking without spending";
    EXPECT_TRUE(page->rows().empty());
}

TEST_F(CardRankingPageTest, ShowsTheFetchProgressAndNeverAPartialRanking) {
    APIManager api(settingsFor(
        QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(testing::unusedLocalPort())));
    CardRankingBloc bloc(api, AdvisorConversionSettings(BoxStore::instance()));
    auto* page = new CardRankingPage(bloc, spending);
    env.showWindow(page);
    answerSpending(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return spending.status() == SpendingProfileSource::Status::Ready; }, 5000));

    // Two pages of five in, with their cards listed so far in the model.
    auto model = std::make_shared<CardRankingPageModel>();
    model->profile = *spending.profile();
    model->isLoading = true;
    model->loadedCardCount = 100;
    model->totalCardCount = 244;
    model->loadedPageCount = 2;
    model->ranking = CardEstimator(model->profile, {}).rank({testing::sampleCard("KB_00100_00")});
    page->showState(CardRankingState(Kind::Loading, model));
    ASSERT_EQ(page->view(), View::Loading);
    ASSERT_TRUE(page->progressBar());
    EXPECT_EQ(page->progressBar()->maximum(), 244);
    EXPECT_EQ(page->progressBar()->value(), 100);
    EXPECT_EQ(page->progressLabel()->text(),
              QStringLiteral("카드 목록을 불러오는 중… 100 / 244장"));
    EXPECT_TRUE(page->progressBar()->accessibleName().contains(QStringLiteral("100 / 244")));
    EXPECT_TRUE(page->rows().empty()) << "rows shown while the catalogue is incomplete";

    // The next page moves the same bar.
    model->loadedCardCount = 150;
    QProgressBar* bar = page->progressBar();
    page->showState(CardRankingState(Kind::Loading, model));
    EXPECT_EQ(page->progressBar(), bar);
    EXPECT_EQ(bar->value(), 150);
    // The profile it ranks against is on the page meanwhile.
    EXPECT_TRUE(anyContains(labelTexts(page), QStringLiteral("최근 3개월 (2026.07 ~ 2026.09)")));
}

TEST_F(CardRankingPageTest, AFailedPageShowsAnErrorAndRetryFetchesAgain) {
    SampleBackendProcess backend;
    APIManager api(settingsFor(backend.baseUrl(QStringLiteral("status500"))));
    CardRankingBloc bloc(api, AdvisorConversionSettings(BoxStore::instance()));
    auto* page = new CardRankingPage(bloc, spending);
    env.showWindow(page);
    answerSpending(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Error; }, 15000));
    EXPECT_TRUE(page->rows().empty());
    EXPECT_TRUE(labelTexts(page).contains(CardRankingBloc::kFetchFailedMessage));
    QWidget* retry = retryLink(page);
    ASSERT_TRUE(retry);

    int loadingStates = 0;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] {
        if (bloc.state()->kind() == Kind::Loading) ++loadingStates;
    });
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loadingStates > 0; }, 5000)) << "retry sent nothing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Error; }, 15000));
}

TEST_F(CardRankingPageTest, RanksTheCatalogueAndARowOpensItsWholeBreakdown) {
    SampleBackendProcess backend;
    APIManager api(settingsFor(backend.baseUrl()));
    CardRankingBloc bloc(api, AdvisorConversionSettings(BoxStore::instance()));
    auto* page = new CardRankingPage(bloc, spending);
    env.showWindow(page, QSize(360, 720));
    answerSpending(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Ranking; }, 30000));

    const auto& ranking = bloc.pageModel().ranking;
    ASSERT_EQ(page->rows().size(), ranking.size());
    ASSERT_GT(ranking.size(), 100u);
    const QStringList texts = labelTexts(page);
    EXPECT_TRUE(anyContains(texts, CardEstimator::kNoCapsNote));
    EXPECT_TRUE(anyContains(texts, QStringLiteral("주유 1,700원/L · 포인트 1원 · 마일 15원")));
    EXPECT_TRUE(anyContains(texts, QStringLiteral("커피/간식"))) << "the profile's categories";

    // Each row names its rank, card, company and figure for screen readers.
    RankingRow* first = page->rows().front();
    EXPECT_TRUE(first->accessibleName().startsWith(
        QStringLiteral("1위 ") + ranking.front().card.qdCardName + QStringLiteral(", ") +
        ranking.front().card.qdCardCompany + QStringLiteral(", 예상 월 혜택 월 ")));
    EXPECT_EQ(first->detailText().left(20), ranking.front().largestContributionsText(3).left(20));

    // A row with a benefit left out lists it, with its reason, when opened.
    RankingRow* withExcluded = nullptr;
    for (RankingRow* row : page->rows()) {
        for (const BenefitContribution& benefit : row->estimate().breakdown)
            if (benefit.isExcluded() && !withExcluded) withExcluded = row;
    }
    ASSERT_TRUE(withExcluded) << "the sample catalogue has summaries the estimate leaves out";
    withExcluded->setFocus();
    QTest::keyClick(withExcluded, Qt::Key_Return);
    EXPECT_TRUE(withExcluded->isExpanded());
    auto* breakdown = page->findChild<RankingBreakdown*>();
    ASSERT_TRUE(breakdown);
    ASSERT_TRUE(breakdown->isVisibleTo(page));
    const QStringList lines = breakdown->lines();
    EXPECT_EQ(lines.size(), qsizetype(withExcluded->estimate().breakdown.size() + 1));
    EXPECT_TRUE(anyContains(lines, BenefitSummaryReader::kExcluded + QStringLiteral(": ")));
    QTest::keyClick(withExcluded, Qt::Key_Space);
    EXPECT_FALSE(breakdown->isVisibleTo(page));

    // The arrow keys walk the rows.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), page->rows()[1]);
}

TEST_F(CardRankingPageTest, ChangedConversionsAreStoredAndRePrice) {
    SampleBackendProcess backend;
    APIManager api(settingsFor(backend.baseUrl()));
    CardRankingBloc bloc(api, AdvisorConversionSettings(BoxStore::instance()));
    auto* page = new CardRankingPage(bloc, spending);
    env.showWindow(page);
    answerSpending(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Ranking; }, 30000));
    ConversionsDialog* dialog = page->openConversionsDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->fuelField()->value(), 1700);
    dialog->fuelField()->setValue(2000);
    dialog->mileField()->setValue(20);
    dialog->accept();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return anyContains(labelTexts(page),
                               QStringLiteral("주유 2,000원/L · 포인트 1원 · 마일 20원"));
        },
        5000));
    EXPECT_EQ(page->view(), View::Ranking);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return AdvisorConversionSettings(BoxStore::instance()).read().fuelPricePerLitre == 2000;
        },
        5000));
}

}  // namespace
}  // namespace quendra
