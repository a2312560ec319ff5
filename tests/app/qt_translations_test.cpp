/*
 * Checks that installQtKoreanTranslations loads Qt's own Korean catalogue, so widgets Qt builds
 * itself show Hangul. Those widgets are the labels of the widget-based file dialog and the
 * standard dialog buttons. With a folder that holds no catalogue, it must return false, install
 * nothing and leave the text in English. A scope guard deletes every translator parented to qApp,
 * so one test's language never reaches another.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include "qt_translations.h"

namespace quendra {
namespace {

bool hasHangul(const QString& text) {
    for (const QChar c : text) {
        // This range is the Hangul syllables block, and one precomposed syllable is enough, so a
        // label mixing Latin and Korean still counts.
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) return true;
    }
    return false;
}

// Removes the translators a test installed, so the other tests see Qt's English.
struct TranslatorsRemoved {
    ~TranslatorsRemoved() {
        // Translators are found as children of qApp, so only those parented to the application are
        // cleared. Each is removed before it is deleted, so the application keeps no pointer to a
        // deleted translator.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

// Qt's own file chooser and buttons, as the user meets them when saving a report.
TEST(QtTranslationsTest, QtsOwnDialogsSpeakKorean) {
    TranslatorsRemoved removed;
    ASSERT_TRUE(installQtKoreanTranslations(*qApp));

    QFileDialog chooser(nullptr, QStringLiteral("PDF로 저장"));
    // A native dialog has no QLabel children to find, so the Qt-drawn dialog is forced.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        const auto* label = chooser.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_TRUE(label) << name;
        EXPECT_TRUE(hasHangul(label->text())) << name << ": " << label->text().toStdString();
    }
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_TRUE(hasHangul(buttons.button(QDialogButtonBox::Save)->text()));
    EXPECT_TRUE(hasHangul(buttons.button(QDialogButtonBox::Cancel)->text()));
}

TEST(QtTranslationsTest, MissingCatalogueLeavesEnglishAndSaysSo) {
    TranslatorsRemoved removed;
    QTemporaryDir empty;
    EXPECT_FALSE(installQtKoreanTranslations(*qApp, empty.path()));
    // The guard would hide a translator left behind by a failed install, so this is checked before
    // it runs.
    EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
    QDialogButtonBox buttons(QDialogButtonBox::Save);
    EXPECT_FALSE(hasHangul(buttons.button(QDialogButtonBox::Save)->text()));
}

}  // namespace
}  // namespace quendra
