// What a run does with box "app" when its file or its values are not what the
// app writes: a damaged file is moved aside and said so, oversized or
// overlong values are bounded when read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTest>
#include <functional>

#include "app.h"
#include "app_test_support.h"
#include "app_utils.h"
#include "box_store.h"
#include "compare_tray.h"
#include "json.h"
#include "merchant_category.h"
#include "support/printers.h"

using namespace quendra;

namespace {

// Gives an empty array when the file cannot be opened, so a comparison against expected bytes then
// fails instead of throwing.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open records a fatal failure but ends only this helper, not the calling test.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Warnings written while alive, by category.
class WarningRecorder {
public:
    // The handler is a lambda without captures, so it reaches the recorder through the static
    // slot. Only the newest recorder receives lines. Warnings are kept as "category: text", and no
    // message is passed on to the previous handler.
    WarningRecorder() {
        current() = this;
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (type == QtWarningMsg && current())
                    current()->lines << QString::fromUtf8(context.category) + ": " + text;
            });
    }
    // Puts back the handler that was active at construction, so recorders must end in the reverse
    // order of their creation.
    ~WarningRecorder() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    QStringList matching(const QString& part) const { return lines.filter(part); }
    QStringList lines;

private:
    // A function-local static, so the capture-free handler can reach the live recorder.
    static WarningRecorder*& current() {
        static WarningRecorder* recorder = nullptr;
        return recorder;
    }
    QtMessageHandler previous_ = nullptr;
};

class StoredValuesTest : public ::testing::Test {
protected:
    // The file of box "app" inside the run's folder, named the way BoxStore names it.
    QString appBoxPath() const {
        return QDir(run.dir.path()).filePath(BoxStore::fileNameFor(QStringLiteral("app")));
    }
    // Writes values into box "app" as another run left them.
    void store(const std::function<void(Box&)>& write) {
        // Starts a whole run just to write through its store. The run is destroyed when this
        // method returns, after the flush, so the next run.start() reads what was written.
        auto app = run.start();
        Box* box = app->store().box(QStringLiteral("app"));
        write(*box);
        ASSERT_TRUE(box->flush());
    }
    // Null until a build shows a notice, and null again once an accepted notice has been deleted.
    QMessageBox* notice() const { return window.findChild<QMessageBox*>("StoreNotice"); }

    quendra::testing::AppStart run;
    QWidget window;
};

// Builds cards with ids KB_0, KB_1, and so on, each named with nameLength copies of one Hangul
// syllable. For example, trayValue(4, 3) gives four cards with three-syllable names, one more than
// the tray keeps.
QString trayValue(int cards, qsizetype nameLength) {
    QJsonArray array;
    for (int i = 0; i < cards; ++i) {
        array.append(QJsonObject{{"id", QStringLiteral("KB_%1").arg(i)},
                                 {"name", QString(nameLength, QChar(u'가'))}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Builds the JSON text by hand, mapping each shop name to one category. A name is 가게 plus its
// index, padded with x up to nameLength. For example, index 1 with the default 12 gives 가게1
// followed by nine x.
QString overridesValue(int shops, qsizetype nameLength = 12) {
    QString text = QStringLiteral("{");
    for (int i = 0; i < shops; ++i) {
        if (i) text += u',';
        QString name = QStringLiteral("가게%1").arg(i);
        if (name.size() < nameLength) name += QString(nameLength - name.size(), QChar(u'x'));
        text += QStringLiteral("\"%1\":\"외식\"").arg(name);
    }
    return text + u'}';
}

// Each stored value beyond what the app writes is bounded as it is read: what
// is beyond is left out, the rest used, and one warning says so.
TEST_F(StoredValuesTest, OversizedAndOverlongValuesAreBoundedWhenRead) {
    const QString trayKey = QString::fromLatin1(CompareTray::keyForCompareCards);
    const QString overridesKey = QString::fromLatin1(AppUtils::keyForSpendingCategoryOverrides);
    // Each row gives the state after reading. Four cards keep three. Names of 2,000 characters are
    // cut to kMaxDisplayTextLength plus an ellipsis, with no warning. A value over a size limit is
    // dropped whole (no cards, no overrides, default theme) with one warning naming its key. The
    // 600-character shop name is left out, and the GS25 shop is kept.
    const struct {
        const char* what;
        QString key;
        QVariant value;
        int trayCards;         // cards in the tray when read
        qsizetype nameLength;  // of the first card's name, cut with "…"
        int overrides;         // shops with a category of their own
        int themeId;
        const char* warning;  // part of the one warning, or null for none
    } cases[] = {
        {"four cards in the tray", trayKey, trayValue(4, 3), 3, 3, 0, 0, "first 3"},
        {"names of 2,000 characters", trayKey, trayValue(3, 2000), 3, kMaxDisplayTextLength + 1, 0,
         0, nullptr},
        {"names of 10,485,760 characters", trayKey, trayValue(3, 10'485'760), 0, 0, 0, 0,
         "compare tray is larger"},
        {"6,000 shops", overridesKey, overridesValue(6000), 0, 0,
         int(MerchantCategoryTable::kMaxOverrides), 0, "beyond 5000"},
        {"a shop name of 600 characters", overridesKey,
         QStringLiteral("{\"%1\":\"외식\",\"GS25 역삼\":\"교통\"}").arg(QString(600, u'x')), 0, 0,
         1, 0, "too long"},
        {"1,000,000 shops", overridesKey, overridesValue(1'000'000), 0, 0, 0, 0,
         "spending_category_overrides is larger"},
        {"a theme id of a megabyte", QStringLiteral("keyForThemeId"), QString(1 << 20, u'1'), 0, 0,
         0, 0, "keyForThemeId is larger"},
    };
    // Every case reuses the same run folder, so each ends by blanking its key before the next one
    // stores.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store([&](Box& box) { box.put(c.key, c.value); });
        // Created after store(), so warnings raised while writing are not counted, and before
        // start(), so warnings raised while reading are.
        WarningRecorder warnings;
        auto app = run.start();
        EXPECT_EQ(app->compareTray().cards().size(), c.trayCards);
        if (c.trayCards > 0) {
            EXPECT_EQ(app->compareTray().cards().front().name.size(), c.nameLength);
            if (c.nameLength > kMaxDisplayTextLength) {
                EXPECT_TRUE(app->compareTray().cards().front().name.endsWith(QChar(0x2026)));
            }
        }
        EXPECT_EQ(app->merchantCategories()->overrides().size(), c.overrides);
        EXPECT_EQ(app->preferences().getThemeId(), c.themeId);
        EXPECT_EQ(app->preferences().getThemeId(), c.themeId);  // read again: no second warning
        // Only categories starting with "quendra." count, so unrelated Qt warnings cannot break
        // the one-warning rule.
        const QStringList relevant = warnings.matching(QStringLiteral("quendra."));
        if (c.warning) {
            ASSERT_EQ(relevant.size(), 1) << relevant.join('\n').toStdString();
            EXPECT_TRUE(relevant.front().contains(QLatin1String(c.warning)))
                << relevant.front().toStdString();
        } else {
            EXPECT_TRUE(relevant.isEmpty()) << relevant.join('\n').toStdString();
        }
        // The run must end before store() starts another run on the same folder.
        app.reset();
        store([&](Box& box) { box.put(c.key, QString()); });  // the next case starts clean
    }
}

// New choices stay within what a read keeps whole.
TEST_F(StoredValuesTest, ANewShopBeyondTheCapIsRefused) {
    const QString overridesKey = QString::fromLatin1(AppUtils::keyForSpendingCategoryOverrides);
    // Fills the table exactly to kMaxOverrides, so any further distinct shop crosses the cap.
    store([&](Box& box) {
        box.put(overridesKey, overridesValue(int(MerchantCategoryTable::kMaxOverrides)));
    });
    auto app = run.start();
    MerchantCategoryTable& table = *app->merchantCategories();
    ASSERT_EQ(table.overrides().size(), MerchantCategoryTable::kMaxOverrides);
    EXPECT_THROW(table.setCategory(QStringLiteral("새 가게"), QStringLiteral("교통")),
                 std::invalid_argument);
    EXPECT_FALSE(table.overrideOf(QStringLiteral("새 가게")).has_value());
    // A shop already chosen may still move.
    const QString chosen = QStringLiteral("가게1") + QString(9, u'x');
    ASSERT_TRUE(table.overrideOf(chosen).has_value());
    EXPECT_NO_THROW(table.setCategory(chosen, QStringLiteral("교통")));
    EXPECT_EQ(table.categoryOf(chosen), QStringLiteral("교통"));
    // Refused as well. With the table full, either the cap or the name length is enough to make
    // this throw.
    EXPECT_THROW(table.setCategory(QString(600, u'x'), QStringLiteral("교통")),
                 std::invalid_argument);
}

// A box file of preferences.
QByteArray preferencesBox(const QString& folder, int values) {
    BoxStore boxes;
    boxes.init(folder);
    Box* box = boxes.openBox(QStringLiteral("app"), false).result();
    box->put(QStringLiteral("keyForThemeId"), qint64(1));
    // Forty values of 1,500 characters make the file long enough to contain both the 20,000-byte
    // cut and the blocks overwritten below.
    for (int i = 0; i < values; ++i) box->put(QStringLiteral("key%1").arg(i), QString(1500, u'v'));
    box->flush();
    // Closed before the bytes are read, so the file on disk is complete.
    boxes.closeAll();
    return readAll(QDir(folder).filePath(BoxStore::fileNameFor(QStringLiteral("app"))));
}

struct DamagedFile {
    const char* what;
    std::function<QByteArray(const QString& scratch)> bytes;
};

// A damaged preferences file is moved aside whole, the run starts with the
// defaults, and the window says once where the old file went.
TEST_F(StoredValuesTest, ADamagedPreferencesFileIsMovedAsideAndNamedOnce) {
    const DamagedFile files[] = {
        {"random bytes",
         [](const QString&) {
             // A fixed formula, so a failure repeats with the same bytes each run.
             QByteArray bytes(8192, '\0');
             for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919 + 13) % 251);
             return bytes;
         }},
        {"truncated",
         [](const QString& scratch) { return preferencesBox(scratch, 40).left(20000); }},
        {"damaged behind a readable schema",
         [](const QString& scratch) {
             QByteArray bytes = preferencesBox(scratch, 40);
             // Overwrites three 4096-byte blocks from offset 24,576 and leaves the start of the
             // file, where the schema is read, untouched.
             bytes.replace(6 * 4096, 3 * 4096, QByteArray(3 * 4096, '\x5a'));
             return bytes;
         }},
        {"another program's database",
         [](const QString& scratch) {
             const QString path = QDir(scratch).filePath("other.sqlite3");
             sqlite3* db = nullptr;
             // A sound SQLite database whose only table is not one the app writes.
             sqlite3_open(path.toUtf8().constData(), &db);
             sqlite3_exec(db, "CREATE TABLE notes (id INTEGER, text TEXT);", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
             return readAll(path);
         }},
    };
    for (const DamagedFile& file : files) {
        SCOPED_TRACE(file.what);
        QTemporaryDir scratch;
        const QByteArray damaged = file.bytes(scratch.path());
        // An empty generator result would test an empty file instead of a damaged one.
        ASSERT_FALSE(damaged.isEmpty());
        // Removes the box file and any copies set aside by the previous case, so setAsideFiles
        // must report exactly this case's file.
        for (const QString& old : QDir(run.dir.path()).entryList({"app*"}, QDir::Files))
            QFile::remove(QDir(run.dir.path()).filePath(old));
        writeAll(appBoxPath(), damaged);

        auto app = run.start();  // no throw: the run goes on
        EXPECT_EQ(app->preferences().getThemeId(), 0);
        // One damaged box gives exactly one set-aside file.
        ASSERT_EQ(app->store().setAsideFiles().size(), 1u);
        const QString movedTo = app->store().setAsideFiles().front().movedTo;
        EXPECT_EQ(readAll(movedTo), damaged) << "kept whole";
        EXPECT_TRUE(QFileInfo(movedTo).fileName().startsWith("app.sqlite3.corrupt-20"));
        EXPECT_TRUE(app->storeNotice().contains(QDir::toNativeSeparators(movedTo)));

        // The notice appears only once a window is built. It must be plain text, so the path is
        // shown as written.
        app->build(&window);
        ASSERT_NE(notice(), nullptr);
        EXPECT_TRUE(notice()->isVisible());
        EXPECT_EQ(notice()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(notice()->text().contains(QDir::toNativeSeparators(movedTo)));
        EXPECT_EQ(window.findChildren<QMessageBox*>("StoreNotice").size(), 1);
        notice()->accept();
        // Waits until the accepted notice is deleted, so the null check after the next build
        // cannot be satisfied or spoiled by this one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice() == nullptr; }));
        app.reset();

        // The next run has a sound box again: nothing to say.
        auto next = run.start();
        EXPECT_TRUE(next->store().setAsideFiles().empty());
        EXPECT_TRUE(next->storeNotice().isEmpty());
        next->build(&window);
        EXPECT_EQ(notice(), nullptr);
        // The next run leaves the moved copy untouched.
        EXPECT_EQ(readAll(movedTo), damaged);
    }
}

// A command cannot show the notice: it refuses and leaves the file alone.
TEST_F(StoredValuesTest, ACommandLeavesADamagedFileAsItIs) {
    const QByteArray damaged(4096, '\x5a');
    writeAll(appBoxPath(), damaged);
    // Built directly instead of through run.start(), so the store can be opened with the Command
    // run kind.
    App command(&run.engine, DeploymentSettings::current());
    EXPECT_THROW(command.openStore(run.dir.path(), nullptr, AppUtils::RunKind::Command),
                 BoxOpenError);
    EXPECT_EQ(readAll(appBoxPath()), damaged);
    // No set-aside copy was made: the folder still holds only the original file.
    EXPECT_EQ(QDir(run.dir.path()).entryList({"app*"}, QDir::Files), QStringList{"app.sqlite3"});
}

}  // namespace
