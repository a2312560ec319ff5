// Writes preferences and cache entries in a loop, reporting each completed
// flush on standard output, until it is killed. Used by the crash test.
// With "big" after the folder, each cache entry carries a megabyte and the
// keys are reused, so that the log grows and the box does not.
#include <QCoreApplication>
#include <cstdio>

#include "box_store.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    using namespace quendra;
    BoxStore& store = BoxStore::instance();
    store.init(QString::fromLocal8Bit(argv[1]));
    Box* cache = store.openBox("cache", true).result();
    Box* prefs = store.openBox("app", false).result();
    const bool big = argc > 2 && QByteArray(argv[2]) == "big";
    const QString pad(big ? 1024 * 1024 : 64, QChar('x'));
    constexpr int kBatch = 7;
    for (qint64 i = 0;; ++i) {
        cache->put(QStringLiteral("entry-%1").arg(big ? i % (2 * kBatch) : i),
                   QStringLiteral("{\"n\":%1,\"timestamp\":%2,\"pad\":\"%3\"}")
                       .arg(i)
                       .arg(1700000000000 + i)
                       .arg(pad));
        prefs->put(QStringLiteral("keyForThemeId"), i);
        if (i % kBatch == kBatch - 1) {
            if (!cache->flush() || !prefs->flush()) return 1;
            std::printf("flushed %lld\n", static_cast<long long>(i));
            std::fflush(stdout);
        }
    }
}
