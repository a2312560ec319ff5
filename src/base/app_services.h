// How App reaches the platform services the host registered with the engine.
#pragma once

#include <memory>

#include "engine.h"
#include "services.h"

namespace quendra {

class AppServices {
public:
    static engine::Engine* engine() { return engine_; }
    // Set once by the entry point; tests install an engine of their own.
    static void setEngine(engine::Engine* engine) { engine_ = engine; }

    // The registered service of type T, or null when there is none.
    template <typename T>
    static std::shared_ptr<T> get() {
        return engine_ ? engine_->service<T>() : nullptr;
    }

private:
    static inline engine::Engine* engine_ = nullptr;
};

}  // namespace quendra
