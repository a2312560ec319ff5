/*
 * Builds the expenses tab and redraws it whenever the bloc's state changes. onState maps the
 * state's concrete type to a Mode. showStatePanel places one panel between the month row and the
 * sections and rebuilds it only when the mode changes, while showLoaded removes that panel and
 * hands one SpendingView to the month row and every section. mode_ gates stepping, CSV export,
 * printing and PDF, which do nothing outside Loaded. The first load is requested on the first
 * show, and filters on the scroll area resize the state panel and turn arrow and page keys into
 * month steps.
 */
#include "spending_page.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app_utils.h"
#include "common_utils.h"
#include "merchant_category.h"
#include "spending_row_list.h"
#include "spending_style.h"
#include "style.h"
#include "uiutils.h"
#include "year_month.h"
#include "year_month_picker.h"

namespace quendra {
namespace ss = spending_style;
namespace st = spending_texts;

namespace {

// Tests the state's concrete type; onState uses it in a fixed order of checks.
template <typename S>
bool is(const SpendingState& state) {
    return dynamic_cast<const S*>(&state) != nullptr;
}

}  // namespace

// report_ is given a getter rather than the view: it yields &view_ only in Loaded mode and null
// otherwise.
SpendingPage::SpendingPage(SpendingBloc& bloc, AppUtils& preferences, QWidget* parent)
    : QWidget(parent),
      bloc_(bloc),
      preferences_(preferences),
      report_(new SpendingReportActions(
          this, [this] { return mode_ == Mode::Loaded ? &view_ : nullptr; })) {
    setObjectName(QStringLiteral("SpendingPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    column_ = new QWidget;
    column_->setObjectName(QStringLiteral("SpendingColumn"));
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, ss::kColumnBottomPadding);
    column->setSpacing(metrics::kPanelGap);
    // The month row is the column's first item; setStatePanel later inserts any state panel at
    // index 1, just above content_.
    monthRow_ = new SpendingMonthRow(column_);
    connect(monthRow_, &SpendingMonthRow::stepRequested, this, &SpendingPage::stepMonth);
    connect(monthRow_, &SpendingMonthRow::pickerRequested, this, &SpendingPage::openMonthPicker);
    column->addWidget(monthRow_);

    content_ = new QWidget(column_);
    content_->setObjectName(QStringLiteral("SpendingContent"));
    auto* sections = new QVBoxLayout(content_);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(metrics::kPanelGap);
    // The order of the addSection calls is the order of the sections on screen.
    headline_ = addSection<SpendingHeadline>();
    connect(headline_, &SpendingHeadline::csvRequested, this, &SpendingPage::exportCsv);
    connect(headline_, &SpendingHeadline::printRequested, this, &SpendingPage::print);
    connect(headline_, &SpendingHeadline::pdfRequested, this, &SpendingPage::savePdf);
    chart_ = addSection<SpendingMonthChart>(bloc_);
    categories_ = addSection<SpendingCategories>(bloc_);
    cards_ = addSection<SpendingCards>(bloc_);
    notCounted_ = addSection<SpendingNotCounted>();
    merchants_ = addSection<SpendingMerchants>();
    approvals_ = addSection<SpendingApprovals>(bloc_);
    column->addWidget(content_);
    column->addStretch();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("SpendingScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column is wrapped in a maximum-width box before it goes into the scroll area.
    scroll_->setWidget(UIUtils::getMaxWidthBox(column_));
    // The scroll area is watched for keys and its viewport for resizes; see eventFilter.
    scroll_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);
    layout->addWidget(scroll_, 1);

    // The same three actions for the title bar's menu; the page holding this one reads them.
    const auto pageAction = [this](const QString& text, void (SpendingPage::*slot)()) {
        auto* action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        // QWidget:: is named explicitly because the page's own addAction(text, onTap) hides the
        // base overloads.
        QWidget::addAction(action);
    };
    pageAction(st::kCsvButton, &SpendingPage::exportCsv);
    pageAction(st::kPrintButton, &SpendingPage::print);
    pageAction(st::kPdfButton, &SpendingPage::savePdf);

    connect(&bloc_, &BlocBase::stateChanged, this, &SpendingPage::onState);
    // Called once here so the page matches the bloc's current state before any change arrives.
    onState();
}

SpendingPage::~SpendingPage() = default;

template <typename Section, typename... Args>
Section* SpendingPage::addSection(Args&&... args) {
    // content_ is appended as the last constructor argument, so every section's constructor must
    // take its parent last.
    auto* section = new Section(std::forward<Args>(args)..., content_);
    connect(section, &SpendingSection::categoryMenuRequested, this,
            &SpendingPage::openCategoryMenu);
    content_->layout()->addWidget(section);
    sections_ << section;
    return section;
}

void SpendingPage::setFileChooser(FileChooser chooser) {
    report_->setFileChooser(std::move(chooser));
}

TapArea* SpendingPage::addAction(const QString& text, std::function<void()> onTap) {
    return headline_->addAction(text, std::move(onTap));
}

// --- States ----------------------------------------------------------------------

void SpendingPage::onState() {
    const auto state = bloc_.state();
    // Any state that is none of the four below, such as the initial one, shows the loading panel.
    if (is<SpendingStateLoaded>(*state)) {
        showLoaded();
    } else if (is<SpendingStateNoCards>(*state)) {
        showStatePanel(*state, Mode::NoCards);
    } else if (is<SpendingStateNoData>(*state)) {
        showStatePanel(*state, Mode::NoData);
    } else if (is<SpendingStateError>(*state)) {
        showStatePanel(*state, Mode::Error);
    } else {
        showStatePanel(*state, Mode::Loading);
    }
    // Nothing to export, print or save before a month is analysed.
    for (QAction* action : actions()) action->setEnabled(mode_ == Mode::Loaded);
}

void SpendingPage::showStatePanel(const SpendingState& state, Mode mode) {
    const SpendingPageModel& model = *state.pageModel;
    monthRow_->hide();
    content_->hide();
    // The panel is rebuilt only when the mode changes or the old panel is gone; across several
    // Loading states the same panel stays, and only its card rows are updated.
    if (mode != mode_ || !statePanel_) {
        QWidget* panel = nullptr;
        switch (mode) {
            case Mode::Error:
                // Retry sends a new load event to the bloc.
                panel = UIUtils::buildGlobalErrorWidget(preferences_,
                                                        [this] { bloc_.add<SpendingEventLoad>(); });
                panel->setObjectName(QStringLiteral("SpendingError"));
                break;
            case Mode::NoCards:
                panel = UIUtils::buildMessageWidget(st::kNoCardsTitle, st::kNoCardsDescription);
                panel->setObjectName(QStringLiteral("SpendingNoCards"));
                break;
            case Mode::NoData:
            case Mode::Loading:
                panel = buildCardsStatePanel(mode);
                break;
            case Mode::Loaded:
                break;
        }
        setStatePanel(mode, panel);
    }
    mode_ = mode;
    if (mode == Mode::Loading || mode == Mode::NoData) {
        // NoData lists only the failed cards, while Loading lists every card's document state.
        updateStateCards(model, mode == Mode::NoData);
    }
}

// The loading or no-data message above the cards and where each document stands,
// as on the my-cards tab.
QWidget* SpendingPage::buildCardsStatePanel(Mode mode) {
    auto* panel = new QWidget;
    panel->setObjectName(mode == Mode::NoData ? QStringLiteral("SpendingNoData")
                                              : QStringLiteral("SpendingLoading"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(metrics::kPanelGap);
    column->addStretch();
    if (mode == Mode::Loading) {
        auto* ring = new ProgressIndicator(style::kProgressIndicatorStroke);
        ring->setFixedSize(style::kProgressIndicatorSize, style::kProgressIndicatorSize);
        column->addWidget(ring, 0, Qt::AlignCenter);
        QLabel* title = makeLabel(st::kLoadingTitle, style::kMessageDescriptionFontSize,
                                  style::kWeightMedium, style::kMessageDescriptionColor, panel);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
    } else {
        column->addWidget(UIUtils::buildMessageWidget(st::kNoDataTitle, st::kNoDataDescription));
    }
    auto* cards = new Panel(QString(), panel);
    cards->setObjectName(QStringLiteral("StateCardsPanel"));
    // A QPointer, so once setStatePanel deletes the panel it becomes null and updateStateCards
    // returns early.
    stateCardList_ = new SpendingRowList(cards);
    stateCardList_->setAccessibleName(st::kCardTitle);
    cards->body()->addWidget(stateCardList_);
    connect(stateCardList_, &SpendingRowList::rowActivated, this, [this](int index) {
        // The index is checked against view_.rowCards, which updateStateCards refreshes together
        // with the rows.
        if (index >= 0 && index < view_.rowCards.size())
            activateCardRow(bloc_, view_.rowCards[index]);
    });
    column->addWidget(cards);
    // The free height splits 1:2 between the stretches above and below, so the content sits above
    // the centre.
    column->addStretch(2);
    return panel;
}

void SpendingPage::updateStateCards(const SpendingPageModel& model, bool failedOnly) {
    if (!stateCardList_) return;
    view_ = presentCardStates(model, failedOnly);
    const QList<SpendingRow>& rows = view_.cardRows;
    stateCardList_->setRows(rows);
    // The cards panel is hidden when it has no rows, as in NoData with no failed card.
    if (QWidget* panel = stateCardList_->parentWidget()) panel->setVisible(!rows.isEmpty());
}

void SpendingPage::setStatePanel(Mode mode, QWidget* panel) {
    // Deleting the old panel also clears stateCardList_, which lives inside it; deleting a null
    // panel does nothing.
    delete statePanel_;
    mode_ = mode;
    statePanel_ = panel;
    if (!statePanel_) return;
    auto* column = static_cast<QVBoxLayout*>(column_->layout());
    // Index 1 is between the month row at 0 and content_.
    column->insertWidget(1, statePanel_);
    fitStatePanel();
}

void SpendingPage::fitStatePanel() {
    if (!statePanel_) return;
    // The panel fills the visible area below the page's top.
    const QMargins padding = UIUtils::defaultPadding();
    // A viewport 600 high with paddings summing to 60 gives a minimum height of 540; qMax keeps a
    // very small viewport at 0.
    statePanel_->setMinimumHeight(qMax(0, scroll_->viewport()->height() - padding.top() -
                                              padding.bottom() - ss::kColumnBottomPadding));
}

void SpendingPage::showLoaded() {
    // Coming from a state panel deletes it; a null panel only removes the old one.
    if (mode_ != Mode::Loaded) setStatePanel(Mode::Loaded, nullptr);
    monthRow_->show();
    content_->show();
    // view_ is recomputed from the page model, and the same view goes to the month row and each
    // section.
    view_ = presentSpending(*bloc_.state()->pageModel);
    monthRow_->setView(view_);
    for (SpendingSection* section : sections_) section->setView(view_);
}

void SpendingPage::applyPreferences() {
    // Colours come from the palette at paint time: drawing again is enough.
    const QList<QWidget*> parts = findChildren<QWidget*>();
    for (QWidget* part : parts) part->update();
    // Then the current state is applied again, which refreshes the loaded view or the card rows.
    onState();
}

// --- Actions -----------------------------------------------------------------------

void SpendingPage::stepMonth(SpendingStep step) {
    // Ignored outside Loaded, so keys and buttons cannot step while loading or on an error.
    if (mode_ == Mode::Loaded) bloc_.add<SpendingEventMonthStepped>(step);
}

void SpendingPage::openMonthPicker() {
    const SpendingPageModelPtr model = bloc_.state()->pageModel;
    if (model->months.isEmpty()) return;
    QList<YearMonthEntry> entries;
    int selected = 0;
    for (const QString& month : model->months) {
        // A key the documents should not hold offers nothing.
        const YearMonth yearMonth = YearMonth::fromKey(month);
        if (!yearMonth.isValid()) continue;
        // selected indexes entries, which skip invalid keys, not model->months: with [bad, 202608,
        // 202609] and 202609 current, selected is 1. It stays 0 when the current month is not
        // found.
        if (month == model->month) selected = int(entries.size());
        entries << YearMonthEntry{yearMonth.heading(), QString::number(yearMonth.year()),
                                  QString::number(yearMonth.month())};
    }
    auto* picker = new YearMonthPicker(preferences_, entries, selected, window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The connection's context is the picker, so self guards against the page being destroyed
    // while the picker is still open.
    QPointer<SpendingPage> self(this);
    connect(picker, &YearMonthPicker::chosen, picker, [self](const YearMonthEntry& entry) {
        const std::optional<QString> key = CommonUtils::getYearMonthKey(entry.year, entry.month);
        // An entry with no key sends no event.
        if (self && key) self->bloc_.add<SpendingEventMonthChosen>(*key);
    });
    picker->open();
}

void SpendingPage::openCategoryMenu(const QString& merchant, const QPoint& globalPosition) {
    if (merchant.isEmpty()) return;
    // Only one category menu exists at a time; once a closed menu deletes itself, the QPointer
    // reads null.
    delete categoryMenu_;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("CategoryMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSection(merchant + QStringLiteral(" · ") + st::kCategoryMenuTitle);
    const QString current = bloc_.categories().categoryOf(merchant);
    for (const QString& category : MerchantCategoryTable::categories()) {
        QAction* action = menu->addAction(category);
        action->setCheckable(true);
        action->setChecked(category == current);
        // current is captured when the menu opens; choosing the already checked category sends
        // nothing.
        connect(action, &QAction::triggered, this, [this, merchant, category, current] {
            if (category != current) {
                bloc_.add<SpendingEventMerchantCategoryChanged>(merchant, category);
            }
        });
    }
    categoryMenu_ = menu;
    // Opened from a row's button at the window's right side: it hangs to the left.
    QPoint at = globalPosition;
    const int windowRight = window()->mapToGlobal(QPoint(window()->width(), 0)).x();
    const int menuWidth = menu->sizeHint().width();
    // At x 900 with a menu 200 wide and the window's right edge at 1000, 1100 exceeds 1000, so the
    // menu opens at 700; the result never goes below 0.
    if (at.x() + menuWidth > windowRight) at.rx() = qMax(0, at.x() - menuWidth);
    menu->popup(at);
}

void SpendingPage::exportCsv() {
    if (mode_ == Mode::Loaded) report_->exportCsv(bloc_.state()->pageModel->spending);
}

bool SpendingPage::paintReport(QPagedPaintDevice& device) const {
    return report_->paint(device);
}

void SpendingPage::print() {
    if (mode_ == Mode::Loaded) report_->print();
}

void SpendingPage::savePdf() {
    if (mode_ == Mode::Loaded) report_->savePdf(bloc_.state()->pageModel->month);
}

// --- Events ------------------------------------------------------------------------

void SpendingPage::requestFirstLoad() {
    // The load is requested once, and only from the initial state; if the bloc has already moved
    // on, a show adds nothing.
    if (firstLoadRequested_) return;
    if (!is<SpendingStateInit>(*bloc_.state())) return;
    firstLoadRequested_ = true;
    bloc_.add<SpendingEventLoad>();
}

void SpendingPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    requestFirstLoad();
}

bool SpendingPage::eventFilter(QObject* watched, QEvent* event) {
    // A viewport resize refits the state panel's minimum height.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) fitStatePanel();
    // Keys that no part of the page used reach the scroll area on their way up.
    if (watched == scroll_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only plain or keypad keys step; the key is consumed even outside Loaded, where stepMonth
        // ignores it.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
                case Qt::Key_Left:
                case Qt::Key_PageUp:
                    stepMonth(SpendingStep::Older);
                    return true;
                case Qt::Key_Right:
                case Qt::Key_PageDown:
                    stepMonth(SpendingStep::Newer);
                    return true;
                default:
                    break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quendra
