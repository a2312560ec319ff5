// How App reaches the platform services the host registered with the engine.
#pragma once

#include <memory>

#include "engine.h"
#include "services.h"

namespace quendra {

class AppServices {
public:
    // Without an engine (tests, tools) no service is found.
    explicit AppServices(engine::Engine* engine = nullptr) : engine_(engine) {}

    engine::Engine* engine() const { return engine_; }

    // The registered service of type T, or null when there is none.
    template <typename T>
    std::shared_ptr<T> get() const {
        return engine_ ? engine_->service<T>() : nullptr;
    }

private:
    engine::Engine* engine_;
};

}  // namespace quendra
