#include "engine/engine.h"

extern "C" Q_DECL_EXPORT int quendra_app_main(quendra::engine::Engine* engine) {
    (void)engine;
    return 0;
}
