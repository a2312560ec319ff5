#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/special_files.h"
#include "whole_file_save.h"

namespace quendra {
namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WholeFileSaveTest, WritesANewFileAndReplacesARegularOneThroughALink) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("지출.csv"));
    saveWholeFile("first", path);
    EXPECT_EQ(readAll(path), "first");
    saveWholeFile("second", path);
    EXPECT_EQ(readAll(path), "second");

    // A link to a regular file stays a link; the file behind it gets the bytes.
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(path, link));
    saveWholeFile("third", link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(path), "third");
}

// Nothing but a regular file is written over: the target keeps its kind, the
// reason names it, and no temporary file is left beside it.
TEST(WholeFileSaveTest, RefusesEverythingThatIsNotARegularFile) {
    QTemporaryDir dir;
    const auto files = testing::makeSpecialFiles(dir.path());
    const QStringList before =
        QDir(dir.path())
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const testing::SpecialFile& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const mode_t type = testing::fileTypeOf(file.path);
        ASSERT_NE(type, 0u);
        ASSERT_NE(type, mode_t(S_IFREG));
        const auto reason = notRegularFileReason(file.path);
        ASSERT_TRUE(reason.has_value());
        EXPECT_TRUE(reason->contains(QLatin1String(file.kind))) << reason->toStdString();
        try {
            saveWholeFile("bytes", file.path);
            ADD_FAILURE() << "written over a " << file.kind;
        } catch (const WholeFileSaveError& error) {
            const QString text = QString::fromUtf8(error.what());
            EXPECT_TRUE(text.startsWith(QStringLiteral("cannot write ") + file.path))
                << error.what();
            EXPECT_TRUE(text.contains(QLatin1String(file.kind))) << error.what();
        }
        EXPECT_EQ(testing::fileTypeOf(file.path), type);
    }
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden),
              before);
}

TEST(WholeFileSaveTest, AWriteErrorLeavesNoFile) {
    QTemporaryDir dir;
    // A folder that does not exist, and one the file cannot be made in.
    EXPECT_THROW(saveWholeFile("x", dir.filePath(QStringLiteral("없음/a.csv"))),
                 WholeFileSaveError);
    EXPECT_THROW(saveWholeFile("x", QString()), WholeFileSaveError);
    // A loop of links has no end to write to.
    const QString a = dir.filePath(QStringLiteral("a.csv"));
    const QString b = dir.filePath(QStringLiteral("b.csv"));
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    EXPECT_THROW(saveWholeFile("x", a), WholeFileSaveError);
    EXPECT_TRUE(QFileInfo(a).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
              QStringList({"a.csv", "b.csv"}));
}

}  // namespace
}  // namespace quendra
