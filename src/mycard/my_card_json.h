// The my-card readers' names for the shared JSON reading helpers.
#pragma once

#include "base/json.h"

namespace quendra {

using MyCardJson = Json;
using MyCardFormatError = JsonReadError;
namespace mycardjson = jsonread;

}  // namespace quendra
