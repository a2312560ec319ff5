/*
 * Builds the timeline boxes of the card screens from view models. A box is a Panel holding a
 * header, a divider, the main timeline and, when a footer is given, a second divider and the
 * footer. The header has an elided title, an optional more button and a highlighted line. The
 * footer has a pill and right-aligned texts. The main timeline is one TimelineTile per node, with
 * its marker and connector chosen by timeline_rules. A tile may carry a nested column of
 * SubTimelineItems above its title line. Back-end texts go through plainLabel.
 */
#include "timeline_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

#include "highlight_text.h"
#include "my_card_detail_style.h"
#include "panel.h"
#include "shared_widgets.h"
#include "style.h"
#include "uiutils.h"

namespace quendra {
namespace ms = mycard_style;
using timeline_rules::Connector;
using timeline_rules::MarkerKind;

namespace {

QColor rgba(QRgb value) {
    return QColor::fromRgba(value);
}

// Text from the back-end: never read as markup.
QLabel* plainLabel(const QString& text, int size, int weight, QRgb color) {
    QLabel* label = makeLabel(text, size, weight, color);
    label->setTextFormat(Qt::PlainText);
    return label;
}

class Divider : public QWidget {
public:
    Divider() {
        setObjectName(QStringLiteral("TimelineDivider"));
        // qCeil rounds a fractional thickness up, so the painted line is not cut off by the
        // widget's height.
        setFixedHeight(qCeil(ms::kBoxDividerThickness));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Only the top kBoxDividerThickness rows are filled; the rest of the rounded-up height is
        // left unpainted.
        QPainter(this).fillRect(QRectF(0, 0, width(), ms::kBoxDividerThickness),
                                rgba(ms::kBoxDividerColor));
    }
};

// The footer's pill: point colour, white label; pressing it does nothing.
class Pill : public QWidget {
public:
    Pill(const QString& text, const QColor& point) : point_(point) {
        setObjectName(QStringLiteral("FooterPill"));
        auto* row = new QHBoxLayout(this);
        // Padding is horizontal only; the fixed height and the centred label place the text
        // vertically.
        row->setContentsMargins(ms::kFooterPillPaddingSide, 0, ms::kFooterPillPaddingSide, 0);
        label_ =
            plainLabel(text, ms::kFooterPillTextSize, style::kWeightBold, ms::kFooterPillTextColor);
        label_->setObjectName(QStringLiteral("FooterPillText"));
        row->addWidget(label_);
        setFixedHeight(ms::kFooterPillHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(point_);
        // A radius of half the height gives round ends at any width.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    QColor point_;
    QLabel* label_;
};

QPen connectorPen(Connector connector, double thickness, const QColor& point) {
    // Only DashedGrey is grey. Every connector other than SolidPoint is dashed, so any other
    // dashed kind keeps the point colour.
    QPen pen(connector == Connector::DashedGrey ? rgba(ms::kGreyColor) : point, thickness);
    // Flat caps stop the line exactly at its end points instead of running past them.
    pen.setCapStyle(Qt::FlatCap);
    // QPen reads dash patterns in units of the pen width, so the dashes scale with the thickness.
    if (connector != Connector::SolidPoint) pen.setDashPattern({ms::kDashLength, ms::kDashGap});
    return pen;
}

// A title followed by a smaller description on one line.
QWidget* titleLine(const QString& title, int titleSize, QRgb titleColor, const QString& description,
                   int descriptionSize, QRgb descriptionColor, int minimumHeight) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ms::kNodeTitleDescriptionGap);
    QLabel* titleLabel = plainLabel(title, titleSize, style::kWeightBold, titleColor);
    titleLabel->setObjectName(QStringLiteral("NodeTitle"));
    row->addWidget(titleLabel, 0, Qt::AlignVCenter);
    QLabel* descriptionLabel =
        plainLabel(description, descriptionSize, style::kWeightRegular, descriptionColor);
    descriptionLabel->setObjectName(QStringLiteral("NodeDescription"));
    row->addWidget(descriptionLabel, 0, Qt::AlignVCenter);
    // The stretch keeps the title and description packed to the left.
    row->addStretch();
    // Keeps the row at least this tall even when the texts are short or empty; sub items pass 0.
    line->setMinimumHeight(minimumHeight);
    return line;
}

}  // namespace

// --- ElidedLabel ---------------------------------------------------------------

ElidedLabel::ElidedLabel(QString text, const QFont& font, QColor color, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(std::move(color)) {
    setFont(font);
    // An Ignored width lets layouts give the label any width, and paintEvent elides to it; the
    // height is one text line.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(fontMetrics().height());
    // Screen readers get the full text, not the elided one.
    setAccessibleName(text_);
}

QString ElidedLabel::shownText() const {
    // Recomputed from the current width at every paint, so a resize re-elides the text.
    return fontMetrics().elidedText(text_, Qt::ElideRight, width());
}

QSize ElidedLabel::sizeHint() const {
    // The hint asks for the full text, so the text is elided only when the layout gives less.
    return {fontMetrics().horizontalAdvance(text_), fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

// --- TimelineTile --------------------------------------------------------------

TimelineTile::TimelineTile(const TimelineNodes& nodes, std::size_t index, const QColor& point,
                           QWidget* parent)
    : QWidget(parent),
      marker_(timeline_rules::markerFor(nodes, index)),
      connector_(timeline_rules::connectorFor(nodes[index])),
      last_(index + 1 == nodes.size()),
      point_(point) {
    setObjectName(QStringLiteral("TimelineTile"));
    const TimelineNodeViewModel& node = nodes[index];
    auto* column = new QVBoxLayout(this);
    // The left margin leaves the marker column (marker plus gap) for paintEvent to draw in. Only
    // the last tile has no gap below, as nothing follows it.
    column->setContentsMargins(ms::kMarkerSize + ms::kMarkerContentGap, 0, 0,
                               last_ ? 0 : ms::kTileBottomGap);
    column->setSpacing(0);
    // The nested timeline, when the node has one, comes above the node's title line.
    if (QWidget* sub = buildSubTimelineWidget(node, point_)) column->addWidget(sub);
    // A node without texts (the approvals under a detail) is its nested timeline alone.
    if (!node.title.isEmpty() || !node.description.isEmpty()) {
        column->addWidget(
            titleLine(node.title, ms::kNodeTitleSize,
                      node.isAchieved ? ms::kNodeTitleAchievedColor : ms::kNodeTitlePendingColor,
                      node.description, ms::kNodeDescriptionSize, ms::kNodeDescriptionColor,
                      ms::kNodeLineHeight));
    }
    // The pulsing ring is its own child at the marker box, so only it repaints while pulsing;
    // paintEvent skips this kind.
    if (marker_.kind == MarkerKind::PulsingRing) {
        auto* pulse = new PulsingMarker(point_, this);
        pulse->move(0, 0);
    }
}

void TimelineTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor& point = point_;
    const double centre = ms::kMarkerSize / 2.0;
    // The connector starts under the marker, or at the top of the tile when there is no marker.
    const double markerBottom = marker_.kind == MarkerKind::None ? 0 : ms::kMarkerSize;
    // The connector runs to the tile's bottom, through the bottom gap, where the next tile's
    // marker begins.
    if (!last_) {
        painter.setPen(connectorPen(connector_, ms::kConnectorThickness, point));
        painter.drawLine(QPointF(centre, markerBottom), QPointF(centre, height()));
    }
    const QRectF box(0, 0, ms::kMarkerSize, ms::kMarkerSize);
    switch (marker_.kind) {
        case MarkerKind::None:
        case MarkerKind::PulsingRing:  // its own widget paints it
            break;
        case MarkerKind::Ring:
            drawRing(painter, box, marker_.ringWidth,
                     marker_.pointColour ? point : rgba(ms::kGreyColor));
            break;
        case MarkerKind::CheckDot: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(point);
            painter.drawEllipse(box);
            QPainterPath check;
            const double s = ms::kMarkerSize;
            // Coordinates are fractions of the marker size, so the check mark scales with the
            // marker.
            check.moveTo(0.28 * s, 0.52 * s);
            check.lineTo(0.44 * s, 0.67 * s);
            check.lineTo(0.72 * s, 0.36 * s);
            painter.setPen(QPen(rgba(ms::kCheckColor), ms::kCheckStrokeWidth, Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(check);
            break;
        }
    }
}

// --- SubTimelineItem -----------------------------------------------------------

SubTimelineItem::SubTimelineItem(const std::vector<TimelineNodeViewModel>& children,
                                 std::size_t index, const QColor& point, QWidget* parent)
    : QWidget(parent), edge_(TimelineHelper::isEdgeIndex(children, index)), point_(point) {
    setObjectName(QStringLiteral("SubTimelineItem"));
    // Every item, edge or not, takes the height timeline_rules gives its index.
    setFixedHeight(timeline_rules::subTimelineExtent(children, index));
    // Edge items have no texts and paint only the connector.
    if (edge_) return;
    // Item i shows child i-1, so index 0 has to be an edge; otherwise this would read before the
    // first child.
    const TimelineNodeViewModel& child = children[index - 1];
    filled_ = timeline_rules::subMarkerFilled(child);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ms::kMarkerSize + ms::kSubMarkerContentGap, 0, 0, 0);
    column->setSpacing(0);
    // Stretches above and below centre the texts, in line with the marker paintEvent draws at half
    // the height.
    column->addStretch();
    column->addWidget(titleLine(child.title, ms::kSubTitleSize, ms::kSubTitleColor,
                                child.description, ms::kSubDescriptionSize,
                                ms::kSubDescriptionColor, 0));
    // The note line appears only for a non-empty note; the date line is always added.
    if (!child.noteText.isEmpty()) {
        QLabel* note =
            plainLabel(child.noteText, ms::kSubNoteSize, style::kWeightMedium, ms::kSubNoteColor);
        note->setObjectName(QStringLiteral("NodeNote"));
        column->addWidget(note);
    }
    QLabel* date =
        plainLabel(child.dateText, ms::kSubDateSize, style::kWeightRegular, ms::kSubDateColor);
    date->setObjectName(QStringLiteral("NodeDate"));
    column->addWidget(date);
    column->addStretch();
}

void SubTimelineItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor& point = point_;
    const double centre = ms::kMarkerSize / 2.0;
    painter.setPen(connectorPen(Connector::SolidPoint, ms::kSubConnectorThickness, point));
    // Each item draws the connector over its full height, so consecutive items form one unbroken
    // line.
    painter.drawLine(QPointF(centre, 0), QPointF(centre, height()));
    if (edge_) return;
    const double size = ms::kSubMarkerSize;
    // The sub marker is centred on the connector and on the item's vertical middle.
    const QRectF box(centre - size / 2, height() / 2.0 - size / 2, size, size);
    if (filled_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(point);
        painter.drawEllipse(box);
    } else {
        drawRing(painter, box, ms::kSubRingWidth, point);
    }
}

// --- builders ------------------------------------------------------------------

QWidget* buildTimelineHeader(const QString& title, const EmphasizedText& headerLine,
                             const QString& moreLabel, std::function<void()> onMore) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("TimelineHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ms::kHeaderLineGap);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(ms::kHeaderTitleMoreGap);
    auto* titleLabel = new ElidedLabel(title, textFont(ms::kHeaderTitleSize, style::kWeightBold),
                                       rgba(ms::kHeaderTitleColor));
    titleLabel->setObjectName(QStringLiteral("HeaderTitle"));
    // Stretch 1 gives the title the spare width to elide in, while the more button keeps its own
    // size.
    titleRow->addWidget(titleLabel, 1);
    // An empty more label means no more button; the detail box relies on this.
    if (!moreLabel.isEmpty()) {
        QWidget* more = UIUtils::buildRightCornerMoreButton(std::move(onMore), moreLabel);
        more->setObjectName(QStringLiteral("HeaderMore"));
        titleRow->addWidget(more, 0, Qt::AlignTop);
    }
    column->addLayout(titleRow);
    const TextStyle base{textFont(ms::kHeaderLineSize, style::kWeightRegular),
                         rgba(ms::kHeaderLineColor)};
    const TextStyle emphasis{textFont(ms::kHeaderLineSize, style::kWeightBold),
                             rgba(ms::kHeaderLineEmphasisColor)};
    // Keywords of headerLine are drawn bold in the emphasis colour, over at most
    // kHeaderLineMaxLines lines.
    auto* line = buildHighlightedMultipleKeywordTextWidget(headerLine.text, headerLine.keywords,
                                                           base, emphasis, ms::kHeaderLineMaxLines);
    line->setObjectName(QStringLiteral("HeaderLine"));
    column->addWidget(line);
    return header;
}

QWidget* buildTimelineFooter(const QString& buttonLabel, const QString& title,
                             const QString& subtitle, const QColor& point) {
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("TimelineFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ms::kFooterGap);
    row->addWidget(new Pill(buttonLabel, point), 0, Qt::AlignVCenter);
    // The stretch leaves the pill at the left and pushes the texts to the right edge.
    row->addStretch();
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ms::kFooterSubtitleGap);
    QLabel* titleLabel =
        plainLabel(title, ms::kFooterTitleSize, style::kWeightBold, ms::kFooterTitleColor);
    titleLabel->setObjectName(QStringLiteral("FooterTitle"));
    titleLabel->setAlignment(Qt::AlignRight);
    texts->addWidget(titleLabel);
    QLabel* subtitleLabel = plainLabel(subtitle, ms::kFooterSubtitleSize, style::kWeightRegular,
                                       ms::kFooterSubtitleColor);
    subtitleLabel->setObjectName(QStringLiteral("FooterSubtitle"));
    subtitleLabel->setAlignment(Qt::AlignRight);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts);
    return footer;
}

QWidget* buildMainTimelineWidget(const TimelineNodes& nodes, const QColor& point) {
    auto* timeline = new QWidget;
    timeline->setObjectName(QStringLiteral("MainTimeline"));
    auto* column = new QVBoxLayout(timeline);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        column->addWidget(new TimelineTile(nodes, i, point));
    return timeline;
}

QWidget* buildSubTimelineWidget(const TimelineNodeViewModel& node, const QColor& point) {
    const std::size_t count = timeline_rules::subTimelineItemCount(node);
    // With no sub items, nullptr is returned, and TimelineTile then adds no nested column.
    if (count == 0) return nullptr;
    auto* timeline = new QWidget;
    timeline->setObjectName(QStringLiteral("SubTimeline"));
    auto* column = new QVBoxLayout(timeline);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t i = 0; i < count; ++i)
        column->addWidget(new SubTimelineItem(node.children, i, point));
    return timeline;
}

namespace {

QWidget* box(QWidget* header, QWidget* timeline, QWidget* footer) {
    auto* panel = new Panel;
    panel->setObjectName(QStringLiteral("TimelineBox"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(ms::kBoxPaddingSide, ms::kBoxPaddingTop, ms::kBoxPaddingSide,
                               ms::kBoxPaddingBottom);
    column->setSpacing(ms::kBoxSectionGap);
    column->addWidget(header);
    column->addWidget(new Divider);
    column->addWidget(timeline);
    // The second divider appears only together with a footer.
    if (footer) {
        column->addWidget(new Divider);
        column->addWidget(footer);
    }
    return panel;
}

}  // namespace

QWidget* buildTimelineBox(const TimelineNodes& nodes, const TimelineBoxTexts& texts,
                          std::function<void()> onMore, const QColor& point) {
    return box(
        buildTimelineHeader(texts.headerTitle, texts.headerLine, texts.moreLabel,
                            std::move(onMore)),
        buildMainTimelineWidget(nodes, point),
        buildTimelineFooter(texts.footerButton, texts.footerTitle, texts.footerSubtitle, point));
}

QWidget* buildBenefitDetailTimelineBox(const TimelineNodes& nodes, const QString& title,
                                       const EmphasizedText& headerLine, const QColor& point) {
    // An empty more label and an empty handler give no more button; nullptr gives no footer.
    return box(buildTimelineHeader(title, headerLine, QString(), {}),
               buildMainTimelineWidget(nodes, point), nullptr);
}

QWidget* buildBenefitDetailTimelineBoxList(const MyCardBenefitModel& group, const QColor& point) {
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("DetailBoxList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const TimelineBoxData& data : TimelineHelper::buildBenefitDetailTimelineBoxList(group)) {
        // Each entry becomes a detail box whose header line emphasises the single keyword
        // headerEmphasized.
        column->addWidget(buildBenefitDetailTimelineBox(
            data.nodes, data.headerTitle, EmphasizedText{data.headerLine, {data.headerEmphasized}},
            point));
        // The gap follows every box, the last one included.
        column->addSpacing(ms::kDetailBoxListGap);
    }
    return list;
}

}  // namespace quendra
