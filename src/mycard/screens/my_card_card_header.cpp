/*
 * Draws the header card of the my-card detail screens as a white rounded box with a hairline
 * border. The content is a row holding the card picture, the name above the company, and a
 * more-button in its own column. The more-button calls openCatalogueDetail with a copy of the
 * catalogue card taken at construction.
 */
#include "my_card_card_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app_utils.h"
#include "my_card_detail_style.h"
#include "navigator.h"
#include "route_manager.h"
#include "shared_widgets.h"
#include "style.h"
#include "uiutils.h"

namespace quendra {
namespace ms = mycard_style;

MyCardCardHeader::MyCardCardHeader(const MyCardModel& card, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MyCardCardHeader"));
    auto* outer = new QVBoxLayout(this);
    // The bottom margin adds the content gap to the header's padding, so the inner row ends above
    // the rounded border's bottom.
    outer->setContentsMargins(ms::kCardHeaderPaddingSide, ms::kCardHeaderPaddingTop,
                              ms::kCardHeaderPaddingSide,
                              ms::kCardHeaderPaddingBottom + ms::kCardHeaderContentBottom);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    outer->addLayout(row);

    // Forced to portrait and then fixed to the header image height, whatever the picture's own
    // orientation.
    CardImageWidget* image =
        UIUtils::instance().buildCardImage(card.card, CardImageOptions{.forcePortrait = true});
    image->setFrameHeight(ms::kCardHeaderImageHeight);
    row->addWidget(image, 0, Qt::AlignVCenter);
    row->addSpacing(ms::kCardHeaderImageGap);

    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    QLabel* name = makeLabel(card.cardName, ms::kCardHeaderNameSize, style::kWeightBold,
                             ms::kCardHeaderNameColor);
    // Plain text, so a card name holding markup is shown as written.
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(QStringLiteral("CardHeaderName"));
    names->addWidget(name);
    QLabel* company = makeLabel(card.card.qdCardCompany, ms::kCardHeaderCompanySize,
                                style::kWeightMedium, ms::kCardHeaderCompanyColor);
    company->setTextFormat(Qt::PlainText);
    company->setObjectName(QStringLiteral("CardHeaderCompany"));
    names->addWidget(company);
    names->addStretch();
    // Stretch factor 1 gives the names all width left over by the picture and the more-button.
    row->addLayout(names, 1);

    auto* moreColumn = new QVBoxLayout;
    moreColumn->setContentsMargins(0, ms::kCardHeaderMoreTop, 0, 0);
    // A copy taken by value, so the button's callback does not depend on the model passed to the
    // constructor.
    const CardModel catalogueCard = card.card;
    QWidget* more = UIUtils::instance().buildRightCornerMoreButton(
        [catalogueCard] { openCatalogueDetail(catalogueCard); }, QStringLiteral("카드상세"));
    more->setObjectName(QStringLiteral("CardDetailLink"));
    moreColumn->addWidget(more);
    moreColumn->addStretch();
    row->addLayout(moreColumn);
}

// Pushes the card detail route named from the card's id and passes the card as the route argument.
// It returns false with no current navigator, and otherwise pushNamed's result.
bool MyCardCardHeader::openCatalogueDetail(const CardModel& card) {
    Navigator* navigator = Navigator::current();
    if (!navigator) return false;
    return navigator->pushNamed(RouteManager::shared().getCardDetailURLString(card.qdCardId), card);
}

void MyCardCardHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half the pen width keeps the whole hairline inside the widget, since a pen is
    // drawn centred on the path.
    const double inset = style::kHairlineWidth / 2.0;
    painter.setPen(QPen(QColor::fromRgba(ms::kCardHeaderBorderColor), style::kHairlineWidth));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                            ms::kCardHeaderRadius, ms::kCardHeaderRadius);
}

}  // namespace quendra
