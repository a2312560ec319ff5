/*
 * Shows a card's performance pages for its picked month under a title bar, in a scroll area whose
 * widget is replaced on each rebuild. The page rebuilds on every state of its list bloc. A month
 * change from MyCardBloc makes the card pick that month, re-sends it to the bloc and rebuilds. The
 * content key skips rebuilding when a state only follows a page turn within the same content, and
 * position_ carries the shown page across rebuilds.
 */
#include "my_card_approval_list_page.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "my_card_bloc.h"
#include "my_card_detail_bloc.h"
#include "my_card_detail_parts.h"
#include "my_card_detail_style.h"
#include "my_card_list_bloc.h"
#include "my_card_page_view.h"
#include "title_bar.h"
#include "uiutils.h"

namespace quendra {
namespace ms = mycard_style;

MyCardApprovalListPage::MyCardApprovalListPage(MyCardApprovalListBloc& bloc, MyCardBloc& myCardBloc,
                                               MyCardPtr card, int initialPage, QWidget* parent)
    : QWidget(parent),
      bloc_(bloc),
      myCardBloc_(myCardBloc),
      card_(std::move(card)),
      position_(initialPage) {
    setObjectName(QStringLiteral("MyCardApprovalListPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TitleBar(QStringLiteral("혜택별 실적 전체 보기"), true, this));
    scroll_ = makeDetailScrollArea(this);
    column->addWidget(scroll_, 1);
    // Any state of the list bloc redraws the body; rebuild itself decides whether the content can
    // stay.
    connect(&bloc_, &BlocBase::stateChanged, this, &MyCardApprovalListPage::rebuild);
    connect(&myCardBloc_, &BlocBase::stateChanged, this, &MyCardApprovalListPage::onMyCardState);
    rebuild();
}

// Ignores every MyCardBloc state except a year-month change.
void MyCardApprovalListPage::onMyCardState() {
    const auto* changed =
        dynamic_cast<const MyCardStateYearMonthChanged*>(myCardBloc_.state().get());
    if (!changed) return;
    // The card switches month before the bloc hears of it, so what follows is drawn from the new
    // month's records.
    card_->pickMonth(changed->year, changed->month);
    bloc_.add<MyCardApprovalListEventCardSelected>(card_);
    rebuild();  // pages of the old month must not be built for the new one
}

void MyCardApprovalListPage::rebuild() {
    // Read before the body is swapped and restored at the end, so a rebuild does not jump the view
    // back to the top.
    const int keep = scroll_->verticalScrollBar()->value();
    showingError_ =
        dynamic_cast<const MyCardApprovalListStateError*>(bloc_.state().get()) != nullptr;
    QWidget* widget = nullptr;
    bool validMonth = false;
    // hasValidData may throw; the empty catch leaves validMonth false, so the month is shown as
    // having no valid data.
    try {
        validMonth = card_->isDetailInfoLoaded && card_->hasValidData();
    } catch (const std::exception&) {
    }
    if (showingError_) {
        widget = UIUtils::instance().buildGlobalErrorWidget([] {});
    } else if (!validMonth) {
        // A month without data picked here: say so instead of drawing missing records.
        showingError_ = true;
        widget = UIUtils::instance().buildGlobalErrorWidget(
            [] {}, MyCardDetailStateError::of(MyCardDetailStateErrorType::noValidData, card_.get())
                       ->message);
    } else if (pages_ && contentKey_ == contentKeyOf(*card_)) {
        // Reached only when pages exist and were built for this same month and records, as after a
        // page turn re-sends the card.
        return;  // a turned page: the content stays
    } else {
        widget = buildContent();
    }
    // Errors clear the key, so the next valid state always builds fresh content.
    contentKey_ = showingError_ ? QString() : contentKeyOf(*card_);
    // Error widgets are at least as tall as the visible viewport; qMax keeps the height at 1 or
    // more before the viewport has a size.
    if (showingError_) widget->setMinimumHeight(qMax(1, scroll_->viewport()->height()));
    // takeWidget hands the old body back, so it is deleted here before the new one is set.
    delete scroll_->takeWidget();
    scroll_->setWidget(widget);
    body_ = widget;
    scroll_->verticalScrollBar()->setValue(keep);
}

QWidget* MyCardApprovalListPage::buildContent() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addPerformanceHeading(layout, this, myCardBloc_, *card_);
    PagedSection pages = buildPerformancePages(card_, false, {});
    pages_ = pages.view;
    // Keeps the remembered page in range: with 3 pages a position of 5 becomes 2, and with no
    // pages it becomes 0.
    position_ = std::clamp(position_, 0, qMax(0, pages.view->count() - 1));
    pages.view->setCurrentIndex(position_);
    // A turn saves the index and re-sends the card; the resulting rebuild finds the same key and
    // keeps this content.
    connect(pages.view, &MyCardPageView::pageTurned, this, [this](int index) {
        position_ = index;
        bloc_.add<MyCardApprovalListEventCardSelected>(card_);
    });
    layout->addWidget(pages.widget);
    layout->addStretch();
    return UIUtils::instance().getMaxWidthBox(column);
}

}  // namespace quendra
