/*
 * Loads Qt's own qtbase catalogue for Korean from the given folder, or from Qt's translations path
 * when none is given, and installs it into the application.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quendra {

bool installQtKoreanTranslations(QCoreApplication& application, const QString& directory) {
    const QString folder =
        directory.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : directory;
    auto* translator = new QTranslator(&application);
    // The app speaks Korean whatever the system's language is.
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        // A translator that failed to load is deleted at once rather than left as the
        // application's child.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace quendra
