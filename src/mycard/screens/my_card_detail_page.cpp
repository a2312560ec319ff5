/*
 * Shows one card's month as a loading indicator, an error or content, judging the card's own load
 * flags first and MyCardDetailBloc's state second. Content holds performance pages and benefit
 * pages, each a MyCardPageView whose index survives rebuilds; turning either re-sends the card to
 * the detail bloc, and the content key stops that from rebuilding the same month. Month changes
 * and the end of the card's load come from MyCardBloc and re-send the card before rebuilding.
 * Buttons push the approval list and benefit detail list pages, each after sending the card to
 * that page's bloc.
 */
#include "my_card_detail_page.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "bloc_registry.h"
#include "my_card_approval_list_page.h"
#include "my_card_benefit_detail_list_page.h"
#include "my_card_bloc.h"
#include "my_card_detail_bloc.h"
#include "my_card_detail_parts.h"
#include "my_card_detail_style.h"
#include "my_card_list_bloc.h"
#include "my_card_page_view.h"
#include "route_manager.h"
#include "timeline_box.h"
#include "timeline_box_texts.h"
#include "title_bar.h"
#include "uiutils.h"

namespace quendra {
namespace ms = mycard_style;

namespace {

const QString kTitle = QStringLiteral("내 카드 상세보기");

// Turns a throw from hasValidData into false, so rebuild shows the loading look instead of
// failing.
bool hasValidDataSafely(const MyCardModel& card) {
    try {
        return card.hasValidData();
    } catch (const std::exception&) {
        return false;  // a month that is not a number: the controller reports it
    }
}

}  // namespace

MyCardDetailPage* MyCardDetailPage::open(Blocs blocs, const std::any& argument) {
    // any_cast on a pointer gives null instead of throwing when the argument holds no MyCardPtr.
    const MyCardPtr* card = std::any_cast<MyCardPtr>(&argument);
    // The route needs the card record; a bare name opens nothing.
    if (!card || !*card) return nullptr;
    // Sent before the page exists, so the detail bloc is already working on this card when the
    // page first builds.
    blocs.detail.add<MyCardDetailEventCardSelected>(*card);
    return new MyCardDetailPage(blocs, *card);
}

MyCardDetailPage::MyCardDetailPage(Blocs blocs, MyCardPtr card, QWidget* parent)
    : QWidget(parent), blocs_(blocs), card_(std::move(card)) {
    setObjectName(QStringLiteral("MyCardDetailPage"));
    // Remembered so onMyCardState can tell when a load that was running at opening has finished.
    cardWasLoaded_ = card_->isDetailInfoLoaded;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleBar_ = new TitleBar(kTitle, true, this);
    column->addWidget(titleBar_);
    scroll_ = makeDetailScrollArea(this);
    column->addWidget(scroll_, 1);
    connect(&blocs_.detail, &BlocBase::stateChanged, this, &MyCardDetailPage::rebuild);
    connect(&blocs_.myCard, &BlocBase::stateChanged, this, &MyCardDetailPage::onMyCardState);
    rebuild();
}

// A month change always re-sends the card; otherwise it is re-sent only on the first state after
// the card finished loading.
void MyCardDetailPage::onMyCardState() {
    const auto& state = blocs_.myCard.state();
    if (const auto* changed = dynamic_cast<const MyCardStateYearMonthChanged*>(state.get())) {
        card_->pickMonth(changed->year, changed->month);
        blocs_.detail.add<MyCardDetailEventCardSelected>(card_);
    } else if (card_->isDetailInfoLoaded && !cardWasLoaded_) {
        // Opened while the card was loading: check the month now that it is read.
        blocs_.detail.add<MyCardDetailEventCardSelected>(card_);
    }
    // Updated on every MyCardBloc state, so the finished-load case fires once per load.
    cardWasLoaded_ = card_->isDetailInfoLoaded;
    rebuild();
}

// Picks a body: loading while the card loads, an error with retry when its load is not running,
// then the bloc's error or loaded state. Data-loaded counts as content only if the month's data
// are valid; anything else stays loading.
void MyCardDetailPage::rebuild() {
    const auto& state = blocs_.detail.state();
    Body next = Body::Loading;
    QString errorMessage = UIUtils::kDefaultErrorMessage;
    std::function<void()> retry;
    if (!card_->isDetailInfoLoaded) {
        if (!card_->isLoadingDetailInfo) {
            // The card's load failed (or never started): ask for it again.
            next = Body::Error;
            // A failed load is retried through the retry event; a load that never started is asked
            // for with the load event.
            retry = [this] {
                if (card_->isDetailInfoFailed) {
                    blocs_.myCard.add<MyCardEventRetryDetailInfo>(card_);
                } else {
                    blocs_.myCard.add<MyCardEventLoadDetailInfo>(card_);
                }
            };
        }
    } else if (const auto* error = dynamic_cast<const MyCardDetailStateError*>(state.get())) {
        next = Body::Error;
        errorMessage = error->message;
        // With no valid data for the month, retry leaves the page instead of asking again; any
        // other error re-sends the card.
        const bool leave = error->type == MyCardDetailStateErrorType::noValidData;
        retry = [this, leave] {
            if (leave) {
                popPage(this);
            } else {
                blocs_.detail.add<MyCardDetailEventCardSelected>(card_);
            }
        };
    } else if (dynamic_cast<const MyCardDetailStateDataLoaded*>(state.get()) &&
               hasValidDataSafely(*card_)) {
        // Loaded data for another card or month shows the loading look until
        // this card's selection is handled.
        next = Body::Content;
    }

    // Only content over content with the same key stays, so error or loading always gives way to
    // fresh content.
    if (next == Body::Content && body_ == Body::Content && contentKey_ == contentKeyOf(*card_))
        return;  // a turned page or the same month again: the content stays

    QWidget* widget = nullptr;
    switch (next) {
        case Body::Loading:
            widget = UIUtils::instance().buildLoadingIndicatorWidget();
            // Clearing the key makes the next content build instead of being skipped.
            contentKey_.clear();
            break;
        case Body::Error:
            widget = UIUtils::instance().buildGlobalErrorWidget(std::move(retry), errorMessage);
            contentKey_.clear();
            break;
        case Body::Content:
            widget = buildContent();
            contentKey_ = contentKeyOf(*card_);
            break;
    }
    // Read before the swap; only content gets it back, while loading and error views start at the
    // top.
    const int keep = scroll_->verticalScrollBar()->value();
    body_ = next;
    // Loading and error views fill at least the visible viewport height, and never less than 1.
    if (next != Body::Content) widget->setMinimumHeight(qMax(1, scroll_->viewport()->height()));
    // takeWidget returns the old body without deleting it, so it is deleted here.
    delete scroll_->takeWidget();
    scroll_->setWidget(widget);
    bodyWidget_ = widget;
    scroll_->verticalScrollBar()->setValue(next == Body::Content ? keep : 0);
}

QWidget* MyCardDetailPage::buildContent() {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("MyCardDetailContent"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addPerformanceHeading(layout, this, blocs_.myCard, *card_);
    // Built with the timeline cut short and a 전체보기 action that opens the approval list at the page
    // shown.
    PagedSection performances = buildPerformancePages(card_, true, [this] { openApprovalList(); });
    performancePages_ = performances.view;
    // The remembered page is clamped into the new count: 4 pages and a position of 6 give 3, and
    // no pages give 0.
    performancePosition_ =
        std::clamp(performancePosition_, 0, qMax(0, performances.view->count() - 1));
    performances.view->setCurrentIndex(performancePosition_);
    // Each turn saves the index and re-sends the card; rebuild then finds the same key and keeps
    // the built pages.
    connect(performances.view, &MyCardPageView::pageTurned, this, [this](int index) {
        performancePosition_ = index;
        blocs_.detail.add<MyCardDetailEventCardSelected>(card_);
    });
    layout->addWidget(performances.widget);

    const auto monthlyBenefit = card_->getMonthlyBenefitModel();
    layout->addSpacing(ms::kSectionGapAbove);
    layout->addWidget(buildSectionTitle(QStringLiteral("이번 달 받은 혜택"),
                                        monthlyBenefit->formattedTotalBenefit()));
    layout->addSpacing(ms::kSectionGapBelow);
    auto* benefits = new MyCardPageView;
    benefits->setObjectName(QStringLiteral("BenefitPages"));
    // Pages are made from an index into the monthly benefits. Each page's more-button opens the
    // detail list of that group.
    benefits->setPages(int(monthlyBenefit->benefits.size()), [this, card = card_](int i) {
        const auto index = std::size_t(i);
        return buildTimelineBox(
            TimelineHelper::shared().buildBenefitTimelineNodeViewModels(*card, index),
            timeline_texts::benefitPage(*card, index),
            [this, index] { openBenefitDetailList(index); });
    });
    benefitPages_ = benefits;
    // Clamped like the performance pages, so a shorter benefit list of a new month cannot leave
    // the index past its end.
    benefitPosition_ = std::clamp(benefitPosition_, 0, qMax(0, benefits->count() - 1));
    benefits->setCurrentIndex(benefitPosition_);
    connect(benefits, &MyCardPageView::pageTurned, this, [this](int index) {
        benefitPosition_ = index;
        blocs_.detail.add<MyCardDetailEventCardSelected>(card_);
    });
    layout->addWidget(benefits);
    layout->addSpacing(ms::kDotsTopGap);
    layout->addWidget(new PageDots(benefits));
    layout->addStretch();
    return UIUtils::instance().getMaxWidthBox(column);
}

void MyCardDetailPage::openApprovalList() {
    // The card is sent first, so the new page's first rebuild already meets the state that
    // selection leads to.
    blocs_.approvalList.add<MyCardApprovalListEventCardSelected>(card_);
    pushPage(new MyCardApprovalListPage(blocs_.approvalList, blocs_.myCard, card_,
                                        performancePosition_));
}

void MyCardDetailPage::openBenefitDetailList(std::size_t group) {
    const auto monthly = card_->getMonthlyBenefitModel();
    // Returns without pushing when there is no monthly model or the group index is past the
    // benefits.
    if (!monthly || group >= monthly->benefits.size()) return;
    // The card goes to the bloc before the page exists; the page itself draws only the chosen
    // group.
    blocs_.benefitDetailList.add<MyCardBenefitDetailListEventCardSelected>(card_);
    pushPage(
        new MyCardBenefitDetailListPage(blocs_.benefitDetailList, card_, monthly->benefits[group]));
}

}  // namespace quendra
