/*
 * Builds the expenses page's sections: the month stepper, the headline with totals and file
 * actions, the month chart, the category donut and list, and the card, not-counted, merchant and
 * approval lists. Each section is a panel whose setView copies its part of a SpendingView into
 * labels, charts and SpendingRowLists. Sections given the SpendingBloc send user choices straight
 * to it as events, first reading its current page model to decide whether to set a filter or clear
 * it. The bloc is captured by reference, so it has to outlive them. The other sections emit
 * signals instead. Sections with row menus keep a merchant per row, set in setView beside the rows
 * and aligned with them by index.
 */
#include "spending_sections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "charts.h"
#include "metrics.h"
#include "pixmap_label.h"
#include "spending_presenter.h"
#include "spending_row_list.h"
#include "spending_style.h"
#include "style.h"

namespace quendra {
namespace ss = spending_style;
namespace st = spending_texts;

namespace {

// A chevron that steps to the older (left) or newer (right) month.
class StepButton : public TapArea {
public:
    StepButton(bool towardsLeft, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), left_(towardsLeft) {
        // Corner radius half the size makes the tap area round.
        setFixedSize(ss::kMonthStepButtonSize, ss::kMonthStepButtonSize);
        setCornerRadius(ss::kMonthStepButtonSize / 2.0);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The base painting goes first, so the chevron is drawn over it.
        TapArea::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The step buttons are disabled at the ends of the month range, which
        // SpendingMonthRow::setView sets from the view.
        const QColor colour =
            QColor::fromRgba(isEnabled() ? ss::kMonthStepColor : ss::kMonthStepDisabledColor);
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(rect()).center();
        // For an arrow size of 24, h is 6. For the left button the tip sits 3 left of centre, and
        // the arm ends sit 3 right of it, 6 above and 6 below.
        const double h = metrics::kMonthArrowSize / 4.0;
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

SpendingRowList* addList(Panel* panel, const QString& name, const QString& emptyText) {
    auto* list = new SpendingRowList(panel);
    list->setAccessibleName(name);
    // Without an empty text, an empty list takes no height at all (see contentHeight).
    if (!emptyText.isEmpty()) list->setEmptyText(emptyText);
    panel->body()->addWidget(list);
    return list;
}

}  // namespace

void activateCardRow(SpendingBloc& bloc, const MyCardPtr& card) {
    // A card whose details failed is retried, one still loading does nothing, and a loaded card
    // toggles the card filter.
    if (card->isDetailInfoFailed) {
        bloc.add<SpendingEventRetryCard>(card);
        return;
    }
    if (!card->isDetailInfoLoaded) return;
    const SpendingPageModelPtr model = bloc.state()->pageModel;
    // Choosing the card already chosen clears the filter; any other card becomes the filter.
    if (model->cardId && *model->cardId == card->cardId) {
        bloc.add<SpendingEventCardChosen>(std::nullopt);
    } else {
        bloc.add<SpendingEventCardChosen>(card->cardId);
    }
}

// --- SpendingActionButton ------------------------------------------------------------

SpendingActionButton::SpendingActionButton(const QString& text, std::function<void()> onTap,
                                           QWidget* parent)
    : TapArea(std::move(onTap), parent) {
    setFixedHeight(ss::kActionButtonHeight);
    setCornerRadius(ss::kActionButtonCornerRadius);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ss::kActionButtonPadding, 0, ss::kActionButtonPadding, 0);
    auto* label = makeLabel(text, ss::kActionButtonFontSize, style::kWeightMedium,
                            ss::kActionButtonText, this);
    // Clicks pass through the label to the TapArea under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void SpendingActionButton::paintEvent(QPaintEvent* event) {
    {
        // This painter ends with the block, before TapArea::paintEvent paints the same widget. The
        // half-pixel inset keeps the hairline border inside the widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(ss::kActionButtonBorder), metrics::kHairlineWidth));
        painter.setBrush(QColor::fromRgba(style::kPanelFill));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                ss::kActionButtonCornerRadius, ss::kActionButtonCornerRadius);
    }
    TapArea::paintEvent(event);
}

// --- SpendingMonthRow ----------------------------------------------------------------

SpendingMonthRow::SpendingMonthRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SpendingMonthRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Older on the left and newer on the right of the heading; the stretch at the end keeps the
    // group left-aligned.
    older_ = new StepButton(
        true, [this] { emit stepRequested(SpendingStep::Older); }, this);
    older_->setObjectName(QStringLiteral("OlderMonth"));
    older_->setAccessibleName(st::kPreviousMonth);
    row->addWidget(older_);

    // Tapping the heading asks for the month picker; label and arrow let clicks through to it.
    header_ = new TapArea([this] { emit pickerRequested(); }, this);
    header_->setObjectName(QStringLiteral("SpendingMonthHeader"));
    header_->setFixedHeight(metrics::kMonthHeaderHeight);
    header_->setCornerRadius(metrics::kMonthHeaderCornerRadius);
    auto* line = new QHBoxLayout(header_);
    line->setContentsMargins(style::kSideMargin / 2, 0, 0, 0);
    line->setSpacing(0);
    label_ = makeLabel(QString(), metrics::kMonthHeaderFontSize, style::kWeightBold,
                       style::kTitleText, header_);
    label_->setObjectName(QStringLiteral("SpendingMonthLabel"));
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label_);
    auto* arrow =
        PixmapLabel::icon(QStringLiteral("arrow_drop_down"), QColor::fromRgba(style::kTitleText),
                          metrics::kMonthArrowSize, header_);
    arrow->setFixedSize(metrics::kMonthArrowSize, metrics::kMonthArrowSize);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(arrow);
    row->addWidget(header_);

    newer_ = new StepButton(
        false, [this] { emit stepRequested(SpendingStep::Newer); }, this);
    newer_->setObjectName(QStringLiteral("NewerMonth"));
    newer_->setAccessibleName(st::kNextMonth);
    row->addWidget(newer_);
    row->addStretch();
}

void SpendingMonthRow::setView(const SpendingView& view) {
    label_->setText(view.monthHeading);
    header_->setAccessibleName(view.monthHeading + QStringLiteral(", ") + st::kMonthPicker);
    older_->setEnabled(view.hasOlderMonth);
    newer_->setEnabled(view.hasNewerMonth);
}

// --- SpendingSection -----------------------------------------------------------------

SpendingSection::SpendingSection(const QString& title, const QString& name, QWidget* parent)
    : Panel(title, parent) {
    setObjectName(name);
}

void SpendingSection::offerCategoryMenu(SpendingRowList* list, bool onActivate) {
    // Maps a row index to its merchant. Rows beyond merchants_ or with an empty merchant open no
    // menu.
    const auto request = [this](int index, const QPoint& at) {
        if (index >= 0 && index < merchants_.size() && !merchants_[index].isEmpty()) {
            emit categoryMenuRequested(merchants_[index], at);
        }
    };
    connect(list, &SpendingRowList::menuRequested, this, request);
    // With onActivate, activating a row opens the same menu at its menu button's corner. Merchants
    // and approvals ask for this; not-counted rows open it only from the button.
    if (!onActivate) return;
    connect(list, &SpendingRowList::rowActivated, this, [list, request](int index) {
        request(index, list->mapToGlobal(list->menuButtonRect(index).bottomRight()));
    });
}

// --- SpendingHeadline ----------------------------------------------------------------

SpendingHeadline::SpendingHeadline(QWidget* parent)
    : SpendingSection(QString(), QStringLiteral("HeadlinePanel"), parent) {
    body()->setSpacing(ss::kHeadlineLineGap);
    body()->addWidget(makeLabel(st::kTotalLabel, ss::kHeadlineLabelFontSize, style::kWeightMedium,
                                ss::kHeadlineLabelColor, this));
    total_ = makeLabel(QString(), ss::kHeadlineTotalFontSize, style::kWeightBold, style::kTitleText,
                       this);
    total_->setObjectName(QStringLiteral("SpendingTotal"));
    body()->addWidget(total_);
    change_ = wrappedLabel(ss::kHeadlineChangeFontSize, style::kWeightMedium,
                           ss::kHeadlineChangeColor, this);
    change_->setObjectName(QStringLiteral("SpendingChange"));
    body()->addWidget(change_);
    missing_ =
        wrappedLabel(ss::kMissingNoteFontSize, style::kWeightMedium, ss::kMissingNoteColor, this);
    missing_->setObjectName(QStringLiteral("SpendingMissing"));
    body()->addWidget(missing_);
    body()->addSpacing(ss::kHeadlineLineGap);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(ss::kActionButtonSpacing);
    // Each built-in button emits one of the headline's request signals through a member pointer,
    // so the headline does nothing with the request itself.
    const auto button = [this, actions](const QString& text, const char* name,
                                        void (SpendingHeadline::*request)()) {
        auto* b = new SpendingActionButton(
            text, [this, request] { emit(this->*request)(); }, this);
        b->setObjectName(QLatin1String(name));
        actions->addWidget(b);
        return b;
    };
    csv_ = button(st::kCsvButton, "CsvButton", &SpendingHeadline::csvRequested);
    print_ = button(st::kPrintButton, "PrintButton", &SpendingHeadline::printRequested);
    pdf_ = button(st::kPdfButton, "PdfButton", &SpendingHeadline::pdfRequested);
    actions->addStretch();
    body()->addLayout(actions);
    // A second row of buttons that starts as just a stretch.
    extraActions_ = new QHBoxLayout;
    extraActions_->setSpacing(ss::kActionButtonSpacing);
    extraActions_->addStretch();
    body()->addLayout(extraActions_);
}

TapArea* SpendingHeadline::addAction(const QString& text, std::function<void()> onTap) {
    auto* button = new SpendingActionButton(text, std::move(onTap), this);
    // Inserted before the stretch, which stays last, so added buttons line up left in the order
    // they were added.
    extraActions_->insertWidget(extraActions_->count() - 1, button);
    return button;
}

void SpendingHeadline::setView(const SpendingView& view) {
    total_->setText(view.totalText);
    change_->setText(view.changeText);
    // Hidden when empty, so no blank line is left in the panel.
    change_->setVisible(!view.changeText.isEmpty());
    missing_->setText(view.missingText);
    missing_->setVisible(!view.missingText.isEmpty());
}

// --- SpendingMonthChart --------------------------------------------------------------

SpendingMonthChart::SpendingMonthChart(SpendingBloc& bloc, QWidget* parent)
    : SpendingSection(st::kChartTitle, QStringLiteral("ChartPanel"), parent) {
    chart_ = new StackedBarChart(this);
    chart_->setAccessibleName(st::kChartTitle);
    body()->addWidget(chart_);
    legend_ = new ChartLegend(this);
    body()->addWidget(legend_);
    // A bar index is looked up in the bloc's chartMonths at tap time; indices outside it are
    // ignored.
    connect(chart_, &StackedBarChart::barActivated, this, [&bloc](int index) {
        const SpendingPageModelPtr model = bloc.state()->pageModel;
        if (index >= 0 && std::size_t(index) < model->chartMonths.size()) {
            bloc.add<SpendingEventMonthChosen>(model->chartMonths[std::size_t(index)].month);
        }
    });
}

void SpendingMonthChart::setView(const SpendingView& view) {
    chart_->setBars(view.bars);
    chart_->setChosenIndex(view.chosenBar);
    legend_->setEntries(view.legend);
}

// --- SpendingCategories --------------------------------------------------------------

SpendingCategories::SpendingCategories(SpendingBloc& bloc, QWidget* parent)
    : SpendingSection(st::kCategoryTitle, QStringLiteral("CategoryPanel"), parent) {
    donut_ = new DonutChart(this);
    donut_->setAccessibleName(st::kCategoryTitle);
    body()->addWidget(donut_);
    list_ = addList(this, st::kCategoryTitle, st::kEmptyList);
    // Shared by donut slices and list rows, so both must follow the order of view.categories kept
    // in categories_.
    const auto choose = [this, &bloc](int index) {
        if (index < 0 || index >= categories_.size()) return;
        const QString category = categories_[index];
        const SpendingPageModelPtr model = bloc.state()->pageModel;
        // Choosing the chosen category again lists every approval.
        if (model->category && *model->category == category) {
            bloc.add<SpendingEventCategoryChosen>(std::nullopt);
        } else {
            bloc.add<SpendingEventCategoryChosen>(category);
        }
    };
    connect(donut_, &DonutChart::sliceActivated, this, choose);
    connect(list_, &SpendingRowList::rowActivated, this, choose);
}

void SpendingCategories::setView(const SpendingView& view) {
    categories_ = view.categories;
    donut_->setSlices(view.slices);
    donut_->setChosenIndex(view.chosenSlice);
    donut_->setCentreText(st::kDonutTitle, view.donutValue);
    list_->setRows(view.categoryRows);
}

// --- SpendingCards -------------------------------------------------------------------

SpendingCards::SpendingCards(SpendingBloc& bloc, QWidget* parent)
    : SpendingSection(st::kCardTitle, QStringLiteral("CardPanel"), parent) {
    // No empty text, so an empty card list takes no height.
    list_ = addList(this, st::kCardTitle, QString());
    connect(list_, &SpendingRowList::rowActivated, this, [this, &bloc](int index) {
        // cards_ is replaced together with the rows in setView, so an index names the card of the
        // row shown.
        if (index >= 0 && index < cards_.size()) activateCardRow(bloc, cards_[index]);
    });
}

void SpendingCards::setView(const SpendingView& view) {
    cards_ = view.rowCards;
    list_->setRows(view.cardRows);
}

// --- SpendingNotCounted --------------------------------------------------------------

SpendingNotCounted::SpendingNotCounted(QWidget* parent)
    : SpendingSection(st::kNotCountedTitle, QStringLiteral("NotCountedPanel"), parent) {
    note()->setObjectName(QStringLiteral("NotCountedTotal"));
    // The panel's note line carries the not-counted total here and is shown from the start.
    note()->show();
    list_ = addList(this, st::kNotCountedTitle, st::kNothingExcluded);
    offerCategoryMenu(list_, false);
}

void SpendingNotCounted::setView(const SpendingView& view) {
    // merchants_ is replaced together with the rows, so menus look up the merchant of the row
    // shown.
    merchants_ = view.notCountedMerchants;
    note()->setText(view.notCountedText);
    list_->setRows(view.notCountedRows);
}

// --- SpendingMerchants ---------------------------------------------------------------

SpendingMerchants::SpendingMerchants(QWidget* parent)
    : SpendingSection(st::kMerchantTitle, QStringLiteral("MerchantPanel"), parent) {
    list_ = addList(this, st::kMerchantTitle, st::kEmptyList);
    offerCategoryMenu(list_, true);
}

void SpendingMerchants::setView(const SpendingView& view) {
    merchants_ = view.merchants;
    list_->setRows(view.merchantRows);
}

// --- SpendingApprovals ---------------------------------------------------------------

SpendingApprovals::SpendingApprovals(SpendingBloc& bloc, QWidget* parent)
    : SpendingSection(QString(), QStringLiteral("ApprovalPanel"), parent) {
    auto* line = new QHBoxLayout;
    heading_ = makeLabel(QString(), metrics::kPanelTitleFontSize, style::kWeightBold,
                         style::kTitleText, this);
    heading_->setObjectName(QStringLiteral("ApprovalsHeading"));
    heading_->setWordWrap(true);
    line->addWidget(heading_, 1);
    showAll_ = new TapArea(
        [&bloc] {
            bloc.add<SpendingEventCategoryChosen>(std::nullopt);
            bloc.add<SpendingEventCardChosen>(std::nullopt);
        },
        this);
    showAll_->setObjectName(QStringLiteral("ShowAllApprovals"));
    showAll_->setCornerRadius(metrics::kMonthHeaderCornerRadius);
    auto* showAll = new QHBoxLayout(showAll_);
    // Same inset as the row bands, so the link lines up with the rows below.
    showAll->setContentsMargins(ss::kRowBandInset, 0, ss::kRowBandInset, 0);
    auto* showAllLabel = makeLabel(st::kShowAll, ss::kFilterFontSize, style::kWeightMedium,
                                   ss::kFilterColor, showAll_);
    QFont underlined = showAllLabel->font();
    underlined.setUnderline(true);
    showAllLabel->setFont(underlined);
    showAllLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    showAll->addWidget(showAllLabel);
    showAll_->setFixedHeight(ss::kFilterHeight);
    line->addWidget(showAll_, 0, Qt::AlignRight | Qt::AlignVCenter);
    body()->addLayout(line);
    list_ = addList(this, st::kApprovalTitle, st::kEmptyList);
    offerCategoryMenu(list_, true);
}

void SpendingApprovals::setView(const SpendingView& view) {
    merchants_ = view.approvalMerchants;
    heading_->setText(view.approvalsHeading);
    // The link shows only while a category or card filter narrows the approvals.
    showAll_->setVisible(view.filtered);
    list_->setRows(view.approvalRows);
}

}  // namespace quendra
