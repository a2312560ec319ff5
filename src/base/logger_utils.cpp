#include "logger_utils.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace quendra {

Q_LOGGING_CATEGORY(lcBase, "quendra.base", kDebugLogThreshold)

void logCallStack(LogCategory category) {
    if (!category().isDebugEnabled()) return;
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, decltype(&free)> symbols(backtrace_symbols(frames, count), &free);
    QString text = QStringLiteral("call stack:");
    for (int i = 1; i < count && symbols; ++i)
        text += QStringLiteral("\n  ") + QString::fromLocal8Bit(symbols.get()[i]);
    qCDebug(category).noquote() << text;
}

}  // namespace quendra
