#pragma once

#include "engine.h"

namespace quendra::host {

// Registers the platform services with the engine, in a fixed order.
void RegisterGeneratedPlugins(engine::PluginRegistry* registry);

}  // namespace quendra::host
