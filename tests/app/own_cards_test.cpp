// The user's own cards through the application root in a shown window,
// against the sample back-end: adding a card from the catalogue, importing
// statements (chooser, drop, column choice, refused rows), undoing an import,
// renaming and removing, the sample cards hidden and shown again, and an own
// card's month on the my-cards tab, the expenses tab and the ranking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "add_own_card_dialog.h"
#include "api_manager.h"
#include "app.h"
#include "app_test_support.h"
#include "card_ranking_bloc.h"
#include "column_mapping_dialog.h"
#include "estimate_texts.h"
#include "home_page.h"
#include "home_tabs.h"
#include "import_list_dialog.h"
#include "my_card_bloc.h"
#include "my_card_list_item.h"
#include "my_card_page.h"
#include "navigator.h"
#include "own_card_store.h"
#include "own_card_workflow.h"
#include "refused_rows_dialog.h"
#include "route_manager.h"
#include "settings_list.h"
#include "settings_page.h"
#include "spending_bloc.h"
#include "statement_import_flow.h"
#include "statement_importer.h"
#include "support/sample_backend_process.h"
#include "support/test_support.h"

using namespace quendra;

namespace {

// Catalogue id of the card every adding test uses; the ranking check later looks its backtest up
// by this same key.
const QString kCardId = QStringLiteral("KB_00100_00");
// The exact name the store keeps, the add dialog's result rows start with and the card name label
// carries as its tooltip.
const QString kCardName = QStringLiteral("KB국민 스타일 II 체크카드");

// The fixture directory macro and the "/statements/" literal join at compile time, so the argument
// is only a file name such as "statement_cp949.csv".
QString statement(const QString& name) {
    return QStringLiteral(QUENDRA_TEST_FIXTURES "/statements/") + name;
}

// The September of the sample statements: 12 readable rows (a cancellation
// netted whole, a partial one netted to 20,000원), one refused at line 16.
constexpr qint64 kSeptemberTotal = 1'359'870;

// Each test gets its own sample back-end, started application and 800×1000 window; members
// initialise in declaration order, so `backend` must stay above `app`, whose initialiser reads
// `backend.baseUrl()`.
class OwnCardsTest : public ::testing::Test {
protected:
    // The my-cards data URL must point at this back-end before `start()` builds the pages that
    // fetch it.
    void SetUp() override {
        app->api().setMyCardDataUrl(backend.origin() + QStringLiteral("/my-cards"));
        window.resize(800, 1000);
    }
    void TearDown() override {
        // Dialogs still open belong to the window.
        app.reset();
    }

    // `ownCards()` can return null, so this throws instead of dereferencing; googletest reports an
    // exception escaping a test body as a failure.
    OwnCardStore& store() {
        OwnCardStore* opened = app->ownCards();
        if (!opened) throw std::runtime_error("own-card store not open");
        return *opened;
    }
    // Puts a card and its statement straight into the store, with no dialogs, so a test that calls
    // this before `start()` sees the own card on the very first listing.
    OwnCard addWithStatement(const QString& file) {
        const OwnCard card = store().addCard(kCardId, kCardName);
        StatementImporter(store()).commit(card.id, StatementImporter::readFile(file, {}));
        return card;
    }
    // Null while something else is on top of the navigator, for example the ranking route pushed
    // below.
    HomePage* home() const { return qobject_cast<HomePage*>(navigator()->currentWidget()); }
    Navigator* navigator() const { return app->frame()->navigator(); }
    // Waits for both the exposed window and the home page's shell, because the tab helpers below
    // dereference `home()->shell()` without checking.
    void start() {
        app->build(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return home() && home()->shell(); }));
    }
    // Taps the tab on every call; the tests compare the returned pointer with an earlier one to
    // show the same page object survives tab switches.
    MyCardPage* myCards() {
        home()->shell()->onTabTapped(HomeTabs::kMyCardTab);
        return qobject_cast<MyCardPage*>(home()->shell()->page(HomeTabs::kMyCardTab));
    }
    // The tab lists `count` cards, each with its month read and drawn.
    bool listed(MyCardPage* page, int count) {
        // Looked up once; the reference is polled inside the lambda for up to 20 seconds.
        const MyCardBloc& bloc = app->registry().lookup<MyCardBloc>();
        return QTest::qWaitFor(
            [&] {
                // Only a loaded or detail-info state counts, since in any other state the model's
                // card list may still be the previous one.
                if (!dynamic_cast<const MyCardStateLoaded*>(bloc.state().get()) &&
                    !dynamic_cast<const MyCardDetailInfoState*>(bloc.state().get()))
                    return false;
                const auto& cards = bloc.pageModel()->cards;
                // Both the model and the built widgets must hold `count` cards, so a model updated
                // before its items are rebuilt does not pass.
                if (cards.size() != count || page->builtItems().size() != count) return false;
                for (const auto& card : cards)
                    if (!card->isDetailInfoLoaded) return false;
                // Each item must be shown and have three "RowValue" labels, because the tests
                // index values 0 to 2 directly.
                for (const MyCardListItem* item : page->builtItems()) {
                    if (!item->isVisible() || !item->summary()) return false;
                    if (item->summary()->findChildren<QLabel*>("RowValue").size() != 3)
                        return false;
                }
                return true;
            },
            20000);
    }
    // Texts of the summary's labels with this object name, in the order `findChildren` returns
    // them; tests rely on that order for total, discount and the third row.
    static QStringList rowTexts(MyCardListItem* item, const char* name) {
        QStringList texts;
        for (QLabel* label : item->summary()->findChildren<QLabel*>(name)) texts << label->text();
        return texts;
    }
    // Dereferenced unchecked: the workflow is expected whenever the app is started.
    OwnCardWorkflow& workflow() const { return *app->ownCardWorkflow(); }
    // The closing word of the import under way.
    QMessageBox* importMessage() {
        // A QPointer, so a box deleted between polls reads as null instead of dangling.
        QPointer<QMessageBox> box;
        const bool shown = QTest::qWaitFor(
            [&] {
                box = window.findChild<QMessageBox*>(QStringLiteral("ImportMessage"));
                return box && box->isVisible();
            },
            20000);
        // Null after the 20-second timeout; every caller asserts on it.
        return shown ? box.data() : nullptr;
    }

    // The back-end process the settings, the my-cards URL and every fetch point at.
    quendra::testing::SampleBackendProcess backend;
    quendra::testing::AppStart run;
    QWidget window;
    // Started with settings for the back-end declared above.
    std::unique_ptr<App> app = run.start(quendra::testing::settingsFor(backend.baseUrl()));
};

// The statement is stored before the window is built, so the tab's first listing already shows the
// one own card.
TEST_F(OwnCardsTest, AnOwnCardReplacesTheSamplesEverywhereAndTheSwitchShowsThemAgain) {
    addWithStatement(statement("statement_cp949.csv"));
    start();
    MyCardPage* page = myCards();
    ASSERT_TRUE(page);
    // One card, not five: an own card replaces the four samples.
    ASSERT_TRUE(listed(page, 1));
    MyCardListItem* item = page->builtItems().first();
    EXPECT_TRUE(item->card()->isOwnCard());
    EXPECT_EQ(item->summary()->findChild<QLabel*>("CardName")->toolTip(), kCardName);
    EXPECT_EQ(item->card()->cardNum, QStringLiteral("****-****-****-1234"));
    // The month comes from the statement's approvals, a fixed 2026 September.
    EXPECT_EQ(page->monthLabel()->text(), QStringLiteral("2026년 9월"));
    const QStringList values = rowTexts(item, "RowValue");
    // The first and third rows both show `kSeptemberTotal` with digit grouping and "원".
    EXPECT_EQ(values[0], QStringLiteral("1,359,870원"));
    EXPECT_EQ(values[2], QStringLiteral("1,359,870원"));
    // The card's terms through the engine: 1% everywhere capped at 10,000원,
    // and transit's 10% on the 1,400원 subway fare.
    EXPECT_EQ(values[1], QStringLiteral("10,140원 할인"));
    // Two of the three row labels carry "(추정)", the estimated values.
    const QStringList labels = rowTexts(item, "RowLabel");
    EXPECT_TRUE(labels.filter(QStringLiteral("(추정)")).size() == 2)
        << labels.join('|').toStdString();
    // 30만원 reached: the last of the card's two stages.
    EXPECT_TRUE(item->card()->inLastPerformanceStage());

    // The expenses tab analyses the same approvals.
    home()->shell()->onTabTapped(HomeTabs::kExpensesTab);
    // The same approvals drive the expenses tab; its state is polled until it is the loaded kind.
    const SpendingBloc& spending = app->registry().lookup<SpendingBloc>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dynamic_cast<const SpendingStateLoaded*>(spending.state().get()); }, 20000));
    const SpendingPageModelPtr model = spending.state()->pageModel;
    // Months are "yyyyMM" strings.
    EXPECT_EQ(model->month, QStringLiteral("202609"));
    ASSERT_TRUE(model->spending);
    EXPECT_EQ(model->spending->total, kSeptemberTotal);
    // One card in the spending model, again the own card only.
    ASSERT_EQ(model->cards.size(), 1);
    EXPECT_TRUE(model->cards.first()->isOwnCard());

    // The ranking prices the catalogue on these approvals and marks the card
    // held; its months are the engine's own, so no "실제 혜택" is claimed.
    navigator()->pushNamed(app->routes().getCardRecommendURLString());
    // Up to 60 seconds, since the whole catalogue is priced on these approvals before the model is
    // complete.
    const CardRankingBloc& ranking = app->registry().lookup<CardRankingBloc>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll takes a fresh copy of the state handle instead of holding an old one.
            const auto state = ranking.state();
            return state->kind() == CardRankingState::Kind::Loaded &&
                   state->pageModel().isComplete();
        },
        60000));
    const auto state = ranking.state();
    // Points into the state kept alive by `state` just above, so `state` must outlive this
    // pointer.
    const CardRankingPageModel* rankingModel = &state->pageModel();
    // `value(0)` yields an empty string on an empty list instead of failing, so the comparison
    // reports the mismatch.
    EXPECT_EQ(rankingModel->profile.months.value(0), QStringLiteral("202609"));
    EXPECT_EQ(rankingModel->profile.totalAmount, kSeptemberTotal);
    // Checked with `count` first so a missing id fails here and not inside `at()`.
    ASSERT_TRUE(rankingModel->backtests.count(kCardId));
    EXPECT_EQ(estimate_texts::held(&rankingModel->backtests.at(kCardId)), estimate_texts::kHeld);
    // Back to the home page, so `home()` is non-null for the settings steps.
    navigator()->pop();

    // "테스트 데이터 샘플 설정" on: the four sample cards, at once; off: the own card.
    home()->shell()->onTabTapped(HomeTabs::kSettingsTab);
    auto* settings = qobject_cast<SettingsPage*>(home()->shell()->page(HomeTabs::kSettingsTab));
    ASSERT_TRUE(settings);
    // Found by its title; off by default while an own card exists.
    SettingsSwitch* samples = settings->switchOf(SettingsPage::kSampleCardsTitle);
    ASSERT_TRUE(samples);
    EXPECT_FALSE(samples->isChecked());
    // The preference changes at once, as the next line checks without waiting.
    samples->click();
    EXPECT_TRUE(app->preferences().getShowSampleCards());
    // The same page object, now refilled with the four samples while the own card stays stored.
    ASSERT_EQ(myCards(), page);
    ASSERT_TRUE(listed(page, 4));
    for (const MyCardListItem* shown : page->builtItems()) EXPECT_FALSE(shown->card()->isOwnCard());
    // The expenses tab follows the switch too, reaching four cards.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto* loaded = dynamic_cast<const SpendingStateLoaded*>(spending.state().get());
            return loaded && loaded->pageModel->cards.size() == 4;
        },
        20000));
    // Back to the settings tab before the second click; `samples` still points at the same switch.
    home()->shell()->onTabTapped(HomeTabs::kSettingsTab);
    samples->click();
    EXPECT_FALSE(app->preferences().getShowSampleCards());
    ASSERT_EQ(myCards(), page);
    // Off again: back to the single own card.
    ASSERT_TRUE(listed(page, 1));
    EXPECT_TRUE(page->builtItems().first()->card()->isOwnCard());
}

TEST_F(OwnCardsTest, TheAddButtonFindsTheCardByNameWithTheKeyboardAndAddsIt) {
    start();
    MyCardPage* page = myCards();
    // With no own card the four samples are listed.
    ASSERT_TRUE(listed(page, 4));
    // The add button sits below the cards.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Scrolled to the bottom on every poll, since the button lies below the cards and may
        // appear only after they are built.
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        return page->addButton() && page->addButton()->isVisible();
    }));
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    AddOwnCardDialog* dialog = workflow().addDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    // Enter with nothing typed says what is missing.
    QTest::keyClick(dialog->searchField(), Qt::Key_Return);
    // An empty search field never starts a search.
    EXPECT_EQ(dialog->status()->text(), QStringLiteral("카드 이름을 입력해 주세요."));
    dialog->searchField()->setText(QStringLiteral("스타일"));
    QTest::keyClick(dialog->searchField(), Qt::Key_Return);
    // The search is asynchronous; results are awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->results()->count() > 0; }, 20000));
    // Scans every row, so the last row starting with the card's name wins.
    int row = -1;
    for (int i = 0; i < dialog->results()->count(); ++i)
        if (dialog->results()->item(i)->text().startsWith(kCardName)) row = i;
    ASSERT_GE(row, 0);
    dialog->results()->setCurrentRow(row);
    dialog->results()->setFocus();
    // Return on the chosen row moves to the confirm step synchronously, as the unwaited assertion
    // below requires.
    QTest::keyClick(dialog->results(), Qt::Key_Return);
    ASSERT_EQ(dialog->step(), AddOwnCardDialog::Step::Confirm);
    EXPECT_EQ(dialog->confirmName()->text(), kCardName);
    // Enter now adds and goes on to the statement: Tab to "추가만 하기" instead.
    dialog->laterButton()->setFocus();
    // Space on a focused push button clicks it, choosing "add only".
    QTest::keyClick(dialog->laterButton(), Qt::Key_Space);

    // The card is stored at once, with the chosen catalogue id and name.
    const QList<OwnCard> held = store().cards();
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0].catalogCardId, kCardId);
    EXPECT_EQ(held[0].name, kCardName);
    // No file chooser, because importing was declined.
    EXPECT_FALSE(workflow().fileDialog());
    // The samples give way to the card, which has no approvals yet.
    ASSERT_TRUE(listed(page, 1));
    EXPECT_EQ(page->builtItems().first()->card()->ownCardId, held[0].id);
    // An own card without approvals shows a zero total.
    EXPECT_EQ(rowTexts(page->builtItems().first(), "RowValue")[0], QStringLiteral("0원"));
}

TEST_F(OwnCardsTest, AddAndImportNowOpensTheChooserAndTheRefusedRowIsTheUsersChoice) {
    start();
    // Opens the same add dialog the button does, skipping the page.
    workflow().addCard();
    AddOwnCardDialog* dialog = workflow().addDialog();
    ASSERT_TRUE(dialog);
    dialog->searchField()->setText(QStringLiteral("스타일"));
    // Starts the search directly instead of through Return.
    dialog->search();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->results()->count() > 0; }, 20000));
    for (int i = 0; i < dialog->results()->count(); ++i)
        if (dialog->results()->item(i)->text().startsWith(kCardName))
            dialog->results()->setCurrentRow(i);
    // Moves to the confirm step without a key press.
    dialog->confirmCurrent();
    // Enter on the second step: add, then choose the statement.
    QTest::keyClick(dialog->importNowButton(), Qt::Key_Return);
    // The card is stored before the chooser opens.
    ASSERT_EQ(store().cards().size(), 1);
    const qint64 cardId = store().cards().first().id;
    QFileDialog* chooser = workflow().fileDialog();
    ASSERT_TRUE(chooser);
    // The first name filter includes spreadsheets as well as whatever else it lists.
    EXPECT_TRUE(chooser->nameFilters().first().contains(QStringLiteral("*.xlsx")));
    // The path typed into the chooser's name field, then Enter.
    auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    // A full path typed into the dialog's own name field.
    name->setText(statement("statement_cp949.csv"));
    // `accept()` is virtual, so calling it through the QDialog base still runs the file dialog's
    // own accept, which reads the typed name.
    static_cast<QDialog*>(chooser)->accept();

    // Line 16's "일만원" is refused; the user first says no: nothing is written.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return workflow().importFlow() && workflow().importFlow()->refusedDialog(); },
        20000));
    // The refused-rows question belongs to the running import flow.
    RefusedRowsDialog* refused = workflow().importFlow()->refusedDialog();
    // Exactly one refused row, reported with its line number first.
    ASSERT_EQ(refused->rows()->count(), 1);
    EXPECT_TRUE(refused->rows()->item(0)->text().startsWith(QStringLiteral("16행: ")))
        << refused->rows()->item(0)->text().toStdString();
    // Declining the refused row cancels the whole import.
    refused->importNothingButton()->click();
    QMessageBox* message = importMessage();
    ASSERT_TRUE(message);
    // The message is plain text, not rich text.
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_TRUE(message->text().contains(QStringLiteral("아무것도 가져오지 않았어요")));
    message->accept();
    // No import record for the card.
    EXPECT_TRUE(store().imports(cardId).isEmpty());

    // Again, importing the rest.
    workflow().importFile(cardId, statement("statement_cp949.csv"));
    // The same file asks the same question again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return workflow().importFlow() && workflow().importFlow()->refusedDialog(); },
        20000));
    // Keeping the readable rows this time.
    workflow().importFlow()->refusedDialog()->importRestButton()->click();
    message = importMessage();
    ASSERT_TRUE(message);
    // Twelve rows added and one unread line are both reported.
    EXPECT_TRUE(message->text().contains(QStringLiteral("12건을 가져왔어요")))
        << message->text().toStdString();
    EXPECT_TRUE(message->text().contains(QStringLiteral("읽지 못한 1줄")));
    message->accept();
    // One import record, holding the added and refused counts.
    const QList<StatementImport> imports = store().imports(cardId);
    ASSERT_EQ(imports.size(), 1);
    EXPECT_EQ(imports[0].rowsAdded, 12);
    EXPECT_EQ(imports[0].rowsRefused, 1);
}

TEST_F(OwnCardsTest, ADroppedFileIsImportedAndTheImportCanBeUndone) {
    // A card without approvals, so the drop has exactly one card to go to.
    const OwnCard card = store().addCard(kCardId, kCardName);
    start();
    MyCardPage* page = myCards();
    ASSERT_TRUE(listed(page, 1));

    // An XLSX dropped on the window goes to the only card.
    QMimeData data;
    // The drag carries a local file URL, which is what the window accepts.
    data.setUrls({QUrl::fromLocalFile(statement("statement.xlsx"))});
    const QPoint centre = window.rect().center();
    // Sent straight to the window: the enter must be accepted for a real drop to follow, and the
    // drop itself is sent next.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The spreadsheet also has a refused row, so the same question appears.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return workflow().importFlow() && workflow().importFlow()->refusedDialog(); },
        20000));
    // Accepting the dialog keeps the readable rows: the import list below shows 12 added and 1
    // refused.
    workflow().importFlow()->refusedDialog()->accept();
    QMessageBox* message = importMessage();
    ASSERT_TRUE(message);
    message->accept();
    // `listed` itself waits up to 20 seconds on each poll; the outer wait then checks the total.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return listed(page, 1) &&
               rowTexts(page->builtItems().first(), "RowValue")[0] == QStringLiteral("1,359,870원");
    }));

    // A drag of no file is not taken.
    QMimeData text;
    // A plain-text drag with no URLs.
    text.setText(QStringLiteral("그냥 글자"));
    QDragEnterEvent plain(centre, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &plain);
    EXPECT_FALSE(plain.isAccepted());

    // The card's menu: the list of imports, and undo after a confirmation.
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                page->builtItems().first()->mapToGlobal(QPoint(10, 10)));
    // A keyboard-reason context menu event on the item opens the card's menu through the workflow.
    QApplication::sendEvent(page->builtItems().first(), &menuEvent);
    // The workflow keeps the menu, so the test can reach its actions.
    QMenu* menu = workflow().cardMenu();
    ASSERT_TRUE(menu);
    QAction* list = nullptr;
    // Found by its text; the last action with that text wins.
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("가져온 이용내역 보기")) list = action;
    ASSERT_TRUE(list);
    list->trigger();
    ImportListDialog* imports = workflow().importList();
    ASSERT_TRUE(imports);
    // Columns 0, 2 and 4 hold the file name, the rows added and the rows refused.
    ASSERT_EQ(imports->table()->rowCount(), 1);
    EXPECT_EQ(imports->table()->item(0, 0)->text(), QStringLiteral("statement.xlsx"));
    EXPECT_EQ(imports->table()->item(0, 2)->text(), QStringLiteral("12"));
    EXPECT_EQ(imports->table()->item(0, 4)->text(), QStringLiteral("1"));
    // Undo asks first instead of acting.
    imports->undoButton()->click();
    ASSERT_TRUE(imports->confirmation());
    // "No" leaves the import in place.
    imports->confirmation()->button(QMessageBox::No)->click();
    EXPECT_EQ(store().imports(card.id).size(), 1);
    imports->undoButton()->click();
    // "Yes" deletes the import record and its row in the table.
    imports->confirmation()->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(store().imports(card.id).isEmpty());
    EXPECT_EQ(imports->table()->rowCount(), 0);
    // A range from 2000 to 2100 covers every approval the card could have.
    EXPECT_TRUE(store().approvals(card.id, QDate(2000, 1, 1), QDate(2100, 1, 1)).isEmpty());
    // The listing goes back to a zero total.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return listed(page, 1) &&
               rowTexts(page->builtItems().first(), "RowValue")[0] == QStringLiteral("0원");
    }));
}

TEST_F(OwnCardsTest, UnknownColumnsAreChosenOnceAndRemembered) {
    const OwnCard card = store().addCard(kCardId, kCardName);
    start();
    // Columns the importer does not recognise make the flow ask for them.
    workflow().importFile(card.id, statement("statement_unknown_columns.csv"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return workflow().importFlow() && workflow().importFlow()->mappingDialog(); },
        20000));
    ColumnMappingDialog* mapping = workflow().importFlow()->mappingDialog();
    // The preview shows the file's own cells.
    EXPECT_EQ(mapping->previewTable()->item(0, 1)->text(), QStringLiteral("GS25 역삼점"));
    // OK stays disabled until the roles are chosen.
    EXPECT_FALSE(mapping->okButton()->isEnabled());
    // Each combo item's data is a column number, so `findData` selects the entry for that column.
    const auto choose = [&](StatementColumn role, int column) {
        QComboBox* box = mapping->chooser(role);
        box->setCurrentIndex(box->findData(column));
    };
    // Date and shop on one column are refused: OK stays disabled and the problem label says why.
    choose(StatementColumn::Date, 0);
    choose(StatementColumn::Shop, 0);
    EXPECT_FALSE(mapping->okButton()->isEnabled());
    EXPECT_FALSE(mapping->problem()->text().isEmpty());
    // Distinct columns make OK available.
    choose(StatementColumn::Shop, 1);
    choose(StatementColumn::Amount, 2);
    ASSERT_TRUE(mapping->okButton()->isEnabled());
    mapping->okButton()->click();
    // A refused-rows question may appear or not; it is accepted if it does, and the wait ends once
    // a message exists.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            StatementImportFlow* flow = workflow().importFlow();
            if (flow && flow->refusedDialog()) flow->refusedDialog()->accept();
            return window.findChild<QMessageBox*>(QStringLiteral("ImportMessage")) != nullptr;
        },
        20000));
    QMessageBox* message = importMessage();
    EXPECT_TRUE(message->text().contains(QStringLiteral("건을 가져왔어요")))
        << message->text().toStdString();
    message->accept();
    // The first import's row count is the number the second import must skip.
    const int added = store().imports(card.id).first().rowsAdded;
    EXPECT_GT(added, 0);

    // The same layout again: no question, and nothing twice.
    workflow().importFile(card.id, statement("statement_unknown_columns.csv"));
    // The remembered layout means no mapping dialog on any poll; the EXPECT inside the lambda
    // records a failure if one ever appears.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            StatementImportFlow* flow = workflow().importFlow();
            EXPECT_FALSE(flow && flow->mappingDialog());
            if (flow && flow->refusedDialog()) flow->refusedDialog()->accept();
            QMessageBox* box = window.findChild<QMessageBox*>(QStringLiteral("ImportMessage"));
            // The second import adds nothing.
            return box && box->text().contains(QStringLiteral(": 0건을 가져왔어요"));
        },
        20000));
    // Every row of the first import is counted as a skipped duplicate.
    EXPECT_EQ(store().imports(card.id).last().duplicatesSkipped, added);
}

TEST_F(OwnCardsTest, BadFilesSayWhyAndWriteNothing) {
    const OwnCard card = store().addCard(kCardId, kCardName);
    start();
    // The directory and its files go away at the end of the test.
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("빈파일.csv"));
    // Opening the file write-only creates it empty; the temporary QFile closes it at once.
    QFile(empty).open(QIODevice::WriteOnly);
    // Named as a spreadsheet but not readable as one.
    const QString junk = dir.filePath(QStringLiteral("junk.xlsx"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("PK\x03\x04 this is no spreadsheet", 30));
    }
    // The third path is never created, so it names a missing file.
    for (const QString& path : {empty, junk, dir.filePath(QStringLiteral("없는.csv"))}) {
        SCOPED_TRACE(path.toStdString());
        workflow().importFile(card.id, path);
        QMessageBox* message = importMessage();
        ASSERT_TRUE(message);
        // Each failure is reported with a warning icon and some text.
        EXPECT_EQ(message->icon(), QMessageBox::Warning);
        EXPECT_FALSE(message->text().isEmpty());
        message->accept();
        // The box must be gone before the next path, or `importMessage` could find this one again.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !window.findChild<QMessageBox*>(QStringLiteral("ImportMessage")); }));
    }
    // None of the three files left an import record.
    EXPECT_TRUE(store().imports(card.id).isEmpty());
}

TEST_F(OwnCardsTest, RenamedThenRemovedAfterAConfirmation) {
    addWithStatement(statement("statement_cp949.csv"));
    start();
    MyCardPage* page = myCards();
    ASSERT_TRUE(listed(page, 1));
    // The store id that rename and remove take.
    const qint64 cardId = page->builtItems().first()->card()->ownCardId;

    // Shift+F10 on the card's row opens its menu.
    page->builtItems().first()->setFocus();
    // Shift+F10 opens the same menu as a right click; it is closed so it does not hold the
    // keyboard.
    QTest::keyClick(page->builtItems().first(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(workflow().cardMenu());
    workflow().cardMenu()->close();

    // Rename opens an input dialog the workflow keeps.
    workflow().rename(cardId);
    QInputDialog* input = workflow().inputDialog();
    ASSERT_TRUE(input);
    input->setTextValue(QStringLiteral("생활비 카드"));
    input->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The list shows the nickname as the card's name.
        return listed(page, 1) &&
               page->builtItems().first()->card()->cardName == QStringLiteral("생활비 카드");
    }));
    // The nickname is saved in the store.
    EXPECT_EQ(store().card(cardId)->nickname, QStringLiteral("생활비 카드"));

    // "아니요" keeps it; "예" removes it with its approvals, and the samples return.
    workflow().remove(cardId);
    // Removal asks first.
    ASSERT_TRUE(workflow().messageBox());
    // "No" is the default button, so Enter alone keeps the card.
    EXPECT_EQ(workflow().messageBox()->defaultButton(),
              workflow().messageBox()->button(QMessageBox::No));
    workflow().messageBox()->button(QMessageBox::No)->click();
    // "No" kept the card.
    EXPECT_TRUE(store().card(cardId));
    workflow().remove(cardId);
    // A second request and "Yes" remove it.
    workflow().messageBox()->button(QMessageBox::Yes)->click();
    EXPECT_FALSE(store().card(cardId));
    // The card's approvals are deleted with it.
    EXPECT_TRUE(store().approvals(cardId, QDate(2000, 1, 1), QDate(2100, 1, 1)).isEmpty());
    // Without own cards the four samples return.
    ASSERT_TRUE(listed(page, 4));
}

}  // namespace
