// The start-up trace, shared by the host and App: with QUENDRA_STARTUP_TRACE=1
// every mark writes one line to stderr with the wall and CPU milliseconds since
// the process started and the peak memory so far. Off, a mark is one test of a
// cached flag.
#pragma once

#include <unistd.h>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace quendra::engine {

class StartupTrace {
public:
    static bool enabled() {
        static const bool on = qEnvironmentVariableIntValue("QUENDRA_STARTUP_TRACE") > 0;
        return on;
    }

    static void mark(const char* step) {
        if (!enabled()) return;
        std::fprintf(stderr, "startup-trace %8.1f ms wall %8.1f ms cpu %7ld kB peak  %s\n",
                     wallMsSinceProcessStart(), cpuMs(), peakResidentKb(), step);
    }

    // Milliseconds since the kernel started the process (its start time has
    // the clock-tick granularity of /proc, 10 ms on most kernels).
    static double wallMsSinceProcessStart() {
        static const double startMs = processStartMs();
        return nowBootMs() - startMs;
    }

    static double cpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

    // VmHWM of /proc/self/status: the peak resident memory so far, or -1.
    static long peakResidentKb() {
        std::FILE* file = std::fopen("/proc/self/status", "r");
        if (!file) return -1;
        char line[256];
        long kb = -1;
        while (std::fgets(line, sizeof line, file)) {
            if (std::strncmp(line, "VmHWM:", 6) == 0) {
                kb = std::strtol(line + 6, nullptr, 10);
                break;
            }
        }
        std::fclose(file);
        return kb;
    }

private:
    static double nowBootMs() {
        timespec t{};
        clock_gettime(CLOCK_BOOTTIME, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

    // Field 22 of /proc/self/stat, the start time in clock ticks since boot;
    // the name in field 2 may hold blanks, so the fields are counted after it.
    static double processStartMs() {
        std::FILE* file = std::fopen("/proc/self/stat", "r");
        if (!file) return nowBootMs();
        char text[1024];
        const size_t length = std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        text[length] = '\0';
        const char* field = std::strrchr(text, ')');
        if (!field) return nowBootMs();
        // Fields 3 to 21 come before the start time.
        for (int i = 0; i < 20 && field; ++i) field = std::strchr(field + 1, ' ');
        if (!field) return nowBootMs();
        const unsigned long long ticks = std::strtoull(field + 1, nullptr, 10);
        return double(ticks) * 1e3 / double(sysconf(_SC_CLK_TCK));
    }
};

}  // namespace quendra::engine
