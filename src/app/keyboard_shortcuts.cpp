/*
 * Turns key presses and the mouse back button anywhere in one window into navigation: an
 * application-wide event filter sends events aimed at that window to handleKey or goBack, and
 * swallows those they handle. Tab changes go through the home page's shell after popping back to
 * home, and search focus selects the catalogue tab first. Callers can add Ctrl+key actions, which
 * run only when no built-in Ctrl binding claims the key.
 */
#include "keyboard_shortcuts.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "catalog_page.h"
#include "home_page.h"
#include "home_tabs.h"
#include "navigator.h"

namespace quendra {
namespace {

// A widget that types: it keeps "/", Backspace and Escape.
bool isTextInput(const QWidget* widget) {
    // A read-only text field does not count as typing, so "/" and Backspace there still act as
    // shortcuts; any spin box counts as typing.
    if (!widget) return false;
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

}  // namespace

// Every event of every object passes through eventFilter from here on; window and navigator are
// QPointers checked for null before each use, while tabs is a plain reference that must outlive
// this object.
KeyboardShortcuts::KeyboardShortcuts(QWidget* window, Navigator* navigator, const HomeTabs& tabs,
                                     QObject* parent)
    : QObject(parent), window_(window), navigator_(navigator), tabs_(tabs) {
    qApp->installEventFilter(this);
}

bool KeyboardShortcuts::isForWindow(QObject* receiver) const {
    if (!window_ || !receiver || !receiver->isWidgetType()) return false;
    // While a modal dialog or popup is active nothing is handled, so Escape reaches the dialog
    // instead of popping a page.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    return static_cast<QWidget*>(receiver)->window() == window_;
}

bool KeyboardShortcuts::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (isForWindow(watched) && handleKey(*static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::MouseButtonPress:
            // The back button is swallowed only when a page was actually popped; otherwise the
            // press is delivered as usual.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::BackButton &&
                isForWindow(watched) && goBack()) {
                return true;
            }
            break;
        default:
            break;
    }
    // Anything not handled falls through to the base filter, so normal delivery continues.
    return QObject::eventFilter(watched, event);
}

bool KeyboardShortcuts::handleKey(const QKeyEvent& key) {
    // Only these four modifiers are compared, so a keypad flag on the key does not stop a match.
    const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                                          Qt::ShiftModifier | Qt::MetaModifier);
    const bool typing = isTextInput(QApplication::focusWidget());
    const int k = key.key();

    if (mods == Qt::ControlModifier) {
        // Ctrl+1 maps to index 0; a digit beyond kCount falls through to the switch and then to
        // controlKeys_.
        if (k >= Qt::Key_1 && k < Qt::Key_1 + HomeTabs::kCount) {
            selectTab(k - Qt::Key_1);
            return true;
        }
        switch (k) {
            case Qt::Key_Q:
                if (window_) window_->close();
                return true;
            case Qt::Key_F:
                focusSearch();
                return true;
            case Qt::Key_Tab:
                stepTab(1);
                return true;
            default:
                // Added keys are looked up only after the built-in ones, so addControlKey cannot
                // take over Ctrl+Q, Ctrl+F, Ctrl+Tab or the tab digits.
                if (const auto action = controlKeys_.constFind(k);
                    action != controlKeys_.constEnd()) {
                    (*action)();
                    return true;
                }
                return false;
        }
    }
    // Ctrl+Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift is accepted as well.
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) &&
        (k == Qt::Key_Backtab || k == Qt::Key_Tab)) {
        stepTab(-1);
        return true;
    }
    // Gives goBack's result, so Alt+Left with nothing to pop is not consumed.
    if (mods == Qt::AltModifier && k == Qt::Key_Left) return goBack();
    // "/" wherever the layout puts it (Shift+7 on some).
    if (!typing && key.text() == QLatin1String("/") &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        focusSearch();
        return true;
    }
    // Escape and Backspace act only outside text input, and are consumed only when a page was
    // popped.
    if (mods == Qt::NoModifier && !typing) {
        switch (k) {
            case Qt::Key_Escape:
            case Qt::Key_Backspace:
                return goBack();
            default:
                return false;
        }
    }
    return false;
}

void KeyboardShortcuts::addControlKey(int key, std::function<void()> action) {
    controlKeys_.insert(key, std::move(action));
}

bool KeyboardShortcuts::goBack() {
    // False when the navigator is gone or has nothing to pop.
    return navigator_ && navigator_->pop();
}

HomePage* KeyboardShortcuts::homePage() const {
    return navigator_ ? qobject_cast<HomePage*>(navigator_->home()) : nullptr;
}

void KeyboardShortcuts::popToHome() {
    // Pops until the navigator refuses, which leaves only the home page.
    while (navigator_ && navigator_->pop()) {
    }
}

void KeyboardShortcuts::selectTab(int index) {
    if (index < 0 || index >= HomeTabs::kCount) return;
    // Pushed pages are popped first so that the tab change shows on the home page.
    popToHome();
    if (HomePage* home = homePage(); home && home->shell()) home->shell()->onTabTapped(index);
}

void KeyboardShortcuts::stepTab(int step) {
    // The shared index follows a tap at once; the controller's state comes later.
    const int current = tabs_.selectedIndex();
    // Adding kCount before the second modulo keeps the result non-negative: from tab 0 a step of
    // -1 gives kCount - 1, the last tab, and a selected index of -1 is treated as 0.
    selectTab(((qMax(0, current) + step) % HomeTabs::kCount + HomeTabs::kCount) % HomeTabs::kCount);
}

void KeyboardShortcuts::focusSearch() {
    selectTab(HomeTabs::kCatalogTab);
    HomePage* home = homePage();
    if (!home || !home->shell()) return;
    // Looked up after selectTab, so the catalogue is the shown tab when its field takes the focus;
    // any other page type in that slot is ignored.
    if (auto* catalog = qobject_cast<CatalogPage*>(home->shell()->page(HomeTabs::kCatalogTab))) {
        catalog->focusSearchField();
    }
}

}  // namespace quendra
