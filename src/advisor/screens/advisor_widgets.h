// Small pieces the advisor screens share.
#pragma once

#include <QString>

#include "common_utils.h"
#include "panel.h"

namespace quendra {

// The ranking page's name for the shared panel, until that page is rebuilt on it.
using AdvisorPanel = Panel;

}  // namespace quendra
