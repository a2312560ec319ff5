/*
 * Builds the "which card" page: a fixed panel of shop and amount fields with a completer, and
 * below it a results area rebuilt from scratch for every controller state. Each edit in either
 * field, or a chosen completion, sends both raw texts to WhichCardBloc as a query. The bloc's next
 * state is copied into shown_, and rebuild replaces the results with an error, a loading
 * indicator, or the ranked choices, the month's plan and the frequent shops. A preference change
 * redraws the last shown state.
 */
#include "which_card_page.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScroller>
#include <QStringListModel>
#include <QVBoxLayout>

#include "advisor_style.h"
#include "advisor_widgets.h"
#include "app_utils.h"
#include "common_utils.h"
#include "panel.h"
#include "shared_widgets.h"
#include "style.h"
#include "title_bar.h"
#include "uiutils.h"

namespace quendra {
namespace as = advisor_style;
using Kind = WhichCardState::Kind;

namespace {

// Inner column shared by every panel on the page: the same padding on all four sides, and the
// choice gap between children.
QVBoxLayout* panelColumn(QWidget* panel) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(as::kPanelPadding, as::kPanelPadding, as::kPanelPadding,
                               as::kPanelPadding);
    column->setSpacing(as::kChoiceGap);
    return column;
}

// A positive value gets a leading plus sign. Zero and negative values both read "0원".
QString valueText(const WhichCardOption& option) {
    return option.value() > 0 ? QStringLiteral("+") + wonText(option.value())
                              : QStringLiteral("0원");
}

}  // namespace

WhichCardPage::WhichCardPage(WhichCardBloc& bloc, const ScreenServices& services, QWidget* parent)
    : ScrollPage(services.preferences, kTitle, parent), bloc_(bloc), services_(services) {
    setObjectName(QStringLiteral("WhichCardPage"));
    // A left-button drag scrolls the page as a touch swipe would.
    QScroller::grabGesture(scrollArea()->viewport(), QScroller::LeftMouseButtonGesture);

    // The fields stay while the results below them are drawn anew: the
    // focus, the input method and the completion stay with them.
    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(as::kPanelGap);
    auto* fields = new Panel;
    fields->setObjectName(QStringLiteral("WhichCardFields"));
    auto* fieldColumn = panelColumn(fields);
    auto* row = new QHBoxLayout;
    row->setSpacing(as::kFieldGap);
    shop_ = new QLineEdit;
    shop_->setObjectName(QStringLiteral("ShopField"));
    shop_->setPlaceholderText(QStringLiteral("가게 이름 (예: 스타벅스)"));
    shop_->setAccessibleName(QStringLiteral("가게 이름"));
    shop_->setFont(textFont(as::kFieldTextSize, style::kWeightRegular));
    shop_->setClearButtonEnabled(true);
    amount_ = new QLineEdit;
    amount_->setObjectName(QStringLiteral("AmountField"));
    amount_->setPlaceholderText(QStringLiteral("금액 (선택)"));
    amount_->setAccessibleName(QStringLiteral("결제 금액"));
    amount_->setFont(textFont(as::kFieldTextSize, style::kWeightRegular));
    amount_->setFixedWidth(as::kAmountFieldWidth);
    // The shop field takes all the width left beside the fixed-width amount field.
    row->addWidget(shop_, 1);
    row->addWidget(amount_);
    fieldColumn->addLayout(row);
    amountError_ =
        wrappedLabel(QString(), as::kNoteSize, style::kWeightRegular, as::kFieldErrorColor);
    amountError_->setObjectName(QStringLiteral("AmountError"));
    // Starts hidden. Rebuild shows it only while the model carries a non-empty amount error.
    amountError_->hide();
    fieldColumn->addWidget(amountError_);
    body->addWidget(fields);

    // Completions match anywhere in the text, ignoring case: typing "mart" offers an entry
    // containing "Mart" in any position. Rebuild fills the list from the model.
    completions_ = new QStringListModel(this);
    completer_ = new QCompleter(completions_, this);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setFilterMode(Qt::MatchContains);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    shop_->setCompleter(completer_);

    auto* results = new QWidget;
    // results_ stays for the page's life. Each rebuild adds one fresh body widget to it, so only
    // the fields and this layout survive a state change.
    results_ = new QVBoxLayout(results);
    results_->setContentsMargins(0, 0, 0, 0);
    results_->setSpacing(as::kPanelGap);
    body->addWidget(results, 1);
    body->addStretch();
    scrollArea()->setWidget(UIUtils::getMaxWidthBox(content));

    // Both fields send the unparsed texts on every change. Checking the amount is left to the
    // bloc, which returns any problem as the model's amountError.
    connect(shop_, &QLineEdit::textChanged, this, &WhichCardPage::sendQuery);
    connect(amount_, &QLineEdit::textChanged, this, &WhichCardPage::sendQuery);
    // A chosen completion also sends the query directly, so a pick that leaves the text unchanged,
    // and so fires no textChanged, still produces a query.
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString&) { sendQuery(); });

    // shown_ is set before the subscription so that the rebuild below has a state to draw before
    // the bloc emits anything.
    shown_ = bloc_.state();
    connect(&bloc_, &BlocBase::stateChanged, this, [this] { showState(*bloc_.state()); });
    bloc_.add<WhichCardEventStarted>();
    // Draws the current state at once. The result of the Started event arrives later through
    // stateChanged.
    rebuild();
}

void WhichCardPage::showEvent(QShowEvent* event) {
    ScrollPage::showEvent(event);
    // Each time the page is shown, the cursor is placed in the shop field.
    shop_->setFocus(Qt::OtherFocusReason);
}

void WhichCardPage::applyPreferences() {
    rebuild();
}

void WhichCardPage::sendQuery() {
    bloc_.add<WhichCardEventQueryChanged>(shop_->text(), amount_->text());
}

void WhichCardPage::showState(const WhichCardState& state) {
    // The state is copied so that later rebuilds, after a preference change for instance, still
    // draw it after the bloc has moved to another state object.
    shown_ = std::make_shared<const WhichCardState>(state);
    rebuild();
}

QWidget* WhichCardPage::buildChoices(const WhichCardAnswer& answer) {
    auto* panel = new Panel;
    panel->setObjectName(QStringLiteral("WhichCardChoices"));
    auto* column = panelColumn(panel);
    // The heading reads "shop · amount", then " (평소 금액)" when the amount was taken as the usual
    // one, then " · kind" when the answer has a kind.
    QString title = QStringLiteral("%1 · %2").arg(answer.shop, wonText(answer.amount));
    if (answer.usualAmount) title += QStringLiteral(" (평소 금액)");
    if (!answer.kind.isEmpty()) title += QStringLiteral(" · ") + answer.kind;
    auto* heading =
        wrappedLabel(title, as::kSectionTitleSize, style::kWeightBold, as::kSectionTitleColor);
    heading->setObjectName(QStringLiteral("ChoicesTitle"));
    column->addWidget(heading);
    const QColor primary = services_.preferences.getThemeData().primary;
    // An empty option list shows this note instead of rows, and the loop below adds nothing.
    if (answer.options.empty()) {
        column->addWidget(wrappedLabel(QStringLiteral("순위를 매길 카드가 없어요."),
                                       as::kChoiceReasonSize, style::kWeightRegular,
                                       as::kChoiceReasonColor));
    }
    // Ranks count from 1 in the order of answer.options, so that order is the ranking the user
    // sees.
    int rank = 0;
    for (const WhichCardOption& option : answer.options) {
        auto* item = new QWidget;
        item->setObjectName(QStringLiteral("WhichCardChoice"));
        auto* lines = new QVBoxLayout(item);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(as::kRowLineGap);
        auto* top = new QHBoxLayout;
        auto* name = wrappedLabel(QStringLiteral("%1. %2").arg(++rank).arg(option.cardName),
                                  as::kChoiceNameSize, style::kWeightBold, as::kChoiceNameColor);
        name->setObjectName(QStringLiteral("ChoiceName"));
        // Only a positive value uses the theme's primary colour. Zero or less uses the "nothing"
        // colour, matching valueText's "0원".
        auto* value = wrappedLabel(valueText(option), as::kChoiceValueSize, style::kWeightBold,
                                   option.value() > 0 ? primary.rgba() : as::kChoiceNothingColor);
        value->setWordWrap(false);  // the figure stays on one line beside the name
        value->setObjectName(QStringLiteral("ChoiceValue"));
        top->addWidget(name, 1);
        top->addWidget(value);
        lines->addLayout(top);
        auto* reason = wrappedLabel(option.line, as::kChoiceReasonSize, style::kWeightRegular,
                                    as::kChoiceReasonColor);
        reason->setObjectName(QStringLiteral("ChoiceReason"));
        lines->addWidget(reason);
        // A screen reader announces the row as one name made of card, figure and reason.
        item->setAccessibleName(
            QStringLiteral("%1, %2, %3").arg(option.cardName, valueText(option), option.line));
        column->addWidget(item);
    }
    return panel;
}

QWidget* WhichCardPage::buildPlan(const WhichCardPageModel& model) {
    auto* panel = new Panel;
    panel->setObjectName(QStringLiteral("WhichCardPlan"));
    auto* column = panelColumn(panel);
    column->addWidget(wrappedLabel(QStringLiteral("이번 달 계획"), as::kSectionTitleSize,
                                   style::kWeightBold, as::kSectionTitleColor));
    if (model.plan.empty()) {
        column->addWidget(wrappedLabel(QStringLiteral("옮겨서 이득인 지출이 없어요."),
                                       as::kChoiceReasonSize, style::kWeightRegular,
                                       as::kChoiceReasonColor));
    }
    for (const SpendingMove& move : model.plan) {
        auto* line = wrappedLabel(move.line, as::kChoiceNameSize, style::kWeightMedium,
                                  as::kChoiceNameColor);
        line->setObjectName(QStringLiteral("PlanMove"));
        column->addWidget(line);
        // With a loss, a move from card A to card B reads "A 혜택 -<loss>, B 혜택 +<gain>". With no
        // loss, the first part becomes "A 혜택은 그대로".
        const QString given =
            move.loss > 0 ? QStringLiteral("%1 혜택 -%2").arg(move.fromCardName, wonText(move.loss))
                          : QStringLiteral("%1 혜택은 그대로").arg(move.fromCardName);
        column->addWidget(wrappedLabel(
            QStringLiteral("%1, %2 혜택 +%3").arg(given, move.toCardName, wonText(move.gain)),
            as::kChoiceReasonSize, style::kWeightRegular, as::kChoiceReasonColor));
    }
    return panel;
}

QWidget* WhichCardPage::buildFrequent(const WhichCardPageModel& model) {
    auto* panel = new Panel;
    panel->setObjectName(QStringLiteral("WhichCardFrequent"));
    auto* column = panelColumn(panel);
    column->addWidget(wrappedLabel(QStringLiteral("자주 가는 곳의 카드"), as::kSectionTitleSize,
                                   style::kWeightBold, as::kSectionTitleColor));
    for (const FrequentShop& shop : model.frequentShops) {
        // A tap puts the shop's name in the shop field and clears the amount. Those edits send the
        // query through the textChanged connections, so nothing is sent here.
        auto* item = new TapArea([this, name = shop.shop] {
            shop_->setText(name);
            amount_->clear();
        });
        item->setObjectName(QStringLiteral("FrequentShop"));
        auto* lines = new QVBoxLayout(item);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(as::kRowLineGap);
        lines->addWidget(wrappedLabel(QStringLiteral("%1 · %2회 · 보통 %3")
                                          .arg(shop.shop)
                                          .arg(shop.approvalCount)
                                          .arg(wonText(shop.usualAmount)),
                                      as::kChoiceNameSize, style::kWeightMedium,
                                      as::kChoiceNameColor));
        lines->addWidget(
            wrappedLabel(QStringLiteral("%1 %2 — %3")
                             .arg(shop.best.cardName, valueText(shop.best), shop.best.line),
                         as::kChoiceReasonSize, style::kWeightRegular, as::kChoiceReasonColor));
        // Only the shop name is given as this tap area's accessible name.
        item->setAccessibleName(shop.shop);
        column->addWidget(item);
    }
    return panel;
}

void WhichCardPage::rebuild() {
    const WhichCardState& state = *shown_;
    const WhichCardPageModel& model = state.pageModel();
    // The accessors return null until this rebuild makes new panels. For example, choices stays
    // null when the model has no answer.
    choices_ = nullptr;
    plan_ = nullptr;
    frequent_ = nullptr;
    // Deleting the previous body removes it from results_ and takes every old panel with it. On
    // the first call the pointer is null and nothing is deleted.
    delete resultsBody_.data();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(as::kPanelGap);
    resultsBody_ = body;

    // The list is replaced only when it differs, so the completer's model is not reset by states
    // whose completions are unchanged.
    if (completions_->stringList() != model.completions)
        completions_->setStringList(model.completions);
    amountError_->setText(model.amountError);
    // The amount error is updated in every state, error and loading included.
    amountError_->setVisible(!model.amountError.isEmpty());

    // An error state wins over everything else. Its retry sends Started to the bloc again.
    if (state.kind() == Kind::Error) {
        view_ = View::Error;
        WhichCardBloc* bloc = &bloc_;
        column->addWidget(UIUtils::buildGlobalErrorWidget(
            services_.preferences, [bloc] { bloc->add<WhichCardEventStarted>(); },
            model.errorMessage));
    } else if (!model.advisor) {
        // A model without an advisor is drawn as still loading.
        view_ = View::Loading;
        column->addWidget(UIUtils::buildLoadingIndicatorWidget());
    } else {
        view_ = View::Loaded;
        // Cards that could not be read are named above the results.
        if (!model.unreadCards.isEmpty()) {
            column->addWidget(wrappedLabel(QStringLiteral("불러오지 못한 카드: ") +
                                               model.unreadCards.join(QStringLiteral(", ")),
                                           as::kNoteSize, style::kWeightRegular, as::kNoteColor));
        }
        if (model.answer) {
            choices_ = buildChoices(*model.answer);
            column->addWidget(choices_);
        }
        // The plan and frequent-shop panels appear in every loaded state, even with no shop typed.
        // The choices panel appears only when the model has an answer.
        plan_ = buildPlan(model);
        column->addWidget(plan_);
        frequent_ = buildFrequent(model);
        column->addWidget(frequent_);
    }
    // Panels keep their own height on a tall page.
    column->addStretch(1);
    // The new body goes into the same slot of results_ that the deleted one held.
    results_->addWidget(body);
}

}  // namespace quendra
