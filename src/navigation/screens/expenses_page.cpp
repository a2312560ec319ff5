#include "expenses_page.h"

#include "app_utils.h"
#include "title_bar.h"

namespace quendra {

ExpensesPage::ExpensesPage(QWidget* body, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), body_(body) {
    setObjectName(QStringLiteral("ExpensesPage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    if (!body_) body_ = new QWidget;
    layout_->addWidget(body_, 1);
    applyTitleBar();
}

void ExpensesPage::applyPreferences() {
    applyTitleBar();
    if (auto* aware = dynamic_cast<PreferencesAware*>(body_)) aware->applyPreferences();
}

void ExpensesPage::applyTitleBar() {
    const bool wantTitleBar = AppUtils::shared().getUseBottomNavigationBar();
    if (wantTitleBar == !titleBar_.isNull()) return;
    if (!wantTitleBar) {
        delete titleBar_;
        return;
    }
    // In the top-tab style the tab bar is the page's top instead.
    titleBar_ = new TitleBar(QStringLiteral("지출 분석"), /*implyBackButton=*/false, this);
    titleBar_->addAction(QStringLiteral("more_vert"), [] {});
    layout_->insertWidget(0, titleBar_);
}

}  // namespace quendra
