/*
 * Writes log lines and call stacks to standard error through one shared LoggerUtils; write and
 * stack both write nothing when kEnabled is false.
 */
#include "logger_utils.h"

#include <execinfo.h>

#include <cstdio>
#include <memory>

namespace quendra {

LoggerUtils& LoggerUtils::shared() {
    static LoggerUtils instance;
    return instance;
}

void LoggerUtils::write(const QString& level, const QString& text) {
    if constexpr (!kEnabled) return;
    const QByteArray line = QStringLiteral("[%1] %2\n").arg(level, text).toUtf8();
    // The stream is flushed after each line, so the line is out even if a crash follows.
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void LoggerUtils::stack() {
    if constexpr (!kEnabled) return;
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, decltype(&free)> symbols(backtrace_symbols(frames, count), &free);
    QString text;
    // Starts at 1 to leave out the frame of stack() itself. A null symbol list skips the loop.
    for (int i = 1; i < count && symbols; ++i)
        text += QString::fromLocal8Bit(symbols.get()[i]) + '\n';
    write(QStringLiteral("VERBOSE"), text.trimmed());
}

}  // namespace quendra
