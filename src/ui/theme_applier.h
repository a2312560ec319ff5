// Puts a ThemeData on the running application: palette and font.
#pragma once

#include <QPalette>

#include "app_utils.h"

namespace quendra {

class ThemeApplier {
public:
    static QPalette paletteFor(const ThemeData& theme);
    static void apply(const ThemeData& theme);
};

}  // namespace quendra
