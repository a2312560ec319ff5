// Qt's own texts (file chooser, print dialog, message-box buttons) in Korean,
// from the translations the distribution installs beside Qt.
#pragma once

#include <QString>

class QCoreApplication;

namespace quendra {

// Installs Qt's Korean catalogue into `application` (it owns the translator);
// false, with English left in place, when the catalogue is not installed.
bool installQtKoreanTranslations(QCoreApplication& application,
                                 const QString& directory = QString());

}  // namespace quendra
