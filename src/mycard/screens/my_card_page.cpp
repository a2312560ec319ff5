/*
 * Shows the my-cards tab: a tappable month header above a list that is in one of four modes chosen
 * from the bloc's state. The modes are progress, error, no cards, and the cards themselves.
 * onState and applyPreferences pass each state to updateMonthHeader and updateList. A mode other
 * than cards replaces the list with a single panel. The cards mode stores the card list and builds
 * items lazily, adding items and then the add button only until they reach a little below the
 * visible area. Building an item also asks the bloc to load that card's detail, and the detail
 * states that come back redraw the matching items in place.
 */
#include "my_card_page.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app_utils.h"
#include "common_utils.h"
#include "my_card_detail_parts.h"
#include "my_card_list_item.h"
#include "my_card_style.h"
#include "pixmap_label.h"
#include "shared_widgets.h"
#include "style.h"
#include "title_bar.h"
#include "uiutils.h"

namespace quendra {
namespace ms = mycard_style;

namespace {

const QString kTitle = QStringLiteral("내 카드 목록");
const QString kNoCardsTitle = QStringLiteral("연동된 카드가 없습니다.");
const QString kNoCardsDescription = QStringLiteral("마이데이터를 연동해보세요.");

// A dynamic_cast test, so it is also true for subclasses of S.
template <typename S>
bool is(const MyCardState& state) {
    return dynamic_cast<const S*>(&state) != nullptr;
}

}  // namespace

MyCardPage::MyCardPage(MyCardBloc& bloc, const ScreenServices& services, QWidget* parent)
    : QWidget(parent), bloc_(bloc), services_(services), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("MyCardPage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    column_ = new QWidget;
    column_->setObjectName(QStringLiteral("MyCardColumn"));
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* headerRow = new QHBoxLayout;
    headerRow_ = headerRow;
    headerRow->setSpacing(0);
    // The tap opens the month picker over this page.
    monthHeader_ =
        new TapArea([this] { showYearMonthPicker(services_.preferences, this, bloc_); }, column_);
    monthHeader_->setObjectName(QStringLiteral("MonthHeader"));
    monthHeader_->setFixedHeight(metrics::kMonthHeaderHeight);
    monthHeader_->setCornerRadius(metrics::kMonthHeaderCornerRadius);
    auto* header = new QHBoxLayout(monthHeader_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    monthLabel_ = makeLabel(QString(), metrics::kMonthHeaderFontSize, style::kWeightBold,
                            ms::kMonthHeaderColor, monthHeader_);
    monthLabel_->setObjectName(QStringLiteral("MonthLabel"));
    monthLabel_->setTextFormat(Qt::PlainText);
    // The label and the arrow let mouse presses through to the TapArea around them.
    monthLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->addWidget(monthLabel_);
    auto* arrow = PixmapLabel::icon(QStringLiteral("arrow_drop_down"),
                                    QColor::fromRgba(ms::kMonthHeaderColor),
                                    metrics::kMonthArrowSize, monthHeader_);
    arrow->setFixedSize(metrics::kMonthArrowSize, metrics::kMonthArrowSize);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->addWidget(arrow);
    headerRow->addWidget(monthHeader_);
    headerRow->addStretch();
    column->addLayout(headerRow);
    column->addSpacing(ms::kMonthHeaderBottomGap);

    listArea_ = new QWidget(column_);
    listArea_->setObjectName(QStringLiteral("MyCardListArea"));
    listLayout_ = new QVBoxLayout(listArea_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(ms::kListItemSpacing);
    column->addWidget(listArea_);
    column->addStretch();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("MyCardScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(UIUtils::getMaxWidthBox(column_));
    // The viewport is watched so that a resize or a show refits the panel and builds more items.
    scroll_->viewport()->installEventFilter(this);
    layout_->addWidget(scroll_, 1);
    // Every scroll step may build more items as the visible area moves down.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { buildVisibleItems(); });
    connect(&bloc_, &BlocBase::stateChanged, this, &MyCardPage::onState);

    // Runs last, once every widget it touches exists, to add the title bar if wanted and to draw
    // the bloc's current state.
    applyPreferences();
}

// The action is added after the header row's stretch, so actions sit at the far side from the
// month header. The label colour is read from the theme once, here.
TapArea* MyCardPage::addHeaderAction(const QString& text, std::function<void()> onTap) {
    auto* action = new TapArea(std::move(onTap), column_);
    action->setObjectName(QStringLiteral("MyCardHeaderAction"));
    action->setAccessibleName(text);
    action->setFixedHeight(metrics::kMonthHeaderHeight);
    action->setCornerRadius(metrics::kMonthHeaderCornerRadius);
    auto* row = new QHBoxLayout(action);
    row->setContentsMargins(ms::kHeaderActionPadding, 0, ms::kHeaderActionPadding, 0);
    QLabel* label = makeLabel(text, ms::kHeaderActionFontSize, style::kWeightBold,
                              services_.preferences.getThemeData().primary.rgba(), action);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    headerRow_->addWidget(action);
    return action;
}

void MyCardPage::applyPreferences() {
    const bool wantTitleBar = services_.preferences.getUseBottomNavigationBar();
    if (wantTitleBar && !titleBar_) {
        titleBar_ = new TitleBar(services_.preferences, kTitle, /*implyBackButton=*/false, this);
        // No "⋮" until the page has actions to put in it.
        layout_->insertWidget(0, titleBar_);
    } else if (!wantTitleBar && titleBar_) {
        // In the top-tab style the tab bar is the page's top.
        delete titleBar_;
    }
    // Theme colours are read when the pieces are built. Built cards are drawn
    // again in place, so the list keeps its length and scroll position.
    const auto state = bloc_.state();
    updateMonthHeader(*state);
    // In cards mode the built items are redrawn in place. Otherwise setPanel leaves the current
    // mode with no panel, so the "same mode with a panel" check in updateList fails and the panel
    // is rebuilt with the new colours.
    if (mode_ == ListMode::Cards) {
        for (MyCardListItem* item : items_) item->rebuild();
        return;
    }
    setPanel(ListMode::Progress, nullptr);
    updateList(*state);
}

void MyCardPage::onState() {
    const auto state = bloc_.state();
    updateMonthHeader(*state);
    updateList(*state);
}

// The month comes from the state's own fields first, then from a chosen page-model month;
// otherwise the label is emptied.
void MyCardPage::updateMonthHeader(const MyCardState& state) {
    // That state's page model is a default one; its own fields hold the new month.
    if (const auto* changed = dynamic_cast<const MyCardStateYearMonthChanged*>(&state)) {
        monthLabel_->setText(CommonUtils::getMonthHeading(changed->year, changed->month));
    } else if (state.pageModel->monthChosen) {
        monthLabel_->setText(
            CommonUtils::getMonthHeading(state.pageModel->year, state.pageModel->month));
    } else {
        // The newest month with data is still being looked for.
        monthLabel_->clear();
    }
}

// Order matters. Error wins first, then the states that mean a month is on its way, then an empty
// card list; anything else is the cards mode.
void MyCardPage::updateList(const MyCardState& state) {
    const MyCardPageModel& model = *state.pageModel;
    ListMode mode = ListMode::Cards;
    if (is<MyCardStateError>(state)) {
        mode = ListMode::Error;
    } else if (is<MyCardStateInit>(state) || is<MyCardStateLoading>(state) ||
               is<MyCardStateYearMonthChanged>(state)) {
        // A new month is on its way: its default page model says nothing about cards.
        mode = ListMode::Progress;
    } else if (model.cards.isEmpty()) {
        mode = ListMode::NoCards;
    }

    if (mode != ListMode::Cards) {
        // A mode already shown with its panel is left alone, so repeated loading states do not
        // restart the progress panel.
        if (mode == mode_ && panel_) return;
        QWidget* panel = nullptr;
        if (mode == ListMode::Error) {
            // The retry reads the state at click time. It asks again for the chosen month, or for
            // the latest month when none was chosen yet.
            panel = UIUtils::buildGlobalErrorWidget(services_.preferences, [this] {
                const MyCardPageModelPtr shown = bloc_.state()->pageModel;
                if (shown->monthChosen) {
                    bloc_.add<MyCardEventMonthChanged>(shown->year, shown->month);
                } else {
                    bloc_.add<MyCardEventLatestMonthWanted>();
                }
            });
        } else if (mode == ListMode::Progress) {
            panel = new QWidget;
            panel->setObjectName(QStringLiteral("ProgressPanel"));
            auto* centre = new QVBoxLayout(panel);
            auto* ring = new ProgressIndicator(style::kProgressIndicatorStroke);
            ring->setFixedSize(style::kProgressIndicatorSize, style::kProgressIndicatorSize);
            centre->addWidget(ring, 0, Qt::AlignCenter);
        } else {
            panel = UIUtils::buildMessageWidget(kNoCardsTitle, kNoCardsDescription);
            panel->setObjectName(QStringLiteral("NoCardsPanel"));
        }
        setPanel(mode, panel);
        return;
    }

    // The two lists are equal only when they hold the same card pointers in the same order, so
    // only a new list of card objects rebuilds the items.
    if (mode_ == ListMode::Cards && cards_ == model.cards) {
        // The same cards: draw again the one the state is about, or all built ones.
        const auto* detail = dynamic_cast<const MyCardDetailInfoState*>(&state);
        for (MyCardListItem* item : items_) {
            // A detail state that names a card refreshes only the item holding that card; any
            // other state refreshes every built item.
            if (detail && detail->card && detail->card != item->card()) continue;
            // The month is written into the card before refresh, so the item's drawn-form check
            // sees a month change.
            item->card()->year = model.year;
            item->card()->month = model.month;
            item->refresh();
        }
        return;
    }
    // A new card list clears everything, and items are then built only as far as the visible area
    // needs.
    setPanel(ListMode::Cards, nullptr);
    cards_ = model.cards;
    buildVisibleItems();
}

// The old items, add button and spacers go first, then the old panel. Passing nullptr leaves the
// list empty in the given mode.
void MyCardPage::setPanel(ListMode mode, QWidget* panel) {
    clearList();
    delete panel_;
    mode_ = mode;
    panel_ = panel;
    if (panel_) {
        listLayout_->addWidget(panel_);
        fitPanelHeight();
    }
}

void MyCardPage::clearList() {
    qDeleteAll(items_);
    items_.clear();
    delete addButton_;
    cards_.clear();
    // The gap above the add button goes with it, or every new list starts lower.
    for (int i = listLayout_->count() - 1; i >= 0; --i) {
        if (listLayout_->itemAt(i)->spacerItem()) delete listLayout_->takeAt(i);
    }
}

void MyCardPage::fitPanelHeight() {
    if (!panel_) return;
    // The panel fills what the header leaves of the visible area.
    const QMargins padding = UIUtils::defaultPadding();
    const int used =
        padding.top() + padding.bottom() + metrics::kMonthHeaderHeight + ms::kMonthHeaderBottomGap;
    // With a 700 px viewport and padding, header and gap adding up to 120, the panel's minimum
    // height is 580. A viewport shorter than that total gives 0 rather than a negative height.
    panel_->setMinimumHeight(qMax(0, scroll_->viewport()->height() - used));
}

void MyCardPage::buildVisibleItems() {
    if (mode_ != ListMode::Cards) return;
    const int total = int(cards_.size());
    // Returns once every item and the add button exist.
    if (items_.size() == total && addButton_) return;
    // Content coordinates: the list's top, and the lowest point worth building to.
    const int limit = scroll_->verticalScrollBar()->value() + scroll_->viewport()->height() +
                      ms::kListCacheExtent;
    int bottom = listArea_->mapTo(scroll_->widget(), QPoint(0, 0)).y();
    for (MyCardListItem* item : items_) bottom += item->sizeHint().height() + ms::kListItemSpacing;
    // The add button is built only after every card item exists.
    while (bottom < limit && (items_.size() < total || !addButton_)) {
        if (items_.size() < total) {
            buildItem(int(items_.size()));
            bottom += items_.last()->sizeHint().height() + ms::kListItemSpacing;
        } else {
            addButton_ = UIUtils::buildBigButton(services_.preferences, listArea_, [this] {
                if (addCard_) addCard_();
            });
            // This gap is a spacer item, which clearList removes along with the button.
            listLayout_->addSpacing(ms::kAddButtonTopGap);
            listLayout_->addWidget(addButton_);
            bottom += addButton_->sizeHint().height();
        }
    }
}

void MyCardPage::buildItem(int index) {
    const MyCardPtr card = cards_[index];
    const MyCardPageModelPtr model = bloc_.state()->pageModel;
    // Detail loading is asked for only when an item is built, so cards far below the view are not
    // loaded until scrolling nears them.
    bloc_.add<MyCardEventLoadDetailInfo>(card);
    // Its amounts refer to the shown month.
    card->year = model->year;
    card->month = model->month;
    // The retry holds a weak pointer, so a card dropped from the list is not kept alive and its
    // retry then does nothing.
    std::weak_ptr<MyCardModel> weak = card;
    auto* item = new MyCardListItem(
        services_, card,
        [this, weak] {
            if (const MyCardPtr retried = weak.lock()) {
                bloc_.add<MyCardEventRetryDetailInfo>(retried);
            }
        },
        listArea_);
    // Filtered so that a context menu or Shift+F10 on the item reaches eventFilter.
    item->installEventFilter(this);
    listLayout_->addWidget(item);
    items_.append(item);
}

// The first load is asked for only once, and only while the bloc is still in its initial state.
void MyCardPage::requestFirstLoad() {
    if (firstLoadRequested_) return;
    const auto state = bloc_.state();
    if (!is<MyCardStateInit>(*state)) return;
    firstLoadRequested_ = true;
    bloc_.add<MyCardEventLatestMonthWanted>();
}

void MyCardPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first data request waits until the page is first shown.
    requestFirstLoad();
}

bool MyCardPage::eventFilter(QObject* watched, QEvent* event) {
    // Runs only when a card menu callback is set. It opens on a context-menu event or Shift+F10,
    // and only for the user's own card; the event is consumed. The menu is placed at the mouse
    // position for a context menu, or at the item's centre for the key.
    if (auto* item = qobject_cast<MyCardListItem*>(watched); item && cardMenu_) {
        const bool menuKey = event->type() == QEvent::KeyPress &&
                             static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10 &&
                             static_cast<QKeyEvent*>(event)->modifiers() == Qt::ShiftModifier;
        if ((event->type() == QEvent::ContextMenu || menuKey) && item->card()->isOwnCard()) {
            const QPoint at = event->type() == QEvent::ContextMenu
                                  ? static_cast<QContextMenuEvent*>(event)->globalPos()
                                  : item->mapToGlobal(item->rect().center());
            cardMenu_(item->card(), at);
            return true;
        }
    }
    // Viewport resizes and shows refit the panel and build more items, but they are still passed
    // on to the base class.
    if (watched == scroll_->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        fitPanelHeight();
        buildVisibleItems();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quendra
