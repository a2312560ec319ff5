/*
 * Gives the message of the exception being handled, and flattens text to one line.
 */
#include "failure_text.h"

#include <exception>

namespace quendra {

QString currentFailureText() {
    try {
        // Rethrows the active exception to read it; with no exception being handled this
        // terminates the program.
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace quendra
