// Logs through LoggerUtils as the library does; built once as a development
// build and once as a release build to see what reaches the console.
#include "logger_utils.h"

int main() {
    quendra::LoggerUtils::shared().d("probe message");
    quendra::LoggerUtils::shared().d(42);
    quendra::LoggerUtils::shared().stack();
    return 0;
}
