/*
 * Stores the main window's frame as INI values in one group of its own file. When any of the four
 * numbers is missing, non-numeric or out of range, the saved frame counts as absent, so a damaged
 * file cannot place the window absurdly.
 */
#include "window_frame_settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <cstdio>

namespace quendra::host {
namespace {

const QString kGroup = QStringLiteral("MainWindow");
// Beyond these a stored number is damage, not a frame.
constexpr int kCoordinateLimit = 1 << 20;
// Coordinates may reach ±1048576 and sizes 1 to 32768.
constexpr int kSizeLimit = 1 << 15;

std::optional<int> readNumber(const QSettings& settings, const QString& key, int low, int high) {
    bool ok = false;
    // Read as text, so "12abc" or an empty value fails toInt and yields nullopt.
    const int value = settings.value(key).toString().toInt(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

QString WindowFrameSettings::filePath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Empty when the platform has no config location; load then returns nothing and save writes
    // nothing.
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/quendra/window.conf");
}

std::optional<WindowFrame> WindowFrameSettings::load() {
    const QString path = filePath();
    if (path.isEmpty()) return std::nullopt;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return std::nullopt;
    settings.beginGroup(kGroup);
    const auto x = readNumber(settings, QStringLiteral("x"), -kCoordinateLimit, kCoordinateLimit);
    const auto y = readNumber(settings, QStringLiteral("y"), -kCoordinateLimit, kCoordinateLimit);
    const auto width = readNumber(settings, QStringLiteral("width"), 1, kSizeLimit);
    const auto height = readNumber(settings, QStringLiteral("height"), 1, kSizeLimit);
    // A single bad number discards the whole frame rather than mixing stored and default values.
    if (!x || !y || !width || !height) return std::nullopt;
    // Only the exact text "true", which QSettings writes for a true bool, reads as maximised;
    // anything else reads as false.
    const bool maximized =
        settings.value(QStringLiteral("maximized")).toString() == QStringLiteral("true");
    return WindowFrame{QRect(*x, *y, *width, *height), maximized};
}

void WindowFrameSettings::save(const WindowFrame& frame) {
    const QString path = filePath();
    if (path.isEmpty()) return;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("x"), frame.normal.x());
    settings.setValue(QStringLiteral("y"), frame.normal.y());
    settings.setValue(QStringLiteral("width"), frame.normal.width());
    settings.setValue(QStringLiteral("height"), frame.normal.height());
    settings.setValue(QStringLiteral("maximized"), frame.maximized);
    settings.endGroup();
    // sync runs before the status check so that a failed write is reflected in status().
    settings.sync();
    // A damaged file reads as a format error, yet is written over all the same.
    if (settings.status() == QSettings::AccessError) {
        std::fprintf(stderr, "Quendra: the window's frame could not be saved in %s\n",
                     qPrintable(path));
    }
}

}  // namespace quendra::host
