/*
 * Tests startFailureMessage, the text shown when a box cannot be opened at start, across parameter
 * cases. Each FailureCase gives the box name, whether its file exists, and whether the error
 * records a moved-aside copy. It also gives the store wording and fate sentence the message must
 * contain. The test builds a BoxOpenError for a path in a temporary folder and formats the
 * message. It checks the opening sentence with the reason, the fate sentence with the
 * native-separator path, and the closing line.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "box.h"
#include "start_failure.h"

using namespace quendra;

namespace {

struct FailureCase {
    const char* name;
    const char* box;
    bool fileExists;
    bool movedAside;
    const char* store;
    const char* fate;
};

// Lets gtest print a parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class StartFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The dialog names the store that failed and says what became of its file.
TEST_P(StartFailureTest, NamesTheStoreAndTheFateOfItsFile) {
    const FailureCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(c.box) + ".sqlite3");
    if (c.fileExists) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a box");
    }
    BoxOpenError error(path, QStringLiteral("file is not a database"));
    // Only a path: nothing is written there, and the message is only expected to name it.
    const QString aside = path + QStringLiteral(".corrupt-1");
    if (c.movedAside) error.setMovedTo(aside);

    const QString text = startFailureMessage(QString::fromLatin1(c.box), dir.path(), error);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The %1 in \"%2\" cannot be opened: file is not a "
                                               "database")
                                    .arg(QLatin1String(c.store), dir.path())))
        << text.toStdString();
    // The fate template takes the aside path when the error records a move, otherwise the box's
    // own path. For example, cache_moved_aside expects the path ending in .sqlite3.corrupt-1.
    const QString fate =
        QString::fromLatin1(c.fate).arg(QDir::toNativeSeparators(c.movedAside ? aside : path));
    EXPECT_TRUE(text.contains(fate)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Quendra will now close."))) << text.toStdString();
}

// The last argument turns each case's name into the test name suffix, so names must stay letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailureTest,
    ::testing::Values(
        FailureCase{"unreadable_preferences", "app", true, false, "preferences store",
                    "The file \"%1\" was left as it is."},
        FailureCase{"cache_that_cannot_be_created", "cache", false, false, "response cache store",
                    "The file \"%1\" could not be created."},
        FailureCase{"cache_moved_aside", "cache", false, true, "response cache store",
                    "The unreadable file was moved to \"%1\"; a new one could not be created."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
