/*
 * Keeps the tab list, the shared selected index and one replaceable page factory per tab in
 * function-local statics, each built on first use and kept for the program's life. Until
 * setPageFactory plugs a page in, createPage returns a message panel titled with the tab's label;
 * passing a null factory puts that default back.
 */
#include "home_tabs.h"

#include <Qt>

#include "uiutils.h"

namespace quendra {
namespace {

// Until the application plugs a page in, the tab says it is on its way.
HomeTabs::PageFactory pendingPage(int index) {
    // The index is captured by value, so each lambda reads its own tab's label when it is called.
    return [index]() -> QWidget* {
        const QString label = HomeTabs::tabs()[size_t(index)].label;
        QWidget* panel =
            UIUtils::instance().buildMessageWidget(label, QStringLiteral("준비 중입니다."));
        panel->setAutoFillBackground(true);
        return panel;
    };
}

std::array<HomeTabs::PageFactory, HomeTabs::kCount> defaultFactories() {
    return {pendingPage(0), pendingPage(1), pendingPage(2), pendingPage(3)};
}

std::array<HomeTabs::PageFactory, HomeTabs::kCount>& factories() {
    // Made from the defaults on first call; setPageFactory and resetPageFactories write into this
    // same array.
    static std::array<HomeTabs::PageFactory, HomeTabs::kCount> all = defaultFactories();
    return all;
}

}  // namespace

const std::array<HomeTab, HomeTabs::kCount>& HomeTabs::tabs() {
    static const std::array<HomeTab, kCount> all = {
        HomeTab{QStringLiteral("카드검색"), QStringLiteral("search")},
        HomeTab{QStringLiteral("MY카드"), QStringLiteral("credit_card")},
        HomeTab{QStringLiteral("지출분석"), QStringLiteral("card_giftcard")},
        HomeTab{QStringLiteral("더보기"), QStringLiteral("more_horiz")},
    };
    return all;
}

int& HomeTabs::selectedIndex() {
    // Starts at tab 0 and is handed out by reference, so every caller reads and writes the one
    // value.
    static int index = 0;
    return index;
}

void HomeTabs::setPageFactory(int index, PageFactory factory) {
    if (index < 0 || index >= kCount) return;
    factories()[size_t(index)] = factory ? std::move(factory) : defaultFactories()[size_t(index)];
}

QWidget* HomeTabs::createPage(int index) {
    if (index < 0 || index >= kCount) return nullptr;
    // The factory runs on every call, so a second call gives a second widget.
    return factories()[size_t(index)]();
}

void HomeTabs::resetPageFactories() {
    factories() = defaultFactories();
}

int HomeTabs::indexForKey(int key, int current) {
    switch (key) {
        case Qt::Key_Left:
            // Adding kCount keeps the left operand non-negative: from tab 0, (0 - 1 + 4) % 4 gives
            // 3.
            return (current - 1 + kCount) % kCount;
        case Qt::Key_Right:
            return (current + 1) % kCount;
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return kCount - 1;
        default:
            return -1;
    }
}

}  // namespace quendra
