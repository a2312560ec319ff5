/*
 * Drives `SpendingPage` end to end through a real `SpendingBloc` whose repository is scripted:
 * each test answers the card-list and document requests by hand, then checks the page's mode,
 * panels and figures. The fixture's `show` builds and activates the page, `load` answers the list
 * and then all four documents, and `waitFor`, `waitForMonth` and `snackShows` poll until the
 * asynchronous bloc state and the widgets agree. Further tests cover keyboard and screen-reader
 * use of the charts and lists, moving a merchant to another category, CSV and PDF export through a
 * replaceable file chooser, report painting, page numbering, margins, and layout at narrow widths.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "charts.h"
#include "common_utils.h"
#include "expenses_page.h"
#include "merchant_category.h"
#include "my_card_model.h"
#include "shared_widgets.h"
#include "snack_bar.h"
#include "spending/spending_test_support.h"
#include "spending_csv.h"
#include "spending_page.h"
#include "spending_report.h"
#include "spending_row_list.h"
#include "support/app_environment.h"
#include "support/scripted_my_card_repository.h"
#include "support/special_files.h"

namespace quendra {
namespace {

using testing::AppEnvironment;
// Upper bound for each poll, because the bloc answers events asynchronously and the widgets follow
// its state.
constexpr int kWaitMs = 10000;

// The parsed sample document, in the form the scripted repository hands back as a card's detail
// answer.
SharedJson documentOf(const QString& id) {
    const QByteArray bytes = testing::sampleDocument(id);
    return SharedJson::parse(bytes.constBegin(), bytes.constEnd());
}

// Cards with no document yet; the " 카드" suffix lets a test find a card's row by its visible name.
QList<MyCardPtr> listOfCards() {
    QList<MyCardPtr> cards;
    for (const QString& id : APIManager::myCardIds()) {
        auto card = MyCardModel::convenient(id);
        card->cardName = id + QStringLiteral(" 카드");
        cards << card;
    }
    return cards;
}

// Collects only accessible children that have no `QObject`, which is how the charts expose their
// bars and slices to screen readers.
QStringList childNames(QWidget* widget) {
    QStringList names;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    for (int i = 0; i < iface->childCount(); ++i) {
        if (!iface->child(i)->object()) names << iface->child(i)->text(QAccessible::Name);
    }
    return names;
}

// An empty string when no child has focus, so a comparison then fails instead of crashing.
QString focusChildName(QWidget* widget) {
    QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(widget)->focusChild();
    return focus ? focus->text(QAccessible::Name) : QString();
}

// Searches nested labels too and skips empty ones, so a panel's messages can be checked without
// knowing its layout.
QStringList labelTexts(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts << label->text();
    }
    return texts;
}

// The repository and the table are declared before `bloc`, which takes both at construction;
// `page` stays null until `show` creates it.
class SpendingPageTest : public ::testing::Test {
protected:
    AppEnvironment env;
    std::shared_ptr<testing::ScriptedMyCardRepository> repository =
        std::make_shared<testing::ScriptedMyCardRepository>();
    std::shared_ptr<MerchantCategoryTable> table = std::make_shared<MerchantCategoryTable>();
    SpendingBloc bloc{repository, table};
    SpendingPage* page = nullptr;
    QList<MyCardPtr> cards;

    // Waiting until the window is active lets the later key clicks and focus changes reach the
    // page.
    void show(QSize size = QSize(800, 720)) {
        page = new SpendingPage(bloc, env.preferences());
        env.showWindow(page, size);
        env.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(env.window.get()));
    }

    // The model of whichever state the bloc holds now; tests read it only after `load` has reached
    // the loaded state.
    SpendingPageModelPtr model() const { return bloc.state()->pageModel; }

    // True as soon as the bloc's current state has dynamic type `S`, false if that has not
    // happened within `kWaitMs`.
    template <typename S>
    bool waitFor() {
        return QTest::qWaitFor(
            [&] { return std::dynamic_pointer_cast<const S>(bloc.state()) != nullptr; }, kWaitMs);
    }

    // The list and every document; `failing` names cards whose document fails.
    void load(const QStringList& failing = {}) {
        // The page must first ask for the list; only after the list is answered does it request
        // one document per card.
        ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, kWaitMs));
        cards = listOfCards();
        repository->answerList(0, cards);
        ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 4; }, kWaitMs));
        for (std::size_t i = 0; i < 4; ++i) {
            // The card id is read from each request, because the requests need not follow the
            // list's order.
            const QString id = repository->details[i].first->cardId;
            if (failing.contains(id)) {
                repository->failDetail(i);
            } else {
                repository->answerDetail(i, documentOf(id));
            }
        }
        // Both the bloc state and the page mode are required, so the tests start from a page that
        // has drawn the loaded state.
        ASSERT_TRUE(waitFor<SpendingStateLoaded>());
        ASSERT_EQ(page->mode(), SpendingPage::Mode::Loaded);
    }

    // The month label updates after the model, so waiting on both avoids reading a heading that is
    // still stale.
    void waitForMonth(const QString& month) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return model()->month == month && page->monthLabel()->text() == monthHeading(month);
            },
            kWaitMs))
            << model()->month.toStdString();
    }

    // A snack bar with this text in the page's window.
    bool snackShows(const QString& text) {
        // Checks the queued messages as well, since an earlier snack may still be on screen when
        // this one is posted.
        return QTest::qWaitFor(
            [&] {
                SnackBarMessenger* messenger = SnackBarMessenger::of(page->window());
                return (messenger->current() && messenger->current()->message() == text) ||
                       messenger->queued().contains(text);
            },
            kWaitMs);
    }
};

// --- States --------------------------------------------------------------------------

TEST_F(SpendingPageTest, LoadingListsTheCardsAndWhereEachDocumentStands) {
    show();
    // Shown for the first time: the page asks for the cards once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, kWaitMs));
    // Until the list is answered the page shows only the loading panel with its progress
    // indicator.
    EXPECT_EQ(page->mode(), SpendingPage::Mode::Loading);
    EXPECT_EQ(page->statePanel()->objectName(), "SpendingLoading");
    EXPECT_FALSE(page->content()->isVisible());
    EXPECT_FALSE(page->statePanel()->findChildren<ProgressIndicator*>().isEmpty());

    cards = listOfCards();
    repository->answerList(0, cards);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 4; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->stateCardList() && page->stateCardList()->rows().size() == 4; },
        kWaitMs));
    // Answering only the first document marks that row as loaded while the others keep their
    // loading subtitle.
    repository->answerDetail(0, documentOf(cards[0]->cardId));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->stateCardList()->rows()[0].subtitle == "불러왔어요"; }, kWaitMs));
    EXPECT_EQ(page->stateCardList()->rows()[1].subtitle, "불러오는 중");
    EXPECT_EQ(page->mode(), SpendingPage::Mode::Loading);
    // Nothing is drawn from half the documents.
    EXPECT_FALSE(page->content()->isVisible());

    // Showing the page again asks nothing more.
    page->hide();
    // Hiding and showing the page again must not start a second list request.
    page->show();
    QApplication::processEvents();
    EXPECT_EQ(repository->lists.size(), 1u);
}

TEST_F(SpendingPageTest, NoCardsShowsTheNoCardsPanel) {
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, kWaitMs));
    // An empty card list leads straight to the no-cards state, and no document is requested.
    repository->answerList(0, {});
    ASSERT_TRUE(waitFor<SpendingStateNoCards>());
    EXPECT_EQ(page->mode(), SpendingPage::Mode::NoCards);
    const QStringList texts = labelTexts(page->statePanel());
    EXPECT_TRUE(texts.contains("연동된 카드가 없습니다.")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("마이데이터를 연동해보세요."));
    EXPECT_FALSE(page->content()->isVisible());
}

TEST_F(SpendingPageTest, NoDataShowsItsMessageAndTheFailedCardToRetry) {
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, kWaitMs));
    cards = listOfCards().mid(0, 2);
    repository->answerList(0, cards);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 2; }, kWaitMs));
    // Without a document argument the card counts as read but has no months; with the second card
    // failing, no month exists at all.
    repository->answerDetail(0);  // read, but without a single month
    repository->failDetail(1);
    ASSERT_TRUE(waitFor<SpendingStateNoData>());
    EXPECT_EQ(page->mode(), SpendingPage::Mode::NoData);
    EXPECT_TRUE(labelTexts(page->statePanel()).contains("지출 내역이 없습니다."));
    // Only the failed card is offered, with its retry.
    ASSERT_EQ(page->stateCardList()->rows().size(), 1);
    const SpendingRow row = page->stateCardList()->rows()[0];
    EXPECT_EQ(row.title, cards[1]->cardName);
    EXPECT_EQ(row.note, "다시 시도");
    // Activating the row retries only that card's document, as the third detail request.
    emit page->stateCardList()->rowActivated(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 3; }, kWaitMs));
    EXPECT_EQ(repository->details[2].first, cards[1]);
}

TEST_F(SpendingPageTest, ErrorOffersARetryThatLoadsAgain) {
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, kWaitMs));
    // A failed list request leads to the error state, whose single tap area asks for the list
    // again.
    repository->failList(0);
    ASSERT_TRUE(waitFor<SpendingStateError>());
    EXPECT_EQ(page->mode(), SpendingPage::Mode::Error);
    EXPECT_TRUE(labelTexts(page->statePanel()).contains("오류가 발생했습니다."));
    // The retry link is the error panel's button.
    const QList<TapArea*> links = page->statePanel()->findChildren<TapArea*>();
    ASSERT_EQ(links.size(), 1);
    // `accessiblePress(-1)` presses the link the way an assistive tool would, with no mouse
    // position.
    links[0]->accessiblePress(-1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 2; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->mode() == SpendingPage::Mode::Loading; }));
}

TEST_F(SpendingPageTest, AFailedCardIsARowToRetryWhileTheRestIsDrawn) {
    show();
    const QString failing = APIManager::myCardIds()[1];
    // The second card's document fails while the other three are answered, so the month is drawn
    // without it.
    load({failing});
    const QString failedName = failing + QStringLiteral(" 카드");
    EXPECT_TRUE(page->content()->isVisible());
    EXPECT_TRUE(page->missingLabel()->isVisible());
    EXPECT_TRUE(page->missingLabel()->text().contains(failedName));
    // The chart's legend names only the cards that were read.
    QStringList legend;
    for (const LegendEntry& entry : page->legend()->entries()) legend << entry.text;
    EXPECT_FALSE(legend.contains(failedName));
    EXPECT_EQ(legend.size(), 3);

    const QList<SpendingRow>& rows = page->cardList()->rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].title, failedName);
    EXPECT_EQ(rows[1].note, "다시 시도");
    // A failed card's row shows the retry note in place of an amount.
    EXPECT_TRUE(rows[1].amount.isEmpty());

    // Enter on the row reads that card's document again.
    page->cardList()->setFocus(Qt::TabFocusReason);
    page->cardList()->setFocusedRow(1);
    // The retry is the fifth detail request: four first answers and then this one.
    QTest::keyClick(page->cardList(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 5; }, kWaitMs));
    ASSERT_EQ(repository->details[4].first->cardId, failing);
    repository->answerDetail(4, documentOf(failing));
    // Once the retried document arrives, the missing-card notice goes away and the legend lists
    // all four cards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->missingLabel()->isVisible(); }, kWaitMs));
    EXPECT_EQ(page->legend()->entries().size(), 4);
    EXPECT_EQ(page->cardList()->rows()[1].note.contains("다시 시도"), false);
}

TEST_F(SpendingPageTest, LoadedShowsTheMonthTheMyCardsTabWouldSum) {
    show();
    load();
    const QString month = model()->month;
    EXPECT_EQ(page->monthLabel()->text(), monthHeading(month));
    // The headline is the sum of what the my-cards tab shows as each card's "사용 금액".
    qint64 sum = 0;
    // For a key such as "202609" this gives year 2026 and month 9, which are set on each card so
    // that `getFormattedApprovalMoneyAmount` reports that month.
    const auto [year, number] = CommonUtils::getYearMonthFromYYYYMMKey(month);
    for (const MyCardPtr& card : cards) {
        card->year = QString::number(year);
        card->month = QString::number(number);
        // The formatted won string is turned back into an integer, so the page's total must equal
        // what the my-cards tab would show added up.
        sum += CommonUtils::convertFormattedKRWToInt(card->getFormattedApprovalMoneyAmount());
    }
    EXPECT_EQ(page->totalLabel()->text(), wonText(sum));
    EXPECT_EQ(page->donut()->centreValue(), wonText(sum));
    // Every section has its figures.
    EXPECT_EQ(page->barChart()->bars().size(), 6);
    // Six months are charted, and the chosen one is the newest, in the last position.
    EXPECT_EQ(page->barChart()->chosenIndex(), 5);
    EXPECT_FALSE(page->categoryList()->rows().isEmpty());
    EXPECT_EQ(page->cardList()->rows().size(), 4);
    EXPECT_LE(page->merchantList()->rows().size(), 5);
    EXPECT_EQ(page->approvalList()->rows().size(), qsizetype(model()->listedApprovals.size()));
    EXPECT_FALSE(page->missingLabel()->isVisible());
    EXPECT_FALSE(page->showAllButton()->isVisible());
    // The first shown month is the newest, so only the step to an older month is possible.
    EXPECT_FALSE(page->newerButton()->isEnabled());
    EXPECT_TRUE(page->olderButton()->isEnabled());
}

// --- Keyboard and screen readers ------------------------------------------------------

TEST_F(SpendingPageTest, KeysStepMonthsAndStopAtTheEnds) {
    show();
    load();
    // Index 0 is the newest month; a larger index is older.
    const QStringList months = model()->months;  // newest first
    ASSERT_GE(months.size(), 3);
    ASSERT_EQ(model()->month, months[0]);
    page->monthHeader()->setFocus(Qt::TabFocusReason);
    struct Step {
        Qt::Key key;
        int month;
    };
    // Left and PageUp go to older months, Right and PageDown to newer ones: 0 to 1 to 2, back to
    // 1, then 0.
    const Step steps[] = {
        {Qt::Key_Left, 1}, {Qt::Key_PageUp, 2}, {Qt::Key_Right, 1}, {Qt::Key_PageDown, 0}};
    for (const Step& step : steps) {
        // Keys go to whichever widget has focus inside the header, not to the header widget
        // itself.
        QTest::keyClick(QApplication::focusWidget(), step.key);
        waitForMonth(months[step.month]);
    }
    // At the newest month a step forward changes nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(model()->month, months[0]);
    // The step buttons do the same.
    page->olderButton()->accessiblePress(-1);
    waitForMonth(months[1]);
    EXPECT_TRUE(page->newerButton()->isEnabled());
}

TEST_F(SpendingPageTest, ChartBarsAreNamedWithTheirFiguresAndChooseTheirMonth) {
    show();
    load();
    StackedBarChart* chart = page->barChart();
    const QStringList names = childNames(chart);
    ASSERT_EQ(names.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const MonthBar& bar = model()->chartMonths[std::size_t(i)];
        // Each bar's accessible name is its month heading followed by its total, in the same order
        // as `chartMonths`.
        EXPECT_EQ(names[i], monthHeading(bar.month) + ", " + wonText(bar.total));
    }
    EXPECT_TRUE(names[5].contains(QRegularExpression("^\\d{4}년 \\d{1,2}월, [\\d,]+원$")))
        << names[5].toStdString();

    chart->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->hasFocus(); }));
    // Focus starts on the chosen bar, so two Left presses move it to index 3.
    EXPECT_EQ(chart->focusedIndex(), 5);
    QTest::keyClick(chart, Qt::Key_Left);
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_EQ(focusChildName(chart), names[3]);
    // The chart keeps Left for its bars: the month stays until Enter.
    EXPECT_EQ(model()->month, model()->chartMonths[5].month);
    EXPECT_FALSE(chart->shownFigures().isEmpty());
    QTest::keyClick(chart, Qt::Key_Return);
    waitForMonth(model()->chartMonths[3].month);
    EXPECT_EQ(page->barChart()->chosenIndex(), 3);
}

TEST_F(SpendingPageTest, ChoosingACategoryListsItsApprovals) {
    show();
    load();
    DonutChart* donut = page->donut();
    const QStringList names = childNames(donut);
    // One accessible slice per category, in the same order as the model's category list.
    ASSERT_EQ(names.size(), qsizetype(model()->spending->categories.size()));
    const CategorySpending& second = model()->spending->categories[1];
    EXPECT_TRUE(names[1].startsWith(second.category + ", " + wonText(second.amount)))
        << names[1].toStdString();

    donut->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return donut->hasFocus(); }));
    // Focus starts on slice 0, Right moves it to slice 1, and Space chooses that category.
    QTest::keyClick(donut, Qt::Key_Right);
    EXPECT_EQ(focusChildName(donut), names[1]);
    QTest::keyClick(donut, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model()->category && *model()->category == second.category; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->showAllButton()->isVisible(); }, kWaitMs));
    // The approvals heading becomes the category, "승인 내역", and the category's approval count
    // followed by "건".
    EXPECT_EQ(page->approvalsHeading()->text(),
              second.category + " 승인 내역 " + QString::number(second.approvals.size()) + "건");
    EXPECT_EQ(page->approvalList()->rows().size(), qsizetype(second.approvals.size()));
    EXPECT_TRUE(page->categoryList()->rows()[1].selected);
    EXPECT_EQ(page->donut()->chosenIndex(), 1);

    // "Show all" clears the category and lists every approval of the month again.
    page->showAllButton()->accessiblePress(-1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model()->category; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->showAllButton()->isVisible(); }, kWaitMs));
    EXPECT_EQ(page->approvalList()->rows().size(), qsizetype(model()->spending->approvals.size()));
}

TEST_F(SpendingPageTest, ARowsMenuMovesItsMerchantToAnotherCategory) {
    show();
    load();
    SpendingRowList* list = page->approvalList();
    ASSERT_FALSE(list->rows().isEmpty());
    const QString merchant = model()->listedApprovals[0].approval->merchantName;
    const QString before = table->categoryOf(merchant);
    // The target always differs from the current category: "교육", or "여행/항공" when the merchant is
    // already in "교육".
    const QString target = before == "교육" ? QStringLiteral("여행/항공") : QStringLiteral("교육");

    list->setFocus(Qt::TabFocusReason);
    list->setFocusedRow(0);
    // The Menu key on the focused row opens the category menu, with the merchant's current
    // category checked.
    QTest::keyClick(list, Qt::Key_Menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->categoryMenu() != nullptr; }));
    QMenu* menu = page->categoryMenu();
    QAction* choice = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == before) {
            EXPECT_TRUE(action->isChecked());
        }
        if (action->text() == target) choice = action;
    }
    ASSERT_NE(choice, nullptr);
    choice->trigger();
    // The move is recorded in the shared table first, and the analysis is then recomputed from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->categoryOf(merchant) == target; }, kWaitMs));
    // The analysis follows: the merchant's approvals now count under the new category.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QString& category : page->view().categories) {
                if (category == target) return true;
            }
            return false;
        },
        kWaitMs));
    EXPECT_TRUE(page->approvalList()->rows()[0].subtitle.contains(target));
    // The menu may still be open after the triggered action, so it is closed before the page is
    // torn down.
    menu->close();
}

// --- Export and print ------------------------------------------------------------------

TEST_F(SpendingPageTest, CsvButtonSavesThroughTheChosenFileAndSaysSo) {
    show();
    load();
    QTemporaryDir dir;
    QString answer;
    QString suggested;
    int asked = 0;
    // The chooser answers at once with `answer`; an empty answer stands for a cancelled dialog.
    page->setFileChooser([&](QWidget*, const QString&, const QString& name, const QString&,
                             std::function<void(const QString&)> done) {
        ++asked;
        suggested = name;
        done(answer);
    });

    // Cancelled: nothing written, nothing said.
    answer.clear();
    page->csvButton()->accessiblePress(-1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(SnackBarMessenger::of(page->window())->current(), nullptr);

    answer = dir.filePath("month.csv");
    page->csvButton()->accessiblePress(-1);
    // The suggested name puts a dash inside the month key, e.g. "202609" gives "지출분석_2026-09.csv".
    EXPECT_EQ(suggested,
              "지출분석_" + model()->month.left(4) + "-" + model()->month.mid(4) + ".csv");
    QFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The saved file is byte for byte what `SpendingCsv::build` gives for the month shown.
    EXPECT_EQ(bytes, SpendingCsv::build(*model()->spending));
    EXPECT_TRUE(snackShows("CSV 파일을 저장했어요."));

    // A folder that does not exist: the failure is told, not hidden.
    answer = dir.filePath("missing/month.csv");
    page->csvButton()->accessiblePress(-1);
    EXPECT_FALSE(QFile::exists(answer));
    // The failure message can be queued behind the earlier success message, so both the current
    // and the queued messages are searched.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            SnackBarMessenger* messenger = SnackBarMessenger::of(page->window());
            for (const QString& text : messenger->queued()) {
                if (text.startsWith("CSV 파일을 저장하지 못했어요")) return true;
            }
            return messenger->current() &&
                   messenger->current()->message().startsWith("CSV 파일을 저장하지 못했어요");
        },
        kWaitMs));
}

// "지난달" is the calendar month before; without its data the page says so
// instead of comparing with some earlier month.
TEST_F(SpendingPageTest, ChangeIsAgainstTheCalendarMonthBeforeOrSaysThereIsNone) {
    show();
    load();
    const struct {
        const char* month;
        const char* expectedStart;
    } cases[] = {{"202609", "지난달보다 "},
                 {"202604", "지난달(2026년 3월)은 사용 기록이 없어 비교할 수 없어요"},
                 {"202209", "지난달보다 "},
                 {"202204", "지난달(2022년 3월)은 사용 기록이 없어 비교할 수 없어요"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        // The month is chosen through the bloc directly, so months that the chart's six bars do
        // not reach can be reached as well.
        bloc.add<SpendingEventMonthChosen>(QString::fromLatin1(c.month));
        waitForMonth(QString::fromLatin1(c.month));
        const QString text = page->changeLabel()->text();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.expectedStart))) << text.toStdString();
        EXPECT_TRUE(page->changeLabel()->isVisibleTo(page));
        // The change line never names a month other than the one right before as its basis.
        EXPECT_FALSE(text.contains(QStringLiteral("2022년 9월보다")));
    }
}

// The title bar's "⋮" holds the page's own actions, usable once a month is shown.
TEST_F(SpendingPageTest, TitleBarMenuHoldsExportPrintAndPdf) {
    // With this preference the page is shown inside `ExpensesPage`, whose title bar offers the
    // more button.
    env.preferences().setUseBottomNavigationBar(true);
    page = new SpendingPage(bloc, env.preferences());
    auto* expenses = new ExpensesPage(env.preferences(), page);
    env.showWindow(expenses, QSize(800, 720));
    ASSERT_TRUE(expenses->moreButton());
    QStringList texts;
    for (const QAction* action : page->actions()) {
        texts << action->text();
        // Before any month is loaded there is nothing to export, so all three actions start
        // disabled.
        EXPECT_FALSE(action->isEnabled()) << "nothing to export yet";
    }
    EXPECT_EQ(texts, (QStringList{"CSV로 내보내기", "인쇄", "PDF로 저장"}));
    load();
    for (const QAction* action : page->actions()) EXPECT_TRUE(action->isEnabled());

    expenses->moreButton()->accessiblePress(-1);
    ASSERT_TRUE(expenses->actionsMenu());
    // The title bar menu holds the page's own action objects, not copies of them.
    EXPECT_EQ(expenses->actionsMenu()->actions(), page->actions());
    QString suggested;
    // This chooser never calls `done`, so only the suggested name is checked and no file is
    // written.
    page->setFileChooser([&](QWidget*, const QString&, const QString& name, const QString&,
                             std::function<void(const QString&)>) { suggested = name; });
    expenses->actionsMenu()->actions().first()->trigger();
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".csv"))) << suggested.toStdString();
    expenses->actionsMenu()->close();
}

TEST_F(SpendingPageTest, PdfHoldsTheReportOnPages) {
    show();
    load();
    QTemporaryDir dir;
    const QString path = dir.filePath("month.pdf");
    page->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&,
                             std::function<void(const QString&)> done) { done(path); });
    page->pdfButton()->accessiblePress(-1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The month's approvals do not fit one page.
    EXPECT_GT(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1)
        << "pages: " << bytes.count("/Type /Page");
    EXPECT_TRUE(snackShows("PDF 파일을 저장했어요."));
}

// Both buttons refuse a device, pipe, socket or folder in the file's place
// (also behind a link), say why, and leave it what it was.
TEST_F(SpendingPageTest, ExportButtonsNeverWriteOverWhatIsNotARegularFile) {
    show();
    load();
    QTemporaryDir dir;
    // Each special file keeps its type through the attempt; `kind` is the word the failure message
    // must contain.
    const auto targets = testing::makeSpecialFiles(dir.path());
    QString answer;
    page->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&,
                             std::function<void(const QString&)> done) { done(answer); });
    // The CSV message puts a colon before the reason and the PDF message a full stop; both then
    // name the path.
    const struct {
        const char* button;
        std::function<void()> press;
        QString failure;
    } buttons[] = {
        {"CSV", [&] { page->csvButton()->accessiblePress(-1); },
         QStringLiteral("CSV 파일을 저장하지 못했어요: cannot write ")},
        {"PDF", [&] { page->pdfButton()->accessiblePress(-1); },
         QStringLiteral("PDF 파일을 저장하지 못했어요. cannot write ")},
    };
    for (const auto& button : buttons) {
        for (const testing::SpecialFile& target : targets) {
            SCOPED_TRACE(std::string(button.button) + " " + target.path.toStdString());
            const mode_t type = testing::fileTypeOf(target.path);
            answer = target.path;
            button.press();
            const QString expected = button.failure + target.path;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    SnackBarMessenger* messenger = SnackBarMessenger::of(page->window());
                    const auto matches = [&](const QString& text) {
                        return text.startsWith(expected) && text.contains(target.kind);
                    };
                    if (messenger->current() && matches(messenger->current()->message()))
                        return true;
                    return std::any_of(messenger->queued().begin(), messenger->queued().end(),
                                       matches);
                },
                kWaitMs));
            EXPECT_EQ(testing::fileTypeOf(target.path), type);
        }
    }
}

TEST_F(SpendingPageTest, ReportPagesHoldTheAnalysisInOrder) {
    show();
    load();
    // A4 proportions at the report's own width, one image per page.
    const QSize size(640, 905);
    std::vector<QImage> pages;
    QPainter painter;
    // Ends the painter on the previous page before adding a new image, because `emplace_back` can
    // move the earlier images in memory.
    auto start = [&] {
        pages.emplace_back(size, QImage::Format_ARGB32_Premultiplied);
        pages.back().fill(Qt::white);
        painter.begin(&pages.back());
    };
    start();
    paintSpendingReport(
        painter, QSizeF(size),
        [&] {
            painter.end();
            start();
        },
        page->view());
    painter.end();
    // Setting this variable to a folder keeps each page there as a PNG, so it can be looked at.
    if (qEnvironmentVariableIsSet("QUENDRA_KEEP_REPORT_PAGES")) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            pages[i].save(qEnvironmentVariable("QUENDRA_KEEP_REPORT_PAGES") +
                          QStringLiteral("/page%1.png").arg(i));
        }
    }
    // The month's rows do not fit one page, and no page is left blank.
    const double rows = page->categoryList()->rows().size() + page->cardList()->rows().size() +
                        page->notCountedList()->rows().size() +
                        page->merchantList()->rows().size() + page->approvalList()->rows().size();
    // A lower bound on the page count: e.g. 40 rows of 30 px need 1200 px, more than one 905 px
    // page, so at least two pages.
    EXPECT_GE(double(pages.size()), rows * SpendingRowList::rowHeight() / size.height());
    for (const QImage& image : pages) {
        bool drawn = false;
        // Sampling every second pixel is enough to find any ink on a page that should not be
        // blank.
        for (int y = 0; y < image.height() && !drawn; y += 2) {
            for (int x = 0; x < image.width() && !drawn; x += 2) {
                drawn = image.pixel(x, y) != qRgb(255, 255, 255);
            }
        }
        EXPECT_TRUE(drawn);
    }
}

// Every page says which it is of how many; a list that runs on to another page
// repeats its heading there.
TEST_F(SpendingPageTest, ReportPagesAreNumberedAndContinuedListsKeepTheirHeading) {
    show();
    load();
    const QSize size(640, 905);
    QImage paper(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&paper);
    int newPages = 0;
    // The callback runs once per page break, so the returned list holds one more page than there
    // were breaks.
    const std::vector<ReportPage> pages = paintSpendingReport(
        painter, QSizeF(size), [&] { ++newPages; }, page->view());
    painter.end();
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(int(pages.size()), newPages + 1);
    bool continued = false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        // Footers read "1 / 3", "2 / 3" and so on, with the total known only after the whole
        // report is laid out.
        EXPECT_EQ(pages[i].footer, QStringLiteral("%1 / %2").arg(i + 1).arg(pages.size()));
        // No page opens in the middle of a list without saying which list it is.
        EXPECT_FALSE(pages[i].headings.isEmpty());
        for (const QString& heading : pages[i].headings) {
            // A heading marked "(계속)" can appear only after the first page, and it must be the
            // first heading on its page.
            if (heading.endsWith(QStringLiteral(" (계속)"))) {
                continued = true;
                EXPECT_GT(i, 0u);
                EXPECT_EQ(pages[i].headings.first(), heading) << "it opens the page";
            }
        }
    }
    EXPECT_TRUE(continued);
    const QString approvals = page->view().approvalsHeading;
    // The approvals list comes last, so the last page holds its heading or its continued heading.
    EXPECT_TRUE(pages.back().headings.contains(approvals + QStringLiteral(" (계속)")) ||
                pages.back().headings.contains(approvals));
}

// The paper keeps at least 15 mm free on every side, also where the device
// (a PDF writer at its defaults, a printer set narrower) would give less.
TEST_F(SpendingPageTest, ReportMarginsAreAtLeastFifteenMillimetres) {
    show();
    load();
    QTemporaryDir dir;
    // The writer keeps its default margins, while the printer is set to 3 mm on three sides and 30
    // mm on the right.
    QPdfWriter writer(dir.filePath("report.pdf"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printer.setPageMargins(QMarginsF(3, 3, 30, 3), QPageLayout::Millimeter);
    for (QPagedPaintDevice* device : std::initializer_list<QPagedPaintDevice*>{&writer, &printer}) {
        ASSERT_TRUE(paintSpendingReport(*device, page->view()));
        const QMarginsF margins = device->pageLayout().margins(QPageLayout::Millimeter);
        // The 1e-6 allowance absorbs rounding in the unit conversion of the margins.
        EXPECT_GE(margins.left(), 15 - 1e-6);
        EXPECT_GE(margins.top(), 15 - 1e-6);
        EXPECT_GE(margins.bottom(), 15 - 1e-6);
        EXPECT_GE(margins.right(), 15 - 1e-6);
    }
    // Margins are only raised to 15 mm, never lowered, so the 30 mm right margin is kept.
    EXPECT_NEAR(printer.pageLayout().margins(QPageLayout::Millimeter).right(), 30, 1e-6)
        << "a wider margin the user chose stays";
}

// --- Narrow window ---------------------------------------------------------------------

// A card's line keeps its rate whatever the width: the benefits give way to it.
TEST_F(SpendingPageTest, CardRowsKeepTheirRateAtEveryWidth) {
    show(QSize(800, 720));
    load();
    for (const int width : {360, 480, 800}) {
        SCOPED_TRACE(width);
        env.window->resize(width, 720);
        AppEnvironment::settle();
        SpendingRowList* list = page->cardList();
        int rated = 0;
        for (int i = 0; i < list->rows().size(); ++i) {
            const SpendingRow& row = list->rows()[i];
            // Rows without a kept part have no rate and are skipped; at least one rated row must
            // exist at each width.
            if (row.subtitleKept.isEmpty()) continue;
            ++rated;
            EXPECT_TRUE(row.subtitleKept.startsWith(QStringLiteral("사용액 대비 혜택 ")));
            const QString drawn = list->drawnSubtitle(i);
            EXPECT_TRUE(drawn.endsWith(row.subtitleKept)) << drawn.toStdString();
            // The full line is the subtitle, a middle dot and the rate; otherwise only the rate
            // remains, or the line is cut with an ellipsis (U+2026) before the rate.
            const bool whole = drawn == row.subtitle + QStringLiteral(" · ") + row.subtitleKept;
            if (!whole) {
                EXPECT_TRUE(drawn == row.subtitleKept || drawn.contains(QChar(0x2026)))
                    << drawn.toStdString();
            }
        }
        EXPECT_GT(rated, 0);
    }
}

TEST_F(SpendingPageTest, AtThreeHundredSixtyPixelsNothingIsCut) {
    show(QSize(360, 720));
    load();
    AppEnvironment::settle();
    QWidget* content = page->content();
    const int right = content->width();
    ASSERT_GT(right, 0);
    ASSERT_LE(right, 360);
    for (QWidget* part : content->findChildren<QWidget*>()) {
        if (!part->isVisible()) continue;
        // Each visible descendant's rectangle, mapped into the content's coordinates, must lie
        // within zero and the content's width.
        const QRect inContent(part->mapTo(content, QPoint(0, 0)), part->size());
        EXPECT_GE(inContent.left(), 0) << part->objectName().toStdString();
        EXPECT_LE(inContent.right(), right) << part->objectName().toStdString();
    }
    // The buttons keep their whole text.
    for (TapArea* button : {page->csvButton(), page->printButton(), page->pdfButton()}) {
        const QLabel* label = button->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        // A label at least as wide as its size hint shows its whole text without eliding.
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    // Charts come before the lists.
    const int chartTop = page->barChart()->mapTo(content, QPoint(0, 0)).y();
    const int donutTop = page->donut()->mapTo(content, QPoint(0, 0)).y();
    // In the narrow layout both charts sit above the category list.
    EXPECT_LT(chartTop, page->categoryList()->mapTo(content, QPoint(0, 0)).y());
    EXPECT_LT(donutTop, page->categoryList()->mapTo(content, QPoint(0, 0)).y());
}

}  // namespace
}  // namespace quendra
