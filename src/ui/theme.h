// The colours of the two themes, made from the palette.
#pragma once

#include "app_utils.h"

namespace quendra {

// The light theme of a theme id: 1 is "한결 테마", anything else the default.
ThemeData themeColoursFor(int themeId);

// Hands themeColoursFor to AppUtils; the application root calls it at start.
void installThemeColours();

}  // namespace quendra
