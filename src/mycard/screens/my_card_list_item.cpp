/*
 * Builds the small summary of one card in the my-cards list, and the list item that shows it.
 * buildCardSummarySmall lays out the name, number, picture, a status line and advice, then appends
 * the amount rows from buildCardSummaryRows. showCardStatusLine later finds the praise and advice
 * labels by object name, so those names tie the two functions together. MyCardListItem remembers
 * the loaded, failed, year and month values it last drew. refresh replaces only the rows when
 * those values change, rebuild throws away the whole summary, and a tap pushes the card's detail
 * route.
 */
#include "my_card_list_item.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app_utils.h"
#include "card_status_line.h"
#include "my_card_style.h"
#include "navigator.h"
#include "panel.h"
#include "route_manager.h"
#include "style.h"
#include "uiutils.h"

namespace quendra {
namespace ms = mycard_style;

namespace {

const QString kAdvice = QStringLiteral("다음에도 이 카드로 쓰세요.");
const QString kSpentLabel = QStringLiteral("사용 금액");
const QString kBenefitLabel = QStringLiteral("받은 혜택");
const QString kAdmittedLabel = QStringLiteral("실적 인정");
// Computed here from the user's imported approvals: the issuer's figures may differ.
const QString kEstimated = QStringLiteral(" (추정)");
const QString kWon = QStringLiteral("원");
// A month without any benefit record.
const QString kNoBenefitRecord = QStringLiteral("받은 혜택이 없어요.");

// One line of plain text cut with an ellipsis when it does not fit.
class ElidedLabel : public QLabel {
public:
    // The Ignored horizontal policy lets layouts shrink the label below its text width. full_
    // keeps the original text, and the tooltip shows all of it.
    ElidedLabel(const QString& text, QWidget* parent = nullptr) : QLabel(parent), full_(text) {
        setTextFormat(Qt::PlainText);
        setMinimumWidth(0);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setToolTip(text);
        QLabel::setText(text);
    }
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Elides from full_ rather than from the shown text, so widening the label brings back
        // text cut off earlier. QLabel::setText is called directly so full_ is never overwritten.
        QLabel::setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    }

private:
    QString full_;
};

// The colour is set through the WindowText role of the label's palette.
ElidedLabel* elidedLabel(const QString& text, int pixelSize, int weight, QRgb color,
                         QWidget* parent) {
    auto* label = new ElidedLabel(text, parent);
    label->setFont(textFont(pixelSize, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(palette);
    return label;
}

}  // namespace

// Returns without change when either label is missing, for example on a widget not built by
// buildCardSummarySmall. The status is worked out from the card and the local date. The praise
// line is hidden when the status kind is None.
void showCardStatusLine(QWidget* summary, const MyCardModel& card) {
    auto* line = summary->findChild<QLabel*>(QStringLiteral("CardPraise"));
    auto* advice = summary->findChild<QLabel*>(QStringLiteral("CardAdvice"));
    if (!line || !advice) return;
    const CardStatusLine status = CardStatusLine::of(card, localToday());
    line->setText(status.text);
    line->setVisible(status.kind != CardStatusLine::Kind::None);
    // The advice goes with the praise only: the other lines say what to do.
    advice->setVisible(status.kind == CardStatusLine::Kind::Praise);
}

QWidget* buildCardSummarySmall(const ScreenServices& services, const MyCardModel& card,
                               std::function<void()> retryDetail) {
    auto* box = new Panel;
    box->setObjectName(QStringLiteral("CardSummarySmall"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(ms::kSummaryHorizontalPadding, ms::kSummaryVerticalPadding,
                               ms::kSummaryHorizontalPadding, ms::kSummaryVerticalPadding);
    column->setSpacing(0);

    // Name and number are cut with an ellipsis on one line instead of wrapping.
    auto* name = elidedLabel(card.cardName, ms::kSummaryNameFontSize, style::kWeightBold,
                             ms::kSummaryNameColor, box);
    name->setObjectName(QStringLiteral("CardName"));
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    column->addSpacing(ms::kSummaryNumberGap);
    auto* number = elidedLabel(card.cardNum, ms::kSummaryNumberFontSize, style::kWeightRegular,
                               ms::kSummaryNumberColor, box);
    number->setObjectName(QStringLiteral("CardNumber"));
    number->setAlignment(Qt::AlignCenter);
    column->addWidget(number);
    column->addSpacing(ms::kSummaryPictureTopGap);

    auto* pictureRow = new QHBoxLayout;
    pictureRow->setSpacing(0);
    pictureRow->addStretch();
    CardImageWidget* picture =
        UIUtils::buildCardImage(services, card.card, {.forcePortrait = true});
    picture->setFrameHeight(ms::kSummaryPictureHeight);
    pictureRow->addWidget(picture);
    pictureRow->addSpacing(ms::kSummaryPictureGap);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(ms::kSummaryLineGap);
    lines->addStretch();
    // The praise starts empty and is filled by showCardStatusLine below. Its colour is the theme's
    // primary colour, read only here, so a theme change needs rebuild.
    auto* praise = makeLabel(QString(), ms::kSummaryPraiseFontSize, style::kWeightMedium,
                             services.preferences.getThemeData().primary.rgba(), box);
    praise->setObjectName(QStringLiteral("CardPraise"));
    lines->addWidget(praise);
    auto* advice = makeLabel(kAdvice, ms::kSummaryAdviceFontSize, style::kWeightRegular,
                             ms::kSummaryAdviceColor, box);
    advice->setObjectName(QStringLiteral("CardAdvice"));
    lines->addWidget(advice);
    lines->addStretch();
    pictureRow->addLayout(lines);
    pictureRow->addStretch();
    column->addLayout(pictureRow);
    column->addSpacing(ms::kSummaryRowsTopGap);

    column->addWidget(buildCardSummaryRows(card, std::move(retryDetail)));
    // Runs after the rows are added so the status line matches the card as built.
    showCardStatusLine(box, card);
    // Values come from documents: never read as markup.
    for (QLabel* label : box->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    return box;
}

// Values stay empty strings until the detail is loaded. The benefit falls back to kNoBenefitRecord
// when there is no monthly benefit model. For the user's own card, kEstimated is appended to the
// benefit and admitted labels but not to the spent label.
QWidget* buildCardSummaryRows(const MyCardModel& card, std::function<void()> retryDetail) {
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("CardSummaryRows"));
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A row becomes a retry widget only when the detail failed and a retry was given. A failed
    // card with no retry falls through to the plain row with its loaded flag false.
    const auto row = [&](const QString& label, const QString& value) -> QWidget* {
        if (card.isDetailInfoFailed && retryDetail) {
            return UIUtils::buildLabelAndRetryWidget(label, retryDetail);
        }
        return UIUtils::buildLabelAndDescriptionWidget(label, value, card.isDetailInfoLoaded);
    };
    QString spent, benefit, admitted;
    if (card.isDetailInfoLoaded) {
        spent = card.getFormattedApprovalMoneyAmount() + kWon;
        const auto monthly = card.getMonthlyBenefitModel();
        benefit = monthly ? monthly->formattedTotalBenefit() : kNoBenefitRecord;
        admitted = card.getFormattedAdmittedPerformanceMoneyAmount() + kWon;
    }
    const QString estimated = card.isOwnCard() ? kEstimated : QString();
    column->addWidget(row(kSpentLabel, spent));
    column->addWidget(row(kBenefitLabel + estimated, benefit));
    column->addWidget(row(kAdmittedLabel + estimated, admitted));
    for (QLabel* label : rows->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    return rows;
}

// The tap lambda reads services_ and card_ when the tap happens, so it opens whatever card the
// item holds at that moment.
MyCardListItem::MyCardListItem(const ScreenServices& services, MyCardPtr card,
                               std::function<void()> retryDetail, QWidget* parent)
    : TapArea([this] { openDetail(services_.routes, card_); }, parent),
      services_(services),
      card_(std::move(card)),
      retryDetail_(std::move(retryDetail)) {
    setObjectName(QStringLiteral("MyCardListItem"));
    setCornerRadius(metrics::kPanelCornerRadius);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    refresh();
}

// Deleting the summary makes the QPointer null, so refresh takes the full-build path and reads
// theme colours again.
void MyCardListItem::rebuild() {
    delete summary_;
    refresh();
}

MyCardListItem::DrawnForm MyCardListItem::currentForm() const {
    return {card_->isDetailInfoLoaded, card_->isDetailInfoFailed, card_->year, card_->month};
}

// The first call always builds, because summary_ is null. Later calls compare the drawn form, so
// when loaded goes from false to true, or the month changes, only the rows are replaced; a call
// with nothing changed does nothing.
void MyCardListItem::refresh() {
    const DrawnForm form = currentForm();
    if (summary_ && form == drawn_) return;
    drawn_ = form;
    if (!summary_) {
        summary_ = buildCardSummarySmall(services_, *card_, retryDetail_);
        layout()->addWidget(summary_);
        summary_->show();
        return;
    }
    // Name, number and picture stay; the rows follow the card's detail.
    QWidget* rows = summary_->findChild<QWidget*>(QStringLiteral("CardSummaryRows"));
    QWidget* fresh = buildCardSummaryRows(*card_, retryDetail_);
    summary_->layout()->replaceWidget(rows, fresh);
    delete rows;
    showCardStatusLine(summary_, *card_);
    // A child added to a shown widget stays hidden until told otherwise.
    fresh->show();
}

// Does nothing when there is no current navigator or when card is null.
void MyCardListItem::openDetail(const RouteManager& routes, const MyCardPtr& card) {
    Navigator* navigator = Navigator::current();
    if (!navigator || !card) return;
    navigator->pushNamed(routes.getMyCardDetailURLString(card->cardId), card);
}

}  // namespace quendra
