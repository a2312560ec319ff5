// The own-card store: imports that net cancellations, land whole or not at
// all, skip what is already held and can be undone; cards removed with their
// approvals; a damaged file kept aside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include "owncard/owncard_test_support.h"

namespace quendra {
namespace {

using testing::netTotal;
using testing::readStatement;
using testing::statementFixture;

// The period the main fixture covers, as the import reports it; most approval queries use it as
// their range.
const QDate kSeptember1(2026, 9, 1);
const QDate kSeptember30(2026, 9, 30);

// Runs SQL on the store's file through a connection of its own.
void runSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Returns the first column of the first result row, or -1 when preparing or stepping fails. It
// asserts nothing because gtest's ASSERT macros only work in functions returning void.
qint64 countRows(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    qint64 count = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// Builds a row as a reader would hand it over: a negative amount marks a cancellation, and the
// identity is passed in as written so each test fixes it.
StatementRow row(const char* day, const char* shop, qint64 amount, const char* number,
                 const char* identity) {
    StatementRow r;
    r.date = QDate::fromString(QString::fromLatin1(day), Qt::ISODate);
    r.shop = QString::fromUtf8(shop);
    r.amount = amount;
    r.cancellation = amount < 0;
    r.approvalNumber = QString::fromLatin1(number);
    r.identity = QString::fromUtf8(identity);
    return r;
}

// Each test gets an empty folder and a store in it. Members are built in declaration order, so the
// store exists before the importer takes a reference to it.
class OwnCardStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<OwnCardStore> store = std::make_unique<OwnCardStore>(dir.path());
    StatementImporter importer{*store};

    OwnCard addCard(const char* name = "퀜드라 테스트카드") {
        return store->addCard(QStringLiteral("KB_00100_00"), QString::fromUtf8(name));
    }
    // Reads the fixture on the calling thread, then commits it as the importer does after a
    // preview.
    StatementImport importFile(const OwnCard& card, const char* fixture) {
        return importer.commit(card.id, readStatement(statementFixture(fixture)));
    }
    // Skips reading and hands the rows straight to the store, under the file name "rows.csv".
    StatementImport importRows(const OwnCard& card, QList<StatementRow> rows) {
        OwnCardStore::ImportRequest request;
        request.cardId = card.id;
        request.fileName = QStringLiteral("rows.csv");
        request.rows = std::move(rows);
        return store->importStatement(request);
    }
    // Returns a pointer into the given list, so it is valid only while that list lives; the first
    // approval with the shop wins, and the result is nullptr when none has it.
    const OwnApproval* find(const QList<OwnApproval>& approvals, const QString& shop) {
        for (const OwnApproval& approval : approvals)
            if (approval.shop == shop) return &approval;
        return nullptr;
    }
};

TEST_F(OwnCardStoreTest, AnImportNetsCancellationsAndKeepsInstalmentsWhole) {
    const OwnCard card = addCard();
    const StatementImport done = importFile(card, "statement_utf8_bom.csv");
    // Twelve rows are added and one is refused; the reader test shows the refused row is the one
    // whose amount is written in words.
    EXPECT_EQ(done.rowsAdded, 12);
    EXPECT_EQ(done.duplicatesSkipped, 0);
    EXPECT_EQ(done.rowsRefused, 1);
    EXPECT_EQ(done.fileName, QStringLiteral("statement_utf8_bom.csv"));
    EXPECT_EQ(done.periodFrom, kSeptember1);
    EXPECT_EQ(done.periodTo, kSeptember30);
    // The card number's last four digits came from the title rows.
    EXPECT_EQ(store->card(card.id)->lastFour, QStringLiteral("1234"));

    const auto approvals = store->approvals(card.id, kSeptember1, kSeptember30);
    // Twelve rows, less the two cancellations that found their approvals.
    ASSERT_EQ(approvals.size(), 10);
    const OwnApproval* coupang = find(approvals, QStringLiteral("쿠팡"));
    ASSERT_TRUE(coupang);
    // A whole cancellation leaves the approval listed at its full amount, only marked cancelled.
    EXPECT_EQ(coupang->amount, 45000);
    EXPECT_TRUE(coupang->cancelled());
    const OwnApproval* oliveYoung = find(approvals, QStringLiteral("올리브영 강남점"));
    ASSERT_TRUE(oliveYoung);
    // A partial cancellation lowers the net amount but keeps the approval active.
    EXPECT_EQ(oliveYoung->netAmount, 20000);
    EXPECT_FALSE(oliveYoung->cancelled());
    const OwnApproval* samsung = find(approvals, QStringLiteral("삼성전자 디지털프라자"));
    ASSERT_TRUE(samsung);
    // The instalment purchase keeps its full amount and its six months rather than being split
    // into monthly parts.
    EXPECT_EQ(samsung->netAmount, 1200000);
    EXPECT_EQ(samsung->instalmentMonths, 6);
    EXPECT_EQ(samsung->date, QDate(2026, 9, 10));
    EXPECT_EQ(samsung->time, QTime(20, 5));
    EXPECT_TRUE(find(approvals, QStringLiteral("AMAZON.COM"))->foreign);
    EXPECT_EQ(netTotal(approvals), 1359870);
    // Nothing falls outside the statement's period.
    EXPECT_TRUE(store->approvals(card.id, QDate(2026, 10, 1), QDate(2026, 10, 31)).isEmpty());
}

TEST_F(OwnCardStoreTest, TheSameApprovalsTwiceOrInAnOverlappingPeriodAddNothing) {
    const OwnCard card = addCard();
    importFile(card, "statement_utf8_bom.csv");
    // The same statement again, saved as a spreadsheet this time.
    const StatementImport again = importFile(card, "statement.xlsx");
    // The xlsx fixture holds the same twelve rows as the CSV, so every row counts as a duplicate.
    EXPECT_EQ(again.rowsAdded, 0);
    EXPECT_EQ(again.duplicatesSkipped, 12);
    // 09.15 to 10.15: five September rows held already, two October rows new.
    const StatementImport overlap = importFile(card, "statement_overlap.csv");
    EXPECT_EQ(overlap.rowsAdded, 2);
    EXPECT_EQ(overlap.duplicatesSkipped, 5);
    // Every import is recorded, including the one that added nothing: 3 in all.
    EXPECT_EQ(store->imports(card.id).size(), 3);

    const auto september = store->approvals(card.id, kSeptember1, kSeptember30);
    EXPECT_EQ(september.size(), 10);
    EXPECT_EQ(netTotal(september), 1359870);
    // Only the two new October rows land in October; September is unchanged from the first import.
    EXPECT_EQ(netTotal(store->approvals(card.id, QDate(2026, 10, 1), QDate(2026, 10, 31))),
              5800 + 52000);
}

TEST_F(OwnCardStoreTest, UndoTakesBackAWholeImportAndItsCancellations) {
    const OwnCard card = addCard();
    // Two purchases: one with approval number 555, one without any number.
    const StatementImport purchase = importRows(
        card, {row("2026-09-03", "이마트 성수점", 30000, "555", "A|2026-09-03|555#1"),
               row("2026-09-04", "스타벅스", 4500, "", "A|2026-09-04|||스타벅스|4500#1")});
    // A cancellation in a later statement nets the earlier approval: by
    // number, and else by the same shop and amount.
    const StatementImport cancellations = importRows(
        card, {row("2026-10-02", "이마트 성수점", -10000, "555", "C|2026-10-02|555|-10000#1"),
               row("2026-10-02", "스타벅스", -4500, "", "C|2026-10-02|||스타벅스|-4500#1")});
    auto approvals = store->approvals(card.id, kSeptember1, QDate(2026, 10, 31));
    ASSERT_EQ(approvals.size(), 2);
    EXPECT_EQ(find(approvals, QStringLiteral("이마트 성수점"))->netAmount, 20000);
    EXPECT_TRUE(find(approvals, QStringLiteral("스타벅스"))->cancelled());

    // Undoing the later import restores both purchases in full: 30,000 + 4,500 = 34,500, and only
    // the purchase import remains.
    store->undoImport(cancellations.id);
    approvals = store->approvals(card.id, kSeptember1, QDate(2026, 10, 31));
    ASSERT_EQ(approvals.size(), 2);
    EXPECT_EQ(netTotal(approvals), 34500);
    ASSERT_EQ(store->imports(card.id).size(), 1);

    // Back again, then the purchases undone: the cancellations are left
    // with nothing to net and count against their own month.
    importRows(card,
               {row("2026-10-02", "이마트 성수점", -10000, "555", "C|2026-10-02|555|-10000#1")});
    // With the purchases gone, only the re-imported cancellation is left in the range, at its own
    // -10,000.
    store->undoImport(purchase.id);
    approvals = store->approvals(card.id, kSeptember1, QDate(2026, 10, 31));
    ASSERT_EQ(approvals.size(), 1);
    EXPECT_TRUE(approvals[0].cancellation);
    EXPECT_EQ(approvals[0].netAmount, -10000);
    // The purchases imported once more find their cancellation again.
    importRows(card, {row("2026-09-03", "이마트 성수점", 30000, "555", "A|2026-09-03|555#1")});
    approvals = store->approvals(card.id, kSeptember1, QDate(2026, 10, 31));
    // The cancellation is netted into the new purchase again: 30,000 - 10,000 = 20,000 in one
    // listed approval.
    ASSERT_EQ(approvals.size(), 1);
    EXPECT_EQ(approvals[0].netAmount, 20000);

    // An import id that does not exist is refused with the store's own error.
    EXPECT_THROW(store->undoImport(9999), OwnCardStoreError);
}

TEST_F(OwnCardStoreTest, AFailedImportLeavesNothing) {
    const OwnCard card = addCard();
    // The disk fills up at the last row of the statement.
    runSql(store->path(),
           "CREATE TRIGGER full_disk BEFORE INSERT ON approvals WHEN NEW.shop = '서울교통공사' "
           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    // The trigger aborts the insert of the transit row, so the import must throw and carry
    // SQLite's message.
    try {
        importFile(card, "statement_utf8_bom.csv");
        ADD_FAILURE() << "the import succeeded";
    } catch (const OwnCardStoreError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("disk is full")));
    }
    // Nothing of the failed import remains: no import record, no approval rows, and not even the
    // last four digits read from its title rows.
    EXPECT_TRUE(store->imports(card.id).isEmpty());
    EXPECT_EQ(countRows(store->path(), "SELECT count(*) FROM approvals"), 0);
    EXPECT_TRUE(store->card(card.id)->lastFour.isEmpty());

    // The store goes on working once the fault is gone.
    runSql(store->path(), "DROP TRIGGER full_disk;");
    EXPECT_EQ(importFile(card, "statement_utf8_bom.csv").rowsAdded, 12);
}

TEST_F(OwnCardStoreTest, RemovingACardRemovesItsImportsAndApprovalsOnly) {
    const OwnCard kept = addCard("남는 카드");
    const OwnCard removed = addCard("지울 카드");
    importFile(kept, "statement_utf8_bom.csv");
    importFile(removed, "statement_utf8_bom.csv");
    // The nickname is given with surrounding spaces and is read back trimmed.
    store->renameCard(kept.id, QStringLiteral("  생활비  "));

    store->removeCard(removed.id);
    const QList<OwnCard> cards = store->cards();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0].nickname, QStringLiteral("생활비"));
    // Both cards got the same twelve rows; after the removal only the kept card's twelve rows and
    // its one import remain.
    EXPECT_EQ(countRows(store->path(), "SELECT count(*) FROM approvals"), 12);
    EXPECT_EQ(countRows(store->path(), "SELECT count(*) FROM imports"), 1);
    EXPECT_TRUE(store->imports(removed.id).isEmpty());
    EXPECT_EQ(store->approvals(kept.id, kSeptember1, kSeptember30).size(), 10);

    // Cards keep the order they were added in.
    const OwnCard third = addCard("세 번째");
    EXPECT_GT(third.position, kept.position);
    EXPECT_EQ(store->cards().last().id, third.id);
    // Only four digits of a card number are ever stored.
    EXPECT_THROW(store->addCard(QStringLiteral("X"), QStringLiteral("Y"),
                                QStringLiteral("1234-5678-9012-3456")),
                 OwnCardStoreError);
}

TEST_F(OwnCardStoreTest, AColumnChoiceIsRememberedForFilesOfTheSameLayout) {
    const OwnCard card = addCard();
    const QString path = statementFixture("statement_unknown_columns.csv");
    // Read with the store's remembered layouts; this layout has none yet, so its three columns
    // must be chosen by hand.
    StatementPreview preview = readStatement(path, store->rememberedMappings());
    ASSERT_TRUE(preview.needsMapping());
    EXPECT_EQ(preview.layout.missingColumns().size(), 3);
    EXPECT_EQ(preview.layout.headerCells(preview.table),
              QStringList({QStringLiteral("날"), QStringLiteral("곳"), QStringLiteral("돈")}));
    EXPECT_EQ(preview.layout.previewRows(preview.table, StatementImporter::kPreviewRows).size(), 2);
    // Committing a preview that still needs a mapping is refused.
    EXPECT_THROW(importer.commit(card.id, preview), OwnCardStoreError);

    const ColumnMapping chosen = {
        {StatementColumn::Date, 0}, {StatementColumn::Shop, 1}, {StatementColumn::Amount, 2}};
    // remap returns a future; waiting on it here keeps the test on one thread.
    QFuture<StatementPreview> remapped = StatementImporter::remap(preview, chosen);
    remapped.waitForFinished();
    preview = remapped.result();
    ASSERT_FALSE(preview.needsMapping());
    EXPECT_EQ(preview.parsed.rows.size(), 2);
    EXPECT_EQ(importer.commit(card.id, preview).rowsAdded, 2);

    // The next file of that layout needs no choice, also after a restart.
    store = std::make_unique<OwnCardStore>(dir.path());
    // A fresh store on the same folder reads the mapping back from the file.
    const StatementPreview next = readStatement(path, store->rememberedMappings());
    EXPECT_FALSE(next.needsMapping());
    EXPECT_TRUE(next.layout.remembered);
    EXPECT_EQ(next.layout.columns, chosen);
    // A file of another layout is not affected.
    EXPECT_FALSE(readStatement(statementFixture("statement_cp949.csv"), store->rememberedMappings())
                     .layout.remembered);
}

TEST(OwnCardStoreFileTest, ADamagedFileIsMovedAsideAndKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath(OwnCardStore::fileName());
    // A file that opens with the SQLite header text but holds 4096 filler bytes after it, so it is
    // not a usable database.
    const QByteArray junk = QByteArray("SQLite format 3") + QByteArray(4096, '\x5a');
    testing::writeFile(dir, OwnCardStore::fileName(), junk);

    OwnCardStore store(dir.path());
    // The store moves the damaged file to a name starting "own_cards.damaged-" and keeps its bytes
    // unchanged. It then starts an empty database at the current schema in the usual place.
    ASSERT_FALSE(store.movedAside().isEmpty());
    EXPECT_TRUE(QFileInfo(store.movedAside()).fileName().startsWith("own_cards.damaged-"));
    QFile kept(store.movedAside());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), junk);
    EXPECT_EQ(store.schemaVersion(), OwnCardStore::kSchemaVersion);
    EXPECT_TRUE(store.cards().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(OwnCardStoreFileTest, ANewerDatabaseIsRefusedAndLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(OwnCardStore::fileName());
    // A database marked with user_version 99, newer than the store's schema.
    runSql(path, "CREATE TABLE cards (id INTEGER PRIMARY KEY); PRAGMA user_version = 99;");
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // Opening it throws, and unlike a damaged file it is neither changed nor moved: the bytes
    // match and the folder still holds one file.
    EXPECT_THROW(OwnCardStore{dir.path()}, OwnCardStoreError);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(OwnCardStoreFileTest, AnOlderSchemaIsMigratedWithItsData) {
    QTemporaryDir dir;
    qint64 cardId = 0;
    {
        OwnCardStore store(dir.path());
        cardId = store.addCard(QStringLiteral("KB_00100_00"), QStringLiteral("카드")).id;
    }
    // Back to the first schema: no table of remembered layouts yet.
    runSql(dir.filePath(OwnCardStore::fileName()), "DROP TABLE layouts; PRAGMA user_version = 1;");
    OwnCardStore store(dir.path());
    // A schema-1 file is migrated in place, not moved aside. It comes back at version 2 with its
    // card, and storing a mapping works, which needs the layouts table again.
    EXPECT_TRUE(store.movedAside().isEmpty());
    EXPECT_EQ(store.schemaVersion(), 2);
    ASSERT_TRUE(store.card(cardId));
    store.rememberMapping(QStringLiteral("sig"), {{StatementColumn::Date, 1}});
    EXPECT_EQ(store.rememberedMapping(QStringLiteral("sig"))->value(StatementColumn::Date), 1);
}

}  // namespace
}  // namespace quendra
