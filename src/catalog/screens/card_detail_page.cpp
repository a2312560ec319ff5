/*
 * Builds the card-detail screen from CardDetailBloc's state. rebuild runs at construction, on
 * every stateChanged, on addCardAction, and when a resize changes how the name breaks. Each run
 * throws away the old body and builds either the global error widget or two panels: the card panel
 * (image, name, summary, four label rows, the apply button and any card actions) and the benefits
 * panel (one item per benefit). Whether the state belongs to cardId_ decides what is drawn, and
 * shown_ holds the card that was drawn. The apply button opens that card's page through
 * launchCardPage, whose failures surface only as a failed future and debug output.
 */
#include "card_detail_page.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QtMath>

#include "app_utils.h"
#include "card_detail_bloc.h"
#include "catalog_screens_log.h"
#include "catalog_style.h"
#include "panel.h"
#include "pixmap_label.h"
#include "route_manager.h"
#include "scroll_page.h"
#include "shared_widgets.h"
#include "style.h"
#include "title_bar.h"
#include "uiutils.h"
#include "web_address.h"
#include "wrapped_label.h"

namespace quendra {
namespace cs = catalog_style;

namespace {

const QString kTitle = QStringLiteral("카드 상세");
const QString kApply = QStringLiteral("카드 신청");
const QString kHomePage = QStringLiteral("카드 홈페이지");
const QString kBenefitsTitle = QStringLiteral("주요 혜택");
const QString kCouldNotLaunch = QStringLiteral("Could not launch ");

// A horizontal line; its fixed height rounds the thickness up, so a fractional thickness is not
// clipped.
class Rule : public QWidget {
public:
    Rule() { setFixedHeight(qCeil(cs::kBenefitsRuleThickness)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), cs::kBenefitsRuleThickness),
                         QColor::fromRgba(cs::kBenefitsRuleColor));
    }
};

// The action button: primary colour, its light variant while pressed.
class ActionButton : public TapArea {
public:
    ActionButton(const AppUtils& preferences, const QString& text, std::function<void()> onPressed)
        : TapArea(std::move(onPressed)), preferences_(preferences) {
        setObjectName(QStringLiteral("CardPageButton"));
        setCornerRadius(style::kBigButtonCornerRadius);
        setFocusRingColour(Qt::white);
        setFixedHeight(cs::kDetailButtonHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(cs::kDetailButtonIconGap);
        row->addStretch();
        label_ = makeLabel(text, cs::kDetailButtonTextSize, style::kWeightBold,
                           cs::kDetailButtonTextColor, this);
        label_->setObjectName(QStringLiteral("CardPageButtonText"));
        // Mouse events pass through the label and the icon, so a press anywhere on the button
        // reaches the TapArea.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label_);
        auto* icon = PixmapLabel::icon(QStringLiteral("arrow_forward_ios"), Qt::white,
                                       cs::kDetailButtonIconSize, this);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        row->addStretch();
    }
    QString text() const { return label_->text(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The theme is read on each paint, so a changed primary colour shows at the next repaint
        // without a rebuild.
        const ThemeData theme = preferences_.getThemeData();
        // Insetting by half the hairline keeps the whole stroke inside the widget; a stroke drawn
        // on the edge would be half clipped.
        const double inset = style::kHairlineWidth / 2.0;
        painter.setPen(QPen(QColor::fromRgba(style::kHairlineColor), style::kHairlineWidth));
        painter.setBrush(isDown() ? theme.primaryLight : theme.primary);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                                style::kBigButtonCornerRadius, style::kBigButtonCornerRadius);
    }

private:
    const AppUtils& preferences_;
    QLabel* label_;
};

// An outlined button for what other features offer on a card.
class CardActionButton : public TapArea {
public:
    CardActionButton(const QString& text, std::function<void()> onPressed)
        : TapArea(std::move(onPressed)) {
        setObjectName(QStringLiteral("CardActionButton"));
        setCornerRadius(style::kBigButtonCornerRadius);
        setFixedHeight(cs::kDetailButtonHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = makeLabel(text, cs::kDetailCardActionTextSize, style::kWeightBold,
                                cs::kDetailCardActionTextColor, this);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = style::kHairlineWidth / 2.0;
        painter.setPen(QPen(QColor::fromRgba(style::kHairlineColor), style::kHairlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                                style::kBigButtonCornerRadius, style::kBigButtonCornerRadius);
        // Ends this painter so it is no longer active when TapArea::paintEvent paints over the
        // outline.
        painter.end();
        TapArea::paintEvent(event);
    }
};

}  // namespace

// The "(" is handled first, and its inserted newline shifts the "[" index found next. For example,
// "A (B) [C]" wider than maxWidth becomes "A \n(B) \n[C]". Only the first bracket of each kind
// gets a break, and a long name with neither bracket comes back unchanged.
QString breakLongCardName(const QString& name, double maxWidth) {
    if (UIUtils::getLineNumber(name, maxWidth) <= 1) return name;
    QString broken = name;
    const qsizetype paren = broken.indexOf(QLatin1Char('('));
    if (paren >= 0) broken.insert(paren, QLatin1Char('\n'));
    const qsizetype bracket = broken.indexOf(QLatin1Char('['));
    if (bracket >= 0) broken.insert(bracket, QLatin1Char('\n'));
    return broken;
}

QFuture<void> launchCardPage(const QString& address) {
    // StrictMode rejects a malformed address, and isWebAddress screens it before the platform is
    // asked to open it; both kinds of failure give the same message.
    const QUrl url(address, QUrl::StrictMode);
    if (!engine::isWebAddress(url) || !QDesktopServices::openUrl(url)) {
        const QString message = kCouldNotLaunch + address;
        qCDebug(lcCatalogScreens).noquote() << message;
        // A failed future rather than a throw, so the caller decides whether to handle the failure
        // through onFailed.
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(std::runtime_error(message.toStdString())));
    }
    return QtFuture::makeReadyFuture();
}

CardDetailPage::CardDetailPage(CardDetailBloc& bloc, const ScreenServices& services, QString cardId,
                               QWidget* parent)
    : ScrollPage(services.preferences, kTitle, parent),
      bloc_(bloc),
      services_(services),
      cardId_(std::move(cardId)),
      shown_(CardModel::getEmptyCard()) {
    setObjectName(QStringLiteral("CardDetailPage"));
    // The bar is hidden, but its value is still read and restored across rebuilds.
    scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(&bloc_, &BlocBase::stateChanged, this, &CardDetailPage::rebuild);
    // Builds at once, so the page has a body before the bloc's next state change.
    rebuild();
}

void CardDetailPage::addCardAction(CardAction action) {
    cardActions_ << std::move(action);
    rebuild();
}

void CardDetailPage::rebuild() {
    const auto& state = bloc_.state();
    const auto* loaded = dynamic_cast<const CardDetailStateDataLoaded*>(state.get());
    // The controller's state may still be another card's: the one shown before
    // this page, or the card of a page opened above it.
    const bool own =
        bloc_.selectedCardId() == cardId_ || (loaded && loaded->card.qdCardId == cardId_);
    // Once this page has shown its own card's state, a later state for another card is ignored and
    // the current body is kept. Before that, another card's state gives the loading look.
    if (!own && shownOwnState_) return;
    shownOwnState_ = own;
    // Keeps the scroll position, so a rebuild for the same card, such as after a resize, does not
    // jump back to the top.
    const int keep = scrollArea()->verticalScrollBar()->value();
    showingError_ = own && dynamic_cast<const CardDetailStateError*>(state.get()) != nullptr;
    QWidget* content = nullptr;
    if (showingError_) {
        shown_ = CardModel::getEmptyCard();
        // The retry copies the id and holds a raw bloc pointer, not this; it only re-selects this
        // card in the bloc.
        const QString id = cardId_;
        CardDetailBloc* bloc = &bloc_;
        content = UIUtils::buildGlobalErrorWidget(
            services_.preferences, [bloc, id] { bloc->add<CardDetailEventCardSelected>(id); });
        // The error widget is at least as tall as the viewport (and never 0), so it fills the
        // visible page.
        content->setMinimumHeight(qMax(1, scrollArea()->viewport()->height()));
    } else {
        // Anything but its own loaded card shows the loading look.
        shown_ = own && loaded ? loaded->card : CardModel::getEmptyCard();
        auto* panels = new QWidget;
        auto* stack = new QVBoxLayout(panels);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(cs::kDetailPanelGap);
        stack->addWidget(buildCardPanel(shown_));
        stack->addWidget(buildBenefitsPanel(shown_));
        stack->addStretch();
        content = UIUtils::getMaxWidthBox(panels);
    }
    content->setObjectName(QStringLiteral("CardDetailBody"));
    // takeWidget hands back the old body without deleting it, so it is deleted here; body_ is a
    // QPointer and is set to the new body.
    delete scrollArea()->takeWidget();
    scrollArea()->setWidget(content);
    body_ = content;
    scrollArea()->verticalScrollBar()->setValue(keep);
}

QWidget* CardDetailPage::buildCardPanel(const CardModel& card) {
    auto* panel = new Panel;
    panel->setObjectName(QStringLiteral("CardPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(cs::kDetailPanelInnerSide, 0, cs::kDetailPanelInnerSide, 0);
    column->setSpacing(0);
    column->addSpacing(cs::kDetailTopGap);
    CardImageWidget* image =
        UIUtils::buildCardImage(services_, card, CardImageOptions{.forceLandscape = true});
    image->setFrameHeight(cs::kDetailImageHeight);
    column->addWidget(image, 0, Qt::AlignHCenter);
    column->addSpacing(cs::kDetailGapAfterImage);

    // The width left for the name is the window width less kDetailNameWidthInset; nameBroken_
    // records whether breaks were added, so resizeEvent can tell when that changes.
    const double nameWidth = window()->width() - cs::kDetailNameWidthInset;
    const QString name = breakLongCardName(card.qdCardName, nameWidth);
    nameBroken_ = name != card.qdCardName;
    auto* nameLabel =
        makeWrappedLabel(name, cs::kDetailNameSize, style::kWeightBold, cs::kDetailNameColor);
    nameLabel->setObjectName(QStringLiteral("CardName"));
    nameLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(nameLabel);
    column->addSpacing(cs::kDetailGapAfterName);
    auto* summary =
        makeWrappedLabel(card.getSummary(), cs::kDetailSummarySize, style::kWeightSemiBold,
                         services_.preferences.getThemeData().primary.rgba());
    summary->setObjectName(QStringLiteral("CardSummary"));
    summary->setAlignment(Qt::AlignHCenter);
    column->addWidget(summary);
    column->addSpacing(cs::kDetailGapAfterSummary);

    column->addWidget(UIUtils::buildLabelAndDescriptionWidget(
        QStringLiteral("연회비"), card.getFormattedDomesticMembershipFee(), true));
    column->addWidget(UIUtils::buildLabelAndDescriptionWidget(
        QStringLiteral("브랜드"), card.getGlobalMembershipBrand().join(QStringLiteral(", ")),
        true));
    column->addWidget(UIUtils::buildLabelAndDescriptionWidget(
        QStringLiteral("필요 실적(월단위)"), card.getFormattedMinimumCostToGetBenefit(), true));
    column->addWidget(UIUtils::buildLabelAndDescriptionWidget(QStringLiteral("가족카드"),
                                                              card.getIssueState(), true));
    column->addSpacing(cs::kDetailGapAfterRows);
    // canIssue only picks the label; either way, a press opens the shown card's page address.
    column->addWidget(new ActionButton(services_.preferences, card.canIssue() ? kApply : kHomePage,
                                       [this] { onApplyPressed(); }));
    // An id-less card, such as the placeholder shown while loading, gets no card actions.
    if (!card.qdCardId.isEmpty()) {
        for (const CardAction& action : cardActions_) {
            column->addSpacing(cs::kDetailCardActionGap);
            column->addWidget(
                new CardActionButton(action.label, [run = action.run, card] { run(card); }));
        }
    }
    column->addSpacing(cs::kDetailBottomGap);
    return panel;
}

QWidget* CardDetailPage::buildBenefitsPanel(const CardModel& card) {
    auto* panel = new Panel;
    panel->setObjectName(QStringLiteral("BenefitsPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(cs::kDetailPanelInnerSide, 0, cs::kDetailPanelInnerSide, 0);
    column->setSpacing(0);
    column->addSpacing(cs::kBenefitsTopGap);
    auto* title =
        makeLabel(kBenefitsTitle, cs::kBenefitsTitleSize, style::kWeightBold, cs::kDetailNameColor);
    title->setFixedHeight(cs::kBenefitsTitleHeight);
    column->addWidget(title);
    column->addSpacing(cs::kBenefitsGapAfterTitle);
    column->addWidget(new Rule);
    column->addSpacing(cs::kBenefitsGapAfterRule);
    // With no benefits, the panel holds only the title and the rule.
    for (const BenefitModel& benefit : card.benefits) {
        auto* item = new Panel;
        item->setCornerRadius(cs::kBenefitCornerRadius);
        item->setBorderVisible(false);
        item->setObjectName(QStringLiteral("BenefitItem"));
        auto* texts = new QVBoxLayout(item);
        texts->setContentsMargins(0, 0, cs::kBenefitRightPadding, 0);
        texts->setSpacing(0);
        auto* category = makeWrappedLabel(benefit.getCategory(), cs::kBenefitCategorySize,
                                          style::kWeightBold, cs::kBenefitCategoryColor);
        texts->addWidget(category);
        texts->addSpacing(cs::kBenefitInnerGap);
        auto* summary = makeWrappedLabel(benefit.getSummary(), cs::kBenefitSummarySize,
                                         style::kWeightBold, cs::kBenefitSummaryColor);
        texts->addWidget(summary);
        texts->addSpacing(cs::kBenefitInnerGap);
        auto* description =
            makeWrappedLabel(benefit.getShortDescription(), cs::kBenefitDescriptionSize,
                             style::kWeightRegular, cs::kBenefitDescriptionColor);
        texts->addWidget(description);
        column->addWidget(item);
        column->addSpacing(cs::kBenefitGap);
    }
    return panel;
}

void CardDetailPage::onApplyPressed() {
    qCDebug(lcCatalogScreens).noquote() << "카드신청";
    // A failure reaches the debug output only; the screen stays as it is.
    launchCardPage(shown_.cardPageUrl()).onFailed([](const std::exception&) {});
}

void CardDetailPage::resizeEvent(QResizeEvent* event) {
    ScrollPage::resizeEvent(event);
    // The name's line breaks depend on the screen width.
    if (!showingError_ && !shown_.qdCardName.isEmpty()) {
        const bool broken =
            breakLongCardName(shown_.qdCardName, window()->width() - cs::kDetailNameWidthInset) !=
            shown_.qdCardName;
        if (broken != nameBroken_) rebuild();
    }
}

}  // namespace quendra
