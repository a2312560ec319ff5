// The four tabs of the home shell, in order (the index is the tab's identity),
// and for one home screen the selected tab its shells share and the factories
// of the tab pages. The application root owns the one the app shows.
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

    // Every tab says its page is on its way until a factory is plugged in.
    HomeTabs();
    HomeTabs(const HomeTabs&) = delete;
    HomeTabs& operator=(const HomeTabs&) = delete;

    // The tab index last seen or tapped; not persisted.
    int& selectedIndex() { return selectedIndex_; }
    int selectedIndex() const { return selectedIndex_; }
    // The tab a key moves to in a focused tab bar (Left/Right wrap around,
    // Home/End), or -1 for any other key.
    static int indexForKey(int key, int current);

    using PageFactory = std::function<QWidget*()>;
    // Replaces the page factory of a tab (the application root plugs every
    // tab's page in); an index outside 0..3 is ignored.
    void setPageFactory(int index, PageFactory factory);
    // A new page for the tab.
    QWidget* createPage(int index) const;

private:
    std::array<PageFactory, kCount> factories_;
    int selectedIndex_ = 0;
};

}  // namespace quendra
