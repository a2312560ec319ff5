/*
 * Builds the expenses tab as a placeholder message that fills the page. Depending on the
 * navigation preference, it adds or removes a title bar above that message, in the constructor and
 * on each preference change.
 */
#include "navigation/expenses_page.h"

#include "base/app_utils.h"
#include "ui/title_bar.h"
#include "ui/uiutils.h"

namespace quendra {

ExpensesPage::ExpensesPage(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("ExpensesPage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(
        UIUtils::instance().buildMessageWidget(QStringLiteral("11월 오픈 예정입니다."),
                                               QStringLiteral("조금만 기다려주세요.")),
        1);
    applyPreferences();
}

void ExpensesPage::applyPreferences() {
    const bool wantTitleBar = AppUtils::shared().getUseBottomNavigationBar();
    // The QPointer becomes null once the bar is deleted, so this compares the bar's current
    // presence with the wanted one. If nothing needs to change, it returns early.
    if (wantTitleBar == !titleBar_.isNull()) return;
    if (!wantTitleBar) {
        delete titleBar_;
        return;
    }
    // In the top-tab style the tab bar is the page's top instead.
    titleBar_ = new TitleBar(QStringLiteral("지출 분석"), /*implyBackButton=*/false, this);
    titleBar_->addAction(QStringLiteral("more_vert"), [] {});
    // Index 0 puts the bar above the message, which was added first with stretch 1.
    layout_->insertWidget(0, titleBar_);
}

}  // namespace quendra
