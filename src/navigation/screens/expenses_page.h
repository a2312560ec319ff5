// The expenses tab: the title bar "지출 분석" in the bottom-navigation style,
// above the analysis that the application plugs in as its body.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "preferences_aware.h"
#include "shared_widgets.h"
#include "title_bar.h"

namespace quendra {

class AppUtils;

class ExpensesPage : public QWidget, public PreferencesAware {
    Q_OBJECT
public:
    // Takes `body`; a preference change reaches it too when it draws from them.
    ExpensesPage(const AppUtils& preferences, QWidget* body, QWidget* parent = nullptr);
    // The title bar comes and goes with the bottom navigation style.
    void applyPreferences() override;
    TitleBar* titleBar() const { return titleBar_; }
    QWidget* body() const { return body_; }
    // The "⋮" menu of the body's actions, once opened.
    QMenu* actionsMenu() const { return actionsMenu_; }
    TapArea* moreButton() const { return moreButton_; }

private:
    void applyTitleBar();
    void openActionsMenu();

    const AppUtils& preferences_;
    QVBoxLayout* layout_;
    QPointer<TitleBar> titleBar_;
    QPointer<TapArea> moreButton_;
    QPointer<QMenu> actionsMenu_;
    QWidget* body_;
};

}  // namespace quendra
