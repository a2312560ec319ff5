// The four tabs of the home shell, in order (the index is the tab's identity),
// the selected-tab variable the home screen and both shells share, and the
// factories of the tab pages.
#pragma once

#include <QString>
#include <array>
#include <functional>

class QWidget;

namespace quendra {

struct HomeTab {
    QString label;     // the same in both tab bars
    QString iconName;  // of the bottom navigation bar
};

class HomeTabs {
public:
    static constexpr int kCount = 4;
    static constexpr int kCatalogTab = 0;
    static constexpr int kMyCardTab = 1;
    static constexpr int kExpensesTab = 2;
    static constexpr int kSettingsTab = 3;
    static const std::array<HomeTab, kCount>& tabs();

    // The tab index last seen or tapped; not persisted.
    static int& selectedIndex();
    // The tab a key moves to in a focused tab bar (Left/Right wrap around,
    // Home/End), or -1 for any other key.
    static int indexForKey(int key, int current);

    using PageFactory = std::function<QWidget*()>;
    // Replaces the page factory of a tab (the application root plugs every
    // tab's page in); an index outside 0..3 is ignored.
    static void setPageFactory(int index, PageFactory factory);
    // A new page for the tab.
    static QWidget* createPage(int index);
    // Back to the built-in pages; tests only.
    static void resetPageFactories();
};

}  // namespace quendra
