// Pages that draw from the preferences implement this; the home shell calls it
// on a reload that keeps the page (a theme or picture-orientation change), so
// the page re-reads what it shows. A change of navigation style makes new pages.
#pragma once

namespace quendra {

class PreferencesAware {
public:
    virtual ~PreferencesAware() = default;
    virtual void applyPreferences() = 0;
};

}  // namespace quendra
