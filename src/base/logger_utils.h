// Debug log of the library. Writes to standard error in development builds and
// nothing at all in release builds. Never pass key material or secrets to it.
#pragma once

#include <QDebug>
#include <QString>
#include <sstream>

namespace quendra {

class LoggerUtils {
public:
    static LoggerUtils& shared();

    // True in development builds.
    static constexpr bool enabled() { return kEnabled; }

    // Logs a message of any printable type at debug level.
    template <typename T>
    void d(const T& message) {
        if constexpr (kEnabled) {
            QString text;
            QDebug(&text).noquote() << message;
            write(QStringLiteral("DEBUG"), text);
        }
    }
    void d(const std::string& message) { d(QString::fromStdString(message)); }
    void d(const char* message) { d(QString::fromUtf8(message)); }

    // Logs the current call stack at verbose level, without call-site lines.
    void stack();

private:
    LoggerUtils() = default;
    void write(const QString& level, const QString& text);

#if defined(QUENDRA_DEBUG_LOG) && QUENDRA_DEBUG_LOG
    static constexpr bool kEnabled = true;
#else
    static constexpr bool kEnabled = false;
#endif
};

}  // namespace quendra
