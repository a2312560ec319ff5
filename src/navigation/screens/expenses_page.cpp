/*
 * Builds the expenses tab as an injected body widget with a title bar that the bottom-navigation
 * preference adds or removes. A preference change updates the title bar first and is then passed
 * on to the body if the body handles preferences. When the body has actions at the time the title
 * bar is made, the bar gets a "more" button. That button opens a single reused menu holding the
 * body's current actions.
 */
#include "expenses_page.h"

#include <QMenu>

#include "app_utils.h"
#include "shared_widgets.h"
#include "title_bar.h"

namespace quendra {

ExpensesPage::ExpensesPage(const AppUtils& preferences, QWidget* body, QWidget* parent)
    : QWidget(parent), preferences_(preferences), layout_(new QVBoxLayout(this)), body_(body) {
    setObjectName(QStringLiteral("ExpensesPage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // A null body is replaced by an empty widget, so later code can use `body_` without checking
    // for null.
    if (!body_) body_ = new QWidget;
    layout_->addWidget(body_, 1);
    applyTitleBar();
}

void ExpensesPage::applyPreferences() {
    applyTitleBar();
    if (auto* aware = dynamic_cast<PreferencesAware*>(body_)) aware->applyPreferences();
}

void ExpensesPage::applyTitleBar() {
    const bool wantTitleBar = preferences_.getUseBottomNavigationBar();
    // The QPointer goes null when the bar is deleted, so this tells whether the bar is present.
    if (wantTitleBar == !titleBar_.isNull()) return;
    if (!wantTitleBar) {
        delete titleBar_;
        return;
    }
    // In the top-tab style the tab bar is the page's top instead.
    titleBar_ =
        new TitleBar(preferences_, QStringLiteral("지출 분석"), /*implyBackButton=*/false, this);
    // The body's own actions (export, print, …) make the menu; none, no button.
    if (!body_->actions().isEmpty()) {
        moreButton_ =
            titleBar_->addAction(QStringLiteral("more_vert"), [this] { openActionsMenu(); });
    }
    layout_->insertWidget(0, titleBar_);
}

void ExpensesPage::openActionsMenu() {
    // Without a button there is nothing to anchor the menu to.
    if (!moreButton_) return;
    // The menu is made once as a child of the page and reused on later opens.
    if (!actionsMenu_) {
        actionsMenu_ = new QMenu(this);
        actionsMenu_->setObjectName(QStringLiteral("ExpensesActionsMenu"));
    }
    // The menu is cleared and refilled on each open, so it always lists the body's current
    // actions.
    actionsMenu_->clear();
    actionsMenu_->addActions(body_->actions());
    const QPoint below =
        moreButton_->mapToGlobal(QPoint(moreButton_->width(), moreButton_->height()));
    // Anchors the menu at the button's bottom-right corner and shifts it left by its own width, so
    // its right edge lines up with the button.
    actionsMenu_->popup(below - QPoint(actionsMenu_->sizeHint().width(), 0));
}

}  // namespace quendra
