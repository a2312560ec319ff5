// The window's keys, wherever the focus is (a text field keeps the keys it
// types with):
//   Ctrl+F, "/"                 the catalogue's search field
//   Escape, Alt+Left, Backspace, the mouse's back button
//                               back from a pushed page
//   Ctrl+1 … Ctrl+4             the tabs; Ctrl+Tab / Ctrl+Shift+Tab the next / previous
//   Ctrl+Q                      quit (by closing the window, which saves its frame)
//   Ctrl+<key>                  what the app adds with addControlKey (Ctrl+K: 어떤 카드로?)
// A dialog or popup in front of the window keeps its own keys.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace quendra {

class HomePage;
class HomeTabs;
class Navigator;

class KeyboardShortcuts : public QObject {
    Q_OBJECT
public:
    // Steps through the tabs from the one tabs has selected.
    KeyboardShortcuts(QWidget* window, Navigator* navigator, const HomeTabs& tabs,
                      QObject* parent = nullptr);

    // What the keys do, also for callers without a key event.
    bool goBack();
    void selectTab(int index);
    void stepTab(int step);
    void focusSearch();
    // Ctrl+key runs action, wherever the focus is in the window.
    void addControlKey(int key, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(const QKeyEvent& key);
    bool isForWindow(QObject* receiver) const;
    HomePage* homePage() const;
    void popToHome();

    QPointer<QWidget> window_;
    QPointer<Navigator> navigator_;
    const HomeTabs& tabs_;
    QHash<int, std::function<void()>> controlKeys_;
};

}  // namespace quendra
