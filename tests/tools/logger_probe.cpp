// Logs through the base library's category as the libraries do; built once as
// a development build and once as a release build to see what reaches the
// console, with and without QT_LOGGING_RULES.
#include "logger_utils.h"

int main() {
    qCDebug(quendra::lcBase) << "probe message";
    qCDebug(quendra::lcBase) << 42;
    quendra::logCallStack(quendra::lcBase);
    return 0;
}
