/*
 * Lists the detail boxes of one benefit group under a title bar, in a scroll area. Every state
 * change of its bloc swaps the scroll area's widget: the global error widget for the error state,
 * otherwise boxes built from the group given at construction.
 */
#include "my_card_benefit_detail_list_page.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "my_card_detail_parts.h"
#include "my_card_list_bloc.h"
#include "style.h"
#include "timeline_box.h"
#include "title_bar.h"
#include "uiutils.h"

namespace quendra {

MyCardBenefitDetailListPage::MyCardBenefitDetailListPage(MyCardBenefitDetailListBloc& bloc,
                                                         MyCardPtr card, MyCardBenefitPtr group,
                                                         QWidget* parent)
    : QWidget(parent), bloc_(bloc), card_(std::move(card)), group_(std::move(group)) {
    setObjectName(QStringLiteral("MyCardBenefitDetailListPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TitleBar(QStringLiteral("혜택 건별 전체보기"), true, this));
    scroll_ = makeDetailScrollArea(this);
    column->addWidget(scroll_, 1);
    // Each state redraws, even the same state again; no content key guards this page.
    connect(&bloc_, &BlocBase::stateChanged, this, &MyCardBenefitDetailListPage::rebuild);
    rebuild();
}

void MyCardBenefitDetailListPage::rebuild() {
    const int keep = scroll_->verticalScrollBar()->value();
    // Only the error state is distinguished; initialised and data-loaded both draw the group's
    // boxes.
    showingError_ =
        dynamic_cast<const MyCardBenefitDetailListStateError*>(bloc_.state().get()) != nullptr;
    QWidget* widget = nullptr;
    if (showingError_) {
        widget = UIUtils::instance().buildGlobalErrorWidget([] {});
        // The error widget fills at least the visible viewport height, and never less than 1.
        widget->setMinimumHeight(qMax(1, scroll_->viewport()->height()));
    } else {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        // The boxes come from group_ alone, so a new selection on the bloc redraws the same group.
        layout->addWidget(buildBenefitDetailTimelineBoxList(*group_));
        layout->addStretch();
        widget = UIUtils::instance().getMaxWidthBox(column);
    }
    // The old body comes back from takeWidget and is deleted; the scroll position read at the
    // start is then put back.
    delete scroll_->takeWidget();
    scroll_->setWidget(widget);
    body_ = widget;
    scroll_->verticalScrollBar()->setValue(keep);
}

}  // namespace quendra
