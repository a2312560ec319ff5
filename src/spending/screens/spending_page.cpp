#include "spending_page.h"

#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app_utils.h"
#include "charts.h"
#include "common_utils.h"
#include "merchant_category.h"
#include "pixmap_label.h"
#include "shared_widgets.h"
#include "snack_bar.h"
#include "spending_csv.h"
#include "spending_report.h"
#include "spending_row_list.h"
#include "spending_style.h"
#include "style.h"
#include "uiutils.h"
#include "whole_file_save.h"
#include "year_month_picker.h"

namespace quendra {
namespace ss = spending_style;
namespace st = spending_texts;

// A white panel with rounded corners: a title line, then its parts.
class SpendingPanel : public QWidget {
public:
    explicit SpendingPanel(const QString& title, QWidget* parent = nullptr)
        : QWidget(parent), layout_(new QVBoxLayout(this)) {
        layout_->setContentsMargins(ss::kPanelHorizontalPadding, ss::kPanelVerticalPadding,
                                    ss::kPanelHorizontalPadding, ss::kPanelVerticalPadding);
        layout_->setSpacing(ss::kPanelTitleGap);
        if (title.isEmpty()) return;
        auto* line = new QHBoxLayout;
        line->setSpacing(ss::kRowColumnGap);
        title_ = makeLabel(title, ss::kPanelTitleFontSize, style::kWeightBold, ss::kPanelTitleColor,
                           this);
        title_->setWordWrap(true);
        line->addWidget(title_, 1);
        note_ = makeLabel(QString(), ss::kPanelNoteFontSize, style::kWeightMedium,
                          ss::kPanelNoteColor, this);
        note_->hide();
        line->addWidget(note_, 0, Qt::AlignRight | Qt::AlignVCenter);
        layout_->addLayout(line);
    }
    QVBoxLayout* body() const { return layout_; }
    QLabel* title() const { return title_; }
    QLabel* note() const { return note_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = ss::kPanelBorderWidth / 2.0;
        painter.setPen(QPen(QColor::fromRgba(ss::kPanelBorder), ss::kPanelBorderWidth));
        painter.setBrush(QColor::fromRgba(ss::kPanelBackground));
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                                ss::kPanelCornerRadius, ss::kPanelCornerRadius);
    }

private:
    QVBoxLayout* layout_;
    QLabel* title_ = nullptr;
    QLabel* note_ = nullptr;
};

namespace {

const QString kCsvFilter = QStringLiteral("CSV 파일 (*.csv)");
const QString kPdfFilter = QStringLiteral("PDF 파일 (*.pdf)");

// An outlined button with a text.
class ActionButton : public TapArea {
public:
    ActionButton(const QString& text, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent) {
        setFixedHeight(ss::kActionButtonHeight);
        setCornerRadius(ss::kActionButtonCornerRadius);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(ss::kActionButtonPadding, 0, ss::kActionButtonPadding, 0);
        auto* label = makeLabel(text, ss::kActionButtonFontSize, style::kWeightMedium,
                                ss::kActionButtonText, this);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor::fromRgba(ss::kActionButtonBorder), style::kHairlineWidth));
            painter.setBrush(QColor::fromRgba(ss::kActionButtonBackground));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                    ss::kActionButtonCornerRadius, ss::kActionButtonCornerRadius);
        }
        TapArea::paintEvent(event);
    }
};

// A chevron that steps to the older (left) or newer (right) month.
class StepButton : public TapArea {
public:
    StepButton(bool towardsLeft, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), left_(towardsLeft) {
        setFixedSize(ss::kMonthStepButtonSize, ss::kMonthStepButtonSize);
        setCornerRadius(ss::kMonthStepButtonSize / 2.0);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        TapArea::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour =
            QColor::fromRgba(isEnabled() ? ss::kMonthStepColor : ss::kMonthStepDisabledColor);
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(rect()).center();
        const double h = ss::kMonthArrowSize / 4.0;
        // The point of the chevron faces the way it steps.
        const double dx = left_ ? -h / 2 : h / 2;
        painter.drawPolyline(
            QPolygonF{c + QPointF(-dx, -h), c + QPointF(dx, 0), c + QPointF(-dx, h)});
    }

private:
    bool left_;
};

QLabel* wrappedLabel(int size, int weight, QRgb colour, QWidget* parent) {
    QLabel* label = makeLabel(QString(), size, weight, colour, parent);
    label->setWordWrap(true);
    return label;
}

QString fileSafeMonth(const QString& yyyymm) {
    return yyyymm.size() == 6 ? yyyymm.left(4) + QLatin1Char('-') + yyyymm.mid(4) : yyyymm;
}

template <typename S>
bool is(const SpendingState& state) {
    return dynamic_cast<const S*>(&state) != nullptr;
}

}  // namespace

SpendingPage::FileChooser SpendingPage::systemFileChooser() {
    return [](QWidget* parent, const QString& title, const QString& suggestedName,
              const QString& filter, std::function<void(const QString&)> done) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        auto* dialog =
            new QFileDialog(parent, title, folder + QLatin1Char('/') + suggestedName, filter);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto answered = std::make_shared<bool>(false);
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                         [done, answered](const QString& path) {
                             *answered = true;
                             done(path);
                         });
        QObject::connect(dialog, &QDialog::rejected, dialog, [done, answered] {
            if (!*answered) done(QString());
        });
        dialog->open();
    };
}

SpendingPage::SpendingPage(SpendingBloc& bloc, AppUtils& preferences, QWidget* parent)
    : QWidget(parent), bloc_(bloc), preferences_(preferences), chooser_(systemFileChooser()) {
    setObjectName(QStringLiteral("SpendingPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    column_ = new QWidget;
    column_->setObjectName(QStringLiteral("SpendingColumn"));
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, ss::kColumnBottomPadding);
    column->setSpacing(ss::kSectionSpacing);
    buildMonthRow(column);
    buildContent();
    column->addWidget(content_);
    column->addStretch();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("SpendingScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(UIUtils::getMaxWidthBox(column_));
    scroll_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);
    layout->addWidget(scroll_, 1);

    // The same three actions for the title bar's menu; the page holding this one reads them.
    const auto pageAction = [this](const QString& text, void (SpendingPage::*slot)()) {
        auto* action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        QWidget::addAction(action);
    };
    pageAction(st::kCsvButton, &SpendingPage::exportCsv);
    pageAction(st::kPrintButton, &SpendingPage::print);
    pageAction(st::kPdfButton, &SpendingPage::savePdf);

    connect(&bloc_, &BlocBase::stateChanged, this, &SpendingPage::onState);
    onState();
}

SpendingPage::~SpendingPage() = default;

void SpendingPage::setFileChooser(FileChooser chooser) {
    chooser_ = std::move(chooser);
}

TapArea* SpendingPage::addAction(const QString& text, std::function<void()> onTap) {
    auto* button = new ActionButton(text, std::move(onTap), content_);
    extraActions_->insertWidget(extraActions_->count() - 1, button);
    return button;
}

void SpendingPage::buildMonthRow(QVBoxLayout* column) {
    monthRow_ = new QWidget(column_);
    monthRow_->setObjectName(QStringLiteral("SpendingMonthRow"));
    auto* row = new QHBoxLayout(monthRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    olderButton_ = new StepButton(
        true, [this] { stepMonth(SpendingStep::Older); }, monthRow_);
    olderButton_->setObjectName(QStringLiteral("OlderMonth"));
    olderButton_->setAccessibleName(st::kPreviousMonth);
    row->addWidget(olderButton_);

    monthHeader_ = new TapArea([this] { openMonthPicker(); }, monthRow_);
    monthHeader_->setObjectName(QStringLiteral("SpendingMonthHeader"));
    monthHeader_->setFixedHeight(ss::kMonthHeaderHeight);
    monthHeader_->setCornerRadius(ss::kMonthHeaderCornerRadius);
    auto* header = new QHBoxLayout(monthHeader_);
    header->setContentsMargins(style::kSideMargin / 2, 0, 0, 0);
    header->setSpacing(0);
    monthLabel_ = makeLabel(QString(), ss::kMonthHeaderFontSize, style::kWeightBold,
                            ss::kMonthHeaderColor, monthHeader_);
    monthLabel_->setObjectName(QStringLiteral("SpendingMonthLabel"));
    monthLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->addWidget(monthLabel_);
    auto* arrow = PixmapLabel::icon(QStringLiteral("arrow_drop_down"),
                                    QColor::fromRgba(ss::kMonthHeaderColor), ss::kMonthArrowSize,
                                    monthHeader_);
    arrow->setFixedSize(ss::kMonthArrowSize, ss::kMonthArrowSize);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->addWidget(arrow);
    row->addWidget(monthHeader_);

    newerButton_ = new StepButton(
        false, [this] { stepMonth(SpendingStep::Newer); }, monthRow_);
    newerButton_->setObjectName(QStringLiteral("NewerMonth"));
    newerButton_->setAccessibleName(st::kNextMonth);
    row->addWidget(newerButton_);
    row->addStretch();
    column->addWidget(monthRow_);
}

void SpendingPage::buildContent() {
    content_ = new QWidget(column_);
    content_->setObjectName(QStringLiteral("SpendingContent"));
    auto* sections = new QVBoxLayout(content_);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(ss::kSectionSpacing);

    // Headline: the total, the change, missing cards and the actions.
    auto* headline = new SpendingPanel(QString(), content_);
    headline->setObjectName(QStringLiteral("HeadlinePanel"));
    headline->body()->setSpacing(ss::kHeadlineLineGap);
    headline->body()->addWidget(makeLabel(st::kTotalLabel, ss::kHeadlineLabelFontSize,
                                          style::kWeightMedium, ss::kHeadlineLabelColor, headline));
    totalLabel_ = makeLabel(QString(), ss::kHeadlineTotalFontSize, style::kWeightBold,
                            ss::kHeadlineTotalColor, headline);
    totalLabel_->setObjectName(QStringLiteral("SpendingTotal"));
    headline->body()->addWidget(totalLabel_);
    changeLabel_ = wrappedLabel(ss::kHeadlineChangeFontSize, style::kWeightMedium,
                                ss::kHeadlineChangeColor, headline);
    changeLabel_->setObjectName(QStringLiteral("SpendingChange"));
    headline->body()->addWidget(changeLabel_);
    missingLabel_ = wrappedLabel(ss::kMissingNoteFontSize, style::kWeightMedium,
                                 ss::kMissingNoteColor, headline);
    missingLabel_->setObjectName(QStringLiteral("SpendingMissing"));
    headline->body()->addWidget(missingLabel_);
    headline->body()->addSpacing(ss::kHeadlineLineGap);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(ss::kActionButtonSpacing);
    csvButton_ = new ActionButton(
        st::kCsvButton, [this] { exportCsv(); }, headline);
    csvButton_->setObjectName(QStringLiteral("CsvButton"));
    printButton_ = new ActionButton(
        st::kPrintButton, [this] { print(); }, headline);
    printButton_->setObjectName(QStringLiteral("PrintButton"));
    pdfButton_ = new ActionButton(
        st::kPdfButton, [this] { savePdf(); }, headline);
    pdfButton_->setObjectName(QStringLiteral("PdfButton"));
    actions->addWidget(csvButton_);
    actions->addWidget(printButton_);
    actions->addWidget(pdfButton_);
    actions->addStretch();
    headline->body()->addLayout(actions);
    extraActions_ = new QHBoxLayout;
    extraActions_->setSpacing(ss::kActionButtonSpacing);
    extraActions_->addStretch();
    headline->body()->addLayout(extraActions_);
    sections->addWidget(headline);

    // Six months by card.
    auto* chart = new SpendingPanel(st::kChartTitle, content_);
    chart->setObjectName(QStringLiteral("ChartPanel"));
    barChart_ = new StackedBarChart(chart);
    barChart_->setAccessibleName(st::kChartTitle);
    chart->body()->addWidget(barChart_);
    legend_ = new ChartLegend(chart);
    chart->body()->addWidget(legend_);
    connect(barChart_, &StackedBarChart::barActivated, this, [this](int index) {
        const SpendingPageModelPtr model = bloc_.state()->pageModel;
        if (index >= 0 && std::size_t(index) < model->chartMonths.size()) {
            bloc_.add<SpendingEventMonthChosen>(model->chartMonths[std::size_t(index)].month);
        }
    });
    sections->addWidget(chart);

    // Categories: the donut above its list.
    auto* categories = new SpendingPanel(st::kCategoryTitle, content_);
    categories->setObjectName(QStringLiteral("CategoryPanel"));
    donut_ = new DonutChart(categories);
    donut_->setAccessibleName(st::kCategoryTitle);
    categories->body()->addWidget(donut_);
    categoryList_ = new SpendingRowList(categories);
    categoryList_->setAccessibleName(st::kCategoryTitle);
    categoryList_->setEmptyText(st::kEmptyList);
    categories->body()->addWidget(categoryList_);
    auto chooseCategory = [this](int index) {
        if (index < 0 || index >= view_.categories.size()) return;
        const QString category = view_.categories[index];
        const SpendingPageModelPtr model = bloc_.state()->pageModel;
        // Choosing the chosen category again lists every approval.
        if (model->category && *model->category == category) {
            bloc_.add<SpendingEventCategoryChosen>(std::nullopt);
        } else {
            bloc_.add<SpendingEventCategoryChosen>(category);
        }
    };
    connect(donut_, &DonutChart::sliceActivated, this, chooseCategory);
    connect(categoryList_, &SpendingRowList::rowActivated, this, chooseCategory);
    sections->addWidget(categories);

    // Cards.
    auto* cards = new SpendingPanel(st::kCardTitle, content_);
    cards->setObjectName(QStringLiteral("CardPanel"));
    cardList_ = new SpendingRowList(cards);
    cardList_->setAccessibleName(st::kCardTitle);
    cards->body()->addWidget(cardList_);
    connect(cardList_, &SpendingRowList::rowActivated, this, &SpendingPage::onCardRow);
    sections->addWidget(cards);

    // Spending that did not count toward performance.
    auto* notCounted = new SpendingPanel(st::kNotCountedTitle, content_);
    notCounted->setObjectName(QStringLiteral("NotCountedPanel"));
    notCountedTotal_ = notCounted->note();
    notCountedTotal_->setObjectName(QStringLiteral("NotCountedTotal"));
    notCountedTotal_->show();
    notCountedList_ = new SpendingRowList(notCounted);
    notCountedList_->setAccessibleName(st::kNotCountedTitle);
    notCountedList_->setEmptyText(st::kNothingExcluded);
    notCounted->body()->addWidget(notCountedList_);
    connect(notCountedList_, &SpendingRowList::menuRequested, this,
            [this](int index, const QPoint& at) {
                if (index >= 0 && index < view_.notCountedMerchants.size() &&
                    !view_.notCountedMerchants[index].isEmpty()) {
                    openCategoryMenu(view_.notCountedMerchants[index], at);
                }
            });
    sections->addWidget(notCounted);

    // Top merchants.
    auto* merchants = new SpendingPanel(st::kMerchantTitle, content_);
    merchants->setObjectName(QStringLiteral("MerchantPanel"));
    merchantList_ = new SpendingRowList(merchants);
    merchantList_->setAccessibleName(st::kMerchantTitle);
    merchantList_->setEmptyText(st::kEmptyList);
    merchants->body()->addWidget(merchantList_);
    auto merchantMenu = [this](int index, const QPoint& at) {
        if (index >= 0 && index < view_.merchants.size())
            openCategoryMenu(view_.merchants[index], at);
    };
    connect(merchantList_, &SpendingRowList::menuRequested, this, merchantMenu);
    connect(merchantList_, &SpendingRowList::rowActivated, this, [this, merchantMenu](int index) {
        merchantMenu(
            index, merchantList_->mapToGlobal(merchantList_->menuButtonRect(index).bottomRight()));
    });
    sections->addWidget(merchants);

    // Approvals of the month, or of the chosen category or card.
    auto* approvals = new SpendingPanel(QString(), content_);
    approvals->setObjectName(QStringLiteral("ApprovalPanel"));
    auto* heading = new QHBoxLayout;
    approvalsHeading_ = makeLabel(QString(), ss::kPanelTitleFontSize, style::kWeightBold,
                                  ss::kPanelTitleColor, approvals);
    approvalsHeading_->setObjectName(QStringLiteral("ApprovalsHeading"));
    approvalsHeading_->setWordWrap(true);
    heading->addWidget(approvalsHeading_, 1);
    showAllButton_ = new TapArea(
        [this] {
            bloc_.add<SpendingEventCategoryChosen>(std::nullopt);
            bloc_.add<SpendingEventCardChosen>(std::nullopt);
        },
        approvals);
    showAllButton_->setObjectName(QStringLiteral("ShowAllApprovals"));
    showAllButton_->setCornerRadius(ss::kMonthHeaderCornerRadius);
    auto* showAll = new QHBoxLayout(showAllButton_);
    showAll->setContentsMargins(ss::kRowBandInset, 0, ss::kRowBandInset, 0);
    auto* showAllLabel = makeLabel(st::kShowAll, ss::kFilterFontSize, style::kWeightMedium,
                                   ss::kFilterColor, showAllButton_);
    QFont underlined = showAllLabel->font();
    underlined.setUnderline(true);
    showAllLabel->setFont(underlined);
    showAllLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    showAll->addWidget(showAllLabel);
    showAllButton_->setFixedHeight(ss::kFilterHeight);
    heading->addWidget(showAllButton_, 0, Qt::AlignRight | Qt::AlignVCenter);
    approvals->body()->addLayout(heading);
    approvalList_ = new SpendingRowList(approvals);
    approvalList_->setAccessibleName(st::kApprovalTitle);
    approvalList_->setEmptyText(st::kEmptyList);
    approvals->body()->addWidget(approvalList_);
    auto approvalMenu = [this](int index, const QPoint& at) {
        if (index >= 0 && index < view_.approvalMerchants.size()) {
            openCategoryMenu(view_.approvalMerchants[index], at);
        }
    };
    connect(approvalList_, &SpendingRowList::menuRequested, this, approvalMenu);
    connect(approvalList_, &SpendingRowList::rowActivated, this, [this, approvalMenu](int index) {
        approvalMenu(
            index, approvalList_->mapToGlobal(approvalList_->menuButtonRect(index).bottomRight()));
    });
    sections->addWidget(approvals);
}

// --- States ----------------------------------------------------------------------

void SpendingPage::onState() {
    const auto state = bloc_.state();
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
    if (mode != mode_ || !statePanel_) {
        QWidget* panel = nullptr;
        switch (mode) {
            case Mode::Error:
                panel = UIUtils::buildGlobalErrorWidget(preferences_,
                                                        [this] { bloc_.add<SpendingEventLoad>(); });
                panel->setObjectName(QStringLiteral("SpendingError"));
                break;
            case Mode::NoCards:
                panel = UIUtils::buildMessageWidget(st::kNoCardsTitle, st::kNoCardsDescription);
                panel->setObjectName(QStringLiteral("SpendingNoCards"));
                break;
            case Mode::NoData:
            case Mode::Loading: {
                panel = new QWidget;
                panel->setObjectName(mode == Mode::NoData ? QStringLiteral("SpendingNoData")
                                                          : QStringLiteral("SpendingLoading"));
                auto* column = new QVBoxLayout(panel);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(ss::kSectionSpacing);
                column->addStretch();
                if (mode == Mode::Loading) {
                    auto* ring = new ProgressIndicator(style::kProgressIndicatorStroke);
                    ring->setFixedSize(style::kProgressIndicatorSize,
                                       style::kProgressIndicatorSize);
                    column->addWidget(ring, 0, Qt::AlignCenter);
                    QLabel* title =
                        makeLabel(st::kLoadingTitle, style::kMessageDescriptionFontSize,
                                  style::kWeightMedium, style::kMessageDescriptionColor, panel);
                    title->setAlignment(Qt::AlignCenter);
                    column->addWidget(title);
                } else {
                    QWidget* message =
                        UIUtils::buildMessageWidget(st::kNoDataTitle, st::kNoDataDescription);
                    column->addWidget(message);
                }
                // The cards and where each document stands, as on the my-cards tab.
                auto* cards = new SpendingPanel(QString(), panel);
                cards->setObjectName(QStringLiteral("StateCardsPanel"));
                stateCardList_ = new SpendingRowList(cards);
                stateCardList_->setAccessibleName(st::kCardTitle);
                cards->body()->addWidget(stateCardList_);
                connect(stateCardList_, &SpendingRowList::rowActivated, this,
                        [this](int index) { onCardRow(index); });
                column->addWidget(cards);
                column->addStretch(2);
                break;
            }
            case Mode::Loaded:
                break;
        }
        setStatePanel(mode, panel);
    }
    mode_ = mode;
    if (mode == Mode::Loading || mode == Mode::NoData) {
        updateStateCards(model, mode == Mode::NoData);
    }
}

void SpendingPage::updateStateCards(const SpendingPageModel& model, bool failedOnly) {
    if (!stateCardList_) return;
    view_ = SpendingView();
    QList<SpendingRow> rows;
    for (const MyCardPtr& card : model.cards) {
        SpendingRow row;
        row.swatch = cardColour(model, card);
        row.title = card->cardName;
        row.activatable = false;
        if (card->isDetailInfoFailed) {
            row.subtitle = st::kCardFailed;
            row.note = st::kRetry;
            row.noteTone = SpendingRow::NoteTone::Link;
            row.activatable = true;
        } else if (failedOnly) {
            continue;
        } else if (card->isLoadingDetailInfo) {
            row.subtitle = st::kCardLoading;
        } else if (card->isDetailInfoLoaded) {
            row.subtitle = st::kCardLoaded;
        } else {
            row.subtitle = st::kCardLoading;
        }
        row.accessibleName = row.title + QStringLiteral(", ") + row.subtitle +
                             (row.note.isEmpty() ? QString() : QStringLiteral(", ") + row.note);
        rows << row;
        view_.rowCards << card;
    }
    view_.cardRows = rows;
    stateCardList_->setRows(rows);
    if (QWidget* panel = stateCardList_->parentWidget()) panel->setVisible(!rows.isEmpty());
}

void SpendingPage::setStatePanel(Mode mode, QWidget* panel) {
    delete statePanel_;
    mode_ = mode;
    statePanel_ = panel;
    if (!statePanel_) return;
    auto* column = static_cast<QVBoxLayout*>(column_->layout());
    column->insertWidget(1, statePanel_);
    fitStatePanel();
}

void SpendingPage::fitStatePanel() {
    if (!statePanel_) return;
    // The panel fills the visible area below the page's top.
    const QMargins padding = UIUtils::defaultPadding();
    statePanel_->setMinimumHeight(qMax(0, scroll_->viewport()->height() - padding.top() -
                                              padding.bottom() - ss::kColumnBottomPadding));
}

void SpendingPage::showLoaded() {
    if (mode_ != Mode::Loaded) setStatePanel(Mode::Loaded, nullptr);
    monthRow_->show();
    content_->show();
    const SpendingPageModelPtr model = bloc_.state()->pageModel;
    view_ = presentSpending(*model);

    monthLabel_->setText(view_.monthHeading);
    monthHeader_->setAccessibleName(view_.monthHeading + QStringLiteral(", ") + st::kMonthPicker);
    olderButton_->setEnabled(!model->olderMonth().isEmpty());
    newerButton_->setEnabled(!model->newerMonth().isEmpty());

    totalLabel_->setText(view_.totalText);
    changeLabel_->setText(view_.changeText);
    changeLabel_->setVisible(!view_.changeText.isEmpty());
    missingLabel_->setText(view_.missingText);
    missingLabel_->setVisible(!view_.missingText.isEmpty());

    barChart_->setBars(view_.bars);
    barChart_->setChosenIndex(view_.chosenBar);
    legend_->setEntries(view_.legend);
    donut_->setSlices(view_.slices);
    donut_->setChosenIndex(view_.chosenSlice);
    donut_->setCentreText(st::kDonutTitle, view_.donutValue);
    categoryList_->setRows(view_.categoryRows);
    cardList_->setRows(view_.cardRows);
    notCountedTotal_->setText(view_.notCountedText);
    notCountedList_->setRows(view_.notCountedRows);
    merchantList_->setRows(view_.merchantRows);
    approvalsHeading_->setText(view_.approvalsHeading);
    showAllButton_->setVisible(view_.filtered);
    approvalList_->setRows(view_.approvalRows);
}

void SpendingPage::applyPreferences() {
    // Colours come from the palette at paint time: drawing again is enough.
    const QList<QWidget*> parts = findChildren<QWidget*>();
    for (QWidget* part : parts) part->update();
    onState();
}

// --- Actions -----------------------------------------------------------------------

void SpendingPage::stepMonth(SpendingStep step) {
    if (mode_ == Mode::Loaded) bloc_.add<SpendingEventMonthStepped>(step);
}

void SpendingPage::onCardRow(int index) {
    if (index < 0 || index >= view_.rowCards.size()) return;
    const MyCardPtr card = view_.rowCards[index];
    if (card->isDetailInfoFailed) {
        bloc_.add<SpendingEventRetryCard>(card);
        return;
    }
    if (!card->isDetailInfoLoaded) return;
    const SpendingPageModelPtr model = bloc_.state()->pageModel;
    // Choosing the chosen card again lists every approval.
    if (model->cardId && *model->cardId == card->cardId) {
        bloc_.add<SpendingEventCardChosen>(std::nullopt);
    } else {
        bloc_.add<SpendingEventCardChosen>(card->cardId);
    }
}

void SpendingPage::openMonthPicker() {
    const SpendingPageModelPtr model = bloc_.state()->pageModel;
    if (model->months.isEmpty()) return;
    QList<YearMonthEntry> entries;
    int selected = 0;
    for (const QString& month : model->months) {
        // A key the documents should not hold offers nothing.
        const auto yearMonth = CommonUtils::yearMonthOfKey(month);
        if (!yearMonth) continue;
        if (month == model->month) selected = int(entries.size());
        entries << YearMonthEntry{monthHeading(month), QString::number(yearMonth->first),
                                  QString::number(yearMonth->second)};
    }
    auto* picker = new YearMonthPicker(preferences_, entries, selected, window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SpendingPage> self(this);
    connect(picker, &YearMonthPicker::chosen, picker, [self](const YearMonthEntry& entry) {
        const std::optional<QString> key = CommonUtils::getYearMonthKey(entry.year, entry.month);
        if (self && key) self->bloc_.add<SpendingEventMonthChosen>(*key);
    });
    picker->open();
}

void SpendingPage::openCategoryMenu(const QString& merchant, const QPoint& globalPosition) {
    if (merchant.isEmpty()) return;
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
    if (at.x() + menuWidth > windowRight) at.rx() = qMax(0, at.x() - menuWidth);
    menu->popup(at);
}

void SpendingPage::showSnack(const QString& message) {
    if (QWidget* host = window()) SnackBarMessenger::of(host)->showSnackBar(message);
}

void SpendingPage::exportCsv() {
    const SpendingPageModelPtr model = bloc_.state()->pageModel;
    if (mode_ != Mode::Loaded || !model->spending) return;
    const std::shared_ptr<const MonthSpending> month = model->spending;
    QPointer<SpendingPage> self(this);
    chooser_(this, st::kCsvButton,
             QStringLiteral("지출분석_%1.csv").arg(fileSafeMonth(month->month)), kCsvFilter,
             [self, month](const QString& path) {
                 if (!self || path.isEmpty()) return;
                 try {
                     SpendingCsv::save(SpendingCsv::build(*month), path);
                     self->showSnack(st::kCsvSaved);
                 } catch (const std::exception& error) {
                     self->showSnack(st::kCsvFailed + QString::fromUtf8(error.what()));
                 }
             });
}

bool SpendingPage::paintReport(QPagedPaintDevice& device) const {
    if (mode_ != Mode::Loaded) return false;
    return paintSpendingReport(device, view_);
}

void SpendingPage::print() {
    if (mode_ != Mode::Loaded) return;
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(st::kTitle + QLatin1Char(' ') + view_.monthHeading);
    auto* dialog = new QPrintDialog(printer_.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] {
        if (!printer_ || !paintReport(*printer_)) showSnack(st::kPrintFailed);
    });
    dialog->open();
}

void SpendingPage::savePdf() {
    const SpendingPageModelPtr model = bloc_.state()->pageModel;
    if (mode_ != Mode::Loaded) return;
    QPointer<SpendingPage> self(this);
    chooser_(this, st::kPdfButton,
             QStringLiteral("지출분석_%1.pdf").arg(fileSafeMonth(model->month)), kPdfFilter,
             [self](const QString& path) {
                 if (!self || path.isEmpty()) return;
                 // Drawn in memory first: the file is then written whole or not at all.
                 QBuffer pdf;
                 pdf.open(QIODevice::WriteOnly);
                 bool painted = false;
                 {
                     QPdfWriter writer(&pdf);
                     writer.setTitle(st::kTitle + QLatin1Char(' ') + self->view_.monthHeading);
                     writer.setPageSize(QPageSize(QPageSize::A4));
                     painted = self->paintReport(writer);
                 }
                 if (!painted) {
                     self->showSnack(st::kPdfFailed);
                     return;
                 }
                 try {
                     saveWholeFile(pdf.data(), path);
                     self->showSnack(st::kPdfSaved);
                 } catch (const WholeFileSaveError& error) {
                     self->showSnack(st::kPdfFailed + QLatin1Char(' ') +
                                     QString::fromUtf8(error.what()));
                 }
             });
}

// --- Events ------------------------------------------------------------------------

void SpendingPage::requestFirstLoad() {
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
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) fitStatePanel();
    // Keys that no part of the page used reach the scroll area on their way up.
    if (watched == scroll_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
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
