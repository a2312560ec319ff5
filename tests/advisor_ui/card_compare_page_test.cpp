/*
 * Tests CardComparePage, the table view of a CardCompareBloc comparing three sample catalogue
 * cards. The fixture builds the API, search context and bloc on a sample back-end. open() shows
 * the page, answers the expenses controller with no card, and waits for three columns and a
 * finished load. Tests check rows and best marks against the bloc's CompareTable, column sizing
 * and the edge hint at two widths, keyboard movement and screen-reader names, card removal by key
 * and by button, and PDF export.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "advisor_style.h"
#include "advisor_ui/advisor_ui_fixture.h"
#include "card_compare_page.h"
#include "scroll_edge_hint.h"

namespace quendra {
namespace {

using testing::SampleBackendProcess;
using testing::settingsFor;

// Columns follow this order, as the name check in the first test shows.
const QStringList kIds = {"KB_00100_00", "KB_00107_00", "KB_00121_00"};

// Matches the row label exactly. It returns -1 when no row has that label, which fails the
// EXPECT_GE checks.
int rowOf(const QTableWidget* table, const QString& label) {
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->verticalHeaderItem(r) && table->verticalHeaderItem(r)->text() == label) return r;
    }
    return -1;
}

class CardComparePageTest : public testing::AdvisorScreenFixture {
protected:
    // Members start up in declaration order: backend, api, searchContext, bloc. That is what lets
    // api read the back-end's URL and bloc use api. Reordering the declarations would hand them
    // objects not yet built.
    CardComparePageTest()
        : api(settingsFor(backend.baseUrl()), cache),
          bloc(std::make_shared<CardRepository>(api, searchContext)) {}

    // Opens the comparison of kIds and waits for its three columns.
    CardComparePage* open() {
        auto* page = new CardComparePage(bloc, spending, env.screens(),
                                         AdvisorConversionSettings(env.boxes), kIds);
        env.showWindow(page, QSize(800, 720));
        // With no card, there is no spending, so the estimate row shows CompareTable::kNone.
        answerSpending(false);
        const bool loaded = QTest::qWaitFor(
            [&] { return page->table()->columnCount() == 3 && !bloc.pageModel().isLoading(); },
            15000);
        EXPECT_TRUE(loaded);
        return page;
    }

    SampleBackendProcess backend;
    APIManager api;
    SearchContextManager searchContext;
    CardCompareBloc bloc;
};

TEST_F(CardComparePageTest, OneColumnPerCardWithTheRowsOfTheTable) {
    CardComparePage* page = open();
    CompareTableWidget* table = page->table();
    const CompareTable& model = bloc.pageModel().table;
    ASSERT_EQ(model.cardCount(), 3);
    // Every row of the comparison, then the row that removes a card.
    ASSERT_EQ(table->rowCount(), int(model.rows().size()) + 1);
    for (const char* label : {"카드명", "카드사", "종류", "연회비(국내)", "연회비(해외)", "브랜드",
                              "전월실적", "발급"}) {
        EXPECT_GE(rowOf(table, QString::fromUtf8(label)), 0) << label;
    }
    // The estimate, named as the figure after the fee, right under the names.
    EXPECT_EQ(rowOf(table, QStringLiteral("내 소비 기준\n연회비 반영\n월 혜택")),
              rowOf(table, QStringLiteral("카드명")) + 1);
    const int names = rowOf(table, QStringLiteral("카드명"));
    for (int c = 0; c < 3; ++c) {
        // The star is stripped before comparing names, so the check passes whether or not a name
        // carries it.
        EXPECT_EQ(table->item(names, c)->text().remove(QStringLiteral(" ★")),
                  testing::sampleCard(kIds[c].toStdString()).qdCardName);
    }
    // The best marks of the model are on the cells.
    for (size_t r = 0; r < model.rows().size(); ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(table->item(int(r), c)->data(CompareTableWidget::kBestRole).toBool(),
                      bool(model.rows()[r].best[size_t(c)]))
                << model.rows()[r].label.toStdString();
        }
    }
    // No spending: the estimate row says nothing rather than guessing.
    const int estimate = rowOf(table, QStringLiteral("내 소비 기준\n연회비 반영\n월 혜택"));
    EXPECT_EQ(table->item(estimate, 0)->text(), CompareTable::kNone);
}

TEST_F(CardComparePageTest, CardColumnsFillTheWidthAndScrollSidewaysWhenNarrow) {
    const struct {
        int width;
        bool scrolls;
    } cases[] = {{800, false}, {360, true}};
    CardComparePage* page = open();
    CompareTableWidget* table = page->table();
    for (const auto& c : cases) {
        env.window->resize(c.width, 720);
        QHeaderView* columns = table->horizontalHeader();
        QHeaderView* labels = table->verticalHeader();
        // The resize is applied through layout, so the test waits for the table to reach the new
        // width.
        ASSERT_TRUE(QTest::qWaitFor([&] { return table->width() == c.width; }, 5000)) << c.width;
        const QScrollBar* sideways = table->horizontalScrollBar();
        // The first column keeps its width; the card columns share the rest alike.
        EXPECT_EQ(labels->width(), advisor_style::kTableLabelColumnWidth) << c.width;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(columns->sectionSize(i), advisor_style::kTableCardColumnWidth) << c.width;
            // Sharing leftover width in whole pixels can leave columns one pixel apart.
            EXPECT_LE(qAbs(columns->sectionSize(i) - columns->sectionSize(0)), 1) << c.width;
        }
        EXPECT_EQ(sideways->maximum() > 0, c.scrolls) << c.width;
        // Scroll bars are off: the edge hint is the only sign of more cards.
        const ScrollEdgeHint* hint = table->findChild<ScrollEdgeHint*>();
        ASSERT_TRUE(hint);
        EXPECT_FALSE(hint->showsMoreLeft()) << c.width;
        EXPECT_EQ(hint->showsMoreRight(), c.scrolls) << c.width;
        EXPECT_EQ(hint->isVisible(), c.scrolls) << c.width;
        if (!c.scrolls) {
            // Nothing left over on the right.
            EXPECT_EQ(columns->length(), table->viewport()->width()) << c.width;
            continue;
        }
        // Scrolled to the end: the last card in view, the first column still in place.
        const int labelsLeft = labels->mapTo(page, QPoint()).x();
        // Row 1, column 2 is a cell of the last card.
        table->setCurrentCell(1, 2);
        table->scrollTo(table->model()->index(1, 2));
        ASSERT_GT(sideways->value(), 0);
        EXPECT_EQ(labels->mapTo(page, QPoint()).x(), labelsLeft);
        EXPECT_TRUE(labels->isVisible());
        const QRect last = table->visualRect(table->model()->index(1, 2));
        EXPECT_TRUE(table->viewport()->rect().contains(last)) << "the last card in view";
        EXPECT_TRUE(hint->showsMoreLeft());
        EXPECT_FALSE(hint->showsMoreRight());
    }
}

TEST_F(CardComparePageTest, ArrowKeysMoveCellByCellAndEachCellNamesItsRowAndCard) {
    CardComparePage* page = open();
    CompareTableWidget* table = page->table();
    table->setFocus();
    const int fees = rowOf(table, QStringLiteral("연회비(국내)"));
    table->setCurrentCell(fees, 0);
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(table->currentColumn(), 1);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), fees + 1);
    // Up then Left should return to the starting cell.
    QTest::keyClick(table, Qt::Key_Up);
    QTest::keyClick(table, Qt::Key_Left);
    EXPECT_EQ(table->currentRow(), fees);
    EXPECT_EQ(table->currentColumn(), 0);

    // What a screen reader reads for the cell.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
    ASSERT_TRUE(view && view->tableInterface());
    QAccessibleInterface* cell = view->tableInterface()->cellAt(fees, 1);
    ASSERT_TRUE(cell);
    const QString name = cell->text(QAccessible::Name);
    const QString card = testing::sampleCard(kIds[1].toStdString()).qdCardName;
    EXPECT_TRUE(name.startsWith(QStringLiteral("연회비(국내), ") + card + QStringLiteral(": ")))
        << name.toStdString();
    const bool best = table->item(fees, 1)->data(CompareTableWidget::kBestRole).toBool();
    // The suffix appears exactly when that cell carries the best mark.
    EXPECT_EQ(name.endsWith(QStringLiteral("(가장 유리)")), best);
}

TEST_F(CardComparePageTest, DeleteRemovesTheCardOfTheCurrentColumn) {
    CardComparePage* page = open();
    CompareTableWidget* table = page->table();
    table->setFocus();
    table->setCurrentCell(rowOf(table, QStringLiteral("카드사")), 1);
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->columnCount() == 2; }, 5000));
    // Removing the middle card keeps the others in their order.
    EXPECT_EQ(bloc.pageModel().tableIds, (QStringList{kIds[0], kIds[2]}));
    // The button row removes one too.
    auto* remove = qobject_cast<QPushButton*>(table->cellWidget(table->rowCount() - 1, 0));
    ASSERT_TRUE(remove);
    remove->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->columnCount() == 1; }, 5000));
    EXPECT_EQ(bloc.pageModel().tableIds, QStringList{kIds[2]});
}

TEST_F(CardComparePageTest, ThePrintOutDrawingWritesAPdf) {
    open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("compare.pdf"));
    const QColor accent = env.preferences().getThemeData().primary;
    // A written file starts with the PDF header and is over 1,000 bytes.
    ASSERT_TRUE(writeComparePdf(path, bloc.pageModel().table, accent));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_GT(file.size(), 1000);
    // A folder that doesn't exist is not created; the write fails instead.
    EXPECT_FALSE(writeComparePdf(dir.filePath(QStringLiteral("missing/folder/compare.pdf")),
                                 bloc.pageModel().table, accent));
    // A device in the file's place is refused, not written through or replaced.
    EXPECT_FALSE(writeComparePdf(QStringLiteral("/dev/null"), bloc.pageModel().table, accent));
    // /dev/null is still not a regular file afterwards.
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
}

}  // namespace
}  // namespace quendra
