/*
 * Lays out, scrolls and paints the catalogue list. Content runs down from the search-option
 * panel's expanded height through the result header and the rows to the footer; the geometry
 * helpers turn the card count and the scroll offset into these positions, and indexAt inverts
 * rowTop. The panel, the results widget for the non-list modes and the footer spinner are viewport
 * children that layoutChildren moves on each scroll, resize and change of results, footer or
 * options; the header, rows and top link are painted. Scrolling and new results start picture
 * fetches for rows in view.
 */
#include "catalog_list_view.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app_utils.h"
#include "card_image.h"
#include "card_type_badge.h"
#include "catalog_icons.h"
#include "catalog_style.h"
#include "icons.h"
#include "network_image_service.h"
#include "search_option_panel.h"
#include "shared_widgets.h"
#include "style.h"
#include "uiutils.h"

namespace quendra {
namespace cs = catalog_style;

namespace {

// Texts of the empty-results message, and the word placed after the total in the result header.
const QString kNoResultTitle = QStringLiteral("조건에 맞는 카드가 없습니다.");
const QString kNoResultDescription = QStringLiteral("다른 조건으로 변경하여 검색해보세요.");
const QString kCountSuffix = QStringLiteral("개의 카드");
const QString kTopText = QStringLiteral("Top");
// The rest of the screen below the panel never gets smaller than this.
constexpr int kMinRestHeight = 200;

}  // namespace

// Creation order: the panel and footer spinner as viewport children, the scroll animation, then
// the theme, the widget for the initial Loading mode, and a layout with no selected options.
CatalogListView::CatalogListView(const ScreenServices& services, QWidget* parent)
    : PaintedListView(parent), services_(services) {
    setObjectName(QStringLiteral("CatalogList"));
    verticalScrollBar()->setSingleStep(40);
    // paintEvent fills the whole dirty rect with the page background, so the viewport need not be
    // cleared first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    panel_ = new SearchOptionPanel(viewport());
    // Tabbing into the options while the list is scrolled opens the panel.
    connect(panel_, &SearchOptionPanel::optionFocused, this, [this] {
        if (offset() > 0) scrollToOffset(0);
    });
    footerIndicator_ =
        new ProgressIndicator(cs::kLoadingStroke, QColor::fromRgba(cs::kLoadingColor), viewport());
    footerIndicator_->setFixedSize(cs::kFooterLoadingSize, cs::kFooterLoadingSize);
    footerIndicator_->hide();
    // Animates the scroll bar's value, so each frame scrolls the contents as the user would and
    // goes through scrollContentsBy.
    toTop_ = new QPropertyAnimation(verticalScrollBar(), "value", this);
    toTop_->setEasingCurve(QEasingCurve::InOutCubic);
    refreshLook();
    rebuildResultsWidget();
    refreshOptions({});  // nothing selected until the first state says otherwise
}

// Only repaints; painting reads primary_ and usePortrait_ again, and usePortrait_ also changes
// picture widths and with them the text widths.
void CatalogListView::refreshLook() {
    primary_ = services_.preferences.getThemeData().primary;
    usePortrait_ = services_.preferences.getUsePortraitCardImage();
    viewport()->update();
}

void CatalogListView::refreshOptions(const QList<SearchOption>& selected) {
    panel_->refresh(selected);
    // The panel's top depends on pinned_, hence the relayout.
    pinned_ = !selected.isEmpty();
    layoutChildren();
    viewport()->update();
}

void CatalogListView::setResults(ResultsMode mode, const QList<CardModel>& cards,
                                 qint64 totalCount) {
    const bool modeChanged = mode != resultsMode_;
    // The next page keeps the ring where it is; other results start afresh.
    bool samePages = mode == ResultsMode::List && cards.size() >= cards_.size();
    // samePages holds only for a List whose first cards_.size() ids are unchanged. For example, 20
    // old cards followed by 40 with the same first 20 ids keep the focused row, while a shorter
    // list or a different id at any old position clears it.
    for (qsizetype i = 0; samePages && i < cards_.size(); ++i) {
        samePages = cards.at(i).qdCardId == cards_.at(i).qdCardId;
    }
    resultsMode_ = mode;
    // Cards are kept only in List mode, so other modes have no rows to paint, count or focus.
    cards_ = mode == ResultsMode::List ? cards : QList<CardModel>();
    totalCount_ = totalCount;
    if (!samePages) clearFocusedRow();
    // The results widget is rebuilt only on a change of mode.
    if (modeChanged) rebuildResultsWidget();
    rowsChanged();
    layoutChildren();
    fetchVisiblePictures();
    viewport()->update();
}

void CatalogListView::setFooter(FooterMode mode) {
    footerMode_ = mode;
    // The footer changes contentHeight and with it the scroll range.
    updateScrollRange();
    layoutChildren();
    viewport()->update();
}

void CatalogListView::setHeaderSticky(bool sticky) {
    headerSticky_ = sticky;
    viewport()->update();
}

// Replaces the results widget: a centred spinner for Loading, the shared error widget whose retry
// emits retryPressed, the no-result message for Empty, and none for List, where rows are painted.
// Its geometry comes from the next layoutChildren.
void CatalogListView::rebuildResultsWidget() {
    delete resultsWidget_;
    resultsWidget_ = nullptr;
    switch (resultsMode_) {
        case ResultsMode::Loading: {
            auto* holder = new QWidget;
            holder->setObjectName(QStringLiteral("ResultsLoading"));
            auto* indicator = new ProgressIndicator(cs::kLoadingStroke,
                                                    QColor::fromRgba(cs::kLoadingColor), holder);
            indicator->setFixedSize(style::kProgressIndicatorSize, style::kProgressIndicatorSize);
            auto* layout = new QVBoxLayout(holder);
            layout->addWidget(indicator, 0, Qt::AlignCenter);
            resultsWidget_ = holder;
            break;
        }
        case ResultsMode::Error:
            resultsWidget_ = UIUtils::buildGlobalErrorWidget(services_.preferences,
                                                             [this] { emit retryPressed(); });
            break;
        case ResultsMode::Empty:
            resultsWidget_ = UIUtils::buildMessageWidget(kNoResultTitle, kNoResultDescription);
            break;
        case ResultsMode::List:
            break;
    }
    if (resultsWidget_) {
        resultsWidget_->setParent(viewport());
        resultsWidget_->show();
        panel_->raise();
    }
}

// --- Geometry (content coordinates unless told otherwise) --------------------------

int CatalogListView::columnLeft() const {
    const int column = MaxWidthBox::columnWidth(viewport()->width());
    return (viewport()->width() - column) / 2 + style::kSideMargin;
}

int CatalogListView::panelWidth() const {
    return qMax(0, MaxWidthBox::columnWidth(viewport()->width()) - 2 * style::kSideMargin);
}

// The results start below the fully expanded panel, whatever its current height.
int CatalogListView::resultsTop() const {
    return cs::kOptionPanelExpandedHeight;
}

int CatalogListView::restHeight() const {
    return qMax(kMinRestHeight, viewport()->height() - cs::kOptionPanelExpandedHeight);
}

int CatalogListView::rowsTop() const {
    return resultsTop() + cs::kResultHeaderHeight;
}

// Padding sits only between rows. With three cards, content height C and padding P, the heights
// are C+P, C+2P and C+P; a single card is just C.
int CatalogListView::rowHeight(int index) const {
    const int n = cardCount();
    int h = cs::kRowContentHeight;
    if (index > 0) h += cs::kRowVerticalPadding;
    if (index + 1 < n) h += cs::kRowVerticalPadding;
    return h;
}

// Closed form of summing rowHeight: row 0, then full C+2P steps. Index 2 of three starts at
// rowsTop + (C+P) + (C+2P).
int CatalogListView::rowTop(int index) const {
    if (index <= 0) return rowsTop();
    return rowsTop() + rowHeight(0) +
           (index - 1) * (cs::kRowContentHeight + 2 * cs::kRowVerticalPadding);
}

int CatalogListView::rowsBottom() const {
    const int n = cardCount();
    if (n == 0) return rowsTop();
    // kPanelEdgeHeight leaves room for the rounded edge paintRow draws under the last row.
    return rowTop(n - 1) + rowHeight(n - 1) + cs::kPanelEdgeHeight;
}

int CatalogListView::footerTop() const {
    if (resultsMode_ == ResultsMode::List) return rowsBottom();
    return resultsTop() + restHeight();
}

int CatalogListView::contentHeight() const {
    int footer = 0;
    if (footerMode_ == FooterMode::Loading) footer = cs::kFooterLoadingStripHeight;
    if (footerMode_ == FooterMode::TopLink) footer = cs::kTopLinkGap + cs::kTopLinkHeight;
    return footerTop() + footer;
}

// Inverse of rowTop for a content y; above the rows, or with no cards, it gives -1. With rowsTop
// 300, C 80 and P 8, row 0 ends at 388 and the step is 96, so y 500 gives 1 + (500 - 388) / 96 =
// 2.
int CatalogListView::indexAt(int contentY) const {
    const int n = cardCount();
    if (n == 0 || contentY < rowsTop()) return -1;
    if (contentY < rowTop(0) + rowHeight(0)) return 0;
    const int step = cs::kRowContentHeight + 2 * cs::kRowVerticalPadding;
    // Here y is at least rowTop(1), so the division never sees a negative value.
    const int index = 1 + (contentY - rowTop(1)) / step;
    if (index >= n) return contentY < rowTop(n - 1) + rowHeight(n - 1) ? n - 1 : -1;
    return index;
}

int CatalogListView::maximumOffset() const {
    return verticalScrollBar()->maximum();
}

void CatalogListView::scrollToOffset(int value) {
    verticalScrollBar()->setValue(value);
}

// Stopping first lets a second call restart from wherever the running animation had reached.
void CatalogListView::animateToTop(int durationMs) {
    toTop_->stop();
    toTop_->setDuration(durationMs);
    toTop_->setStartValue(offset());
    toTop_->setEndValue(0);
    toTop_->start();
}

bool CatalogListView::isAnimating() const {
    return toTop_->state() == QAbstractAnimation::Running;
}

// With an expanded height of 200 and a collapsed height of 56, offset 100 gives 100, and any
// offset of 144 or more gives 56.
int CatalogListView::panelHeight() const {
    // Collapses down to the bar; stays at that height only while pinned.
    return qMax(int(cs::kOptionPanelCollapsedHeight), cs::kOptionPanelExpandedHeight - offset());
}

QRect CatalogListView::rowGeometry(int index) const {
    return QRect(columnLeft(), rowTop(index), panelWidth(), rowHeight(index));
}

int CatalogListView::rowAt(const QPoint& point) const {
    // The point is in viewport coordinates. Taps on the header, or on the band the pinned panel
    // covers, select no row.
    if (resultHeaderRect().contains(point) || (pinned_ && point.y() < panelHeight())) return -1;
    return PaintedListView::rowAt(point);
}

// Viewport coordinates. The rect is empty outside List mode, which keeps the header out of
// painting and taps.
QRect CatalogListView::resultHeaderRect() const {
    if (resultsMode_ != ResultsMode::List) return {};
    int y = resultsTop() - offset();
    if (headerSticky_) {
        // The header sticks below the pinned panel, or at the top of the view. Once the rows'
        // bottom rises above that spot, the header is pushed up with them.
        const int stickTo = pinned_ ? panelHeight() : 0;
        // It sticks only while the rows are still under it.
        y = qMax(y, qMin(stickTo, rowsBottom() - offset() - cs::kResultHeaderHeight));
    }
    return QRect(columnLeft(), y, panelWidth(), cs::kResultHeaderHeight);
}

QRect CatalogListView::topLinkRect() const {
    if (footerMode_ != FooterMode::TopLink) return {};
    return QRect(columnLeft(), footerTop() + cs::kTopLinkGap - offset(), panelWidth(),
                 cs::kTopLinkHeight);
}

// {0, -1} is an empty range. A first of cardCount() against a last of cardCount() - 1 is also
// empty, for rows all scrolled above the view. When the view's bottom is past the rows, the last
// card ends the range.
QPair<int, int> CatalogListView::visibleRows() const {
    if (cardCount() == 0) return {0, -1};
    int first = indexAt(qMax(rowsTop(), offset()));
    if (first < 0) first = offset() < rowsTop() ? 0 : cardCount();
    int last = indexAt(offset() + viewport()->height());
    if (last < 0) last = cardCount() - 1;
    return {first, last};
}

void CatalogListView::layoutChildren() {
    const int left = columnLeft();
    const int width = panelWidth();
    const int h = panelHeight();
    // Without a selection the panel scrolls away with the list.
    const int panelTop = pinned_ ? 0 : qMin(0, cs::kOptionPanelExpandedHeight - offset() - h);
    panel_->setGeometry(left, panelTop, width, h);
    panel_->setHeaderHeight(h);
    if (resultsWidget_) {
        resultsWidget_->setGeometry(left, resultsTop() - offset(), width, restHeight());
    }
    footerIndicator_->setVisible(footerMode_ == FooterMode::Loading);
    if (footerMode_ == FooterMode::Loading) {
        footerIndicator_->move(
            left + (width - cs::kFooterLoadingSize) / 2,
            footerTop() - offset() + (cs::kFooterLoadingStripHeight - cs::kFooterLoadingSize) / 2);
    }
    // Keeps the panel over whatever scrolls beneath it.
    panel_->raise();
}

void CatalogListView::resizeEvent(QResizeEvent* event) {
    PaintedListView::resizeEvent(event);
    // Column width and visible rows both depend on the viewport size.
    layoutChildren();
    fetchVisiblePictures();
}

void CatalogListView::scrollContentsBy(int dx, int dy) {
    PaintedListView::scrollContentsBy(dx, dy);
    // Children are placed from offset(), so each scroll moves them and may bring new rows, and so
    // new pictures, into view.
    layoutChildren();
    fetchVisiblePictures();
    // A range correction after the content changed is not a scroll by the user.
    if (!isAdjustingRange()) {
        QScrollBar* bar = verticalScrollBar();
        emit scrolled(bar->value(), bar->minimum(), bar->maximum());
    }
}

bool CatalogListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        // For a left-button tap released on the top link, the base class still sees the release,
        // then topLinkPressed goes out and the event is consumed.
        if (mouse->button() == Qt::LeftButton && topLinkRect().contains(at) && isTap(at)) {
            PaintedListView::viewportEvent(event);
            emit topLinkPressed();
            return true;
        }
    }
    return PaintedListView::viewportEvent(event);
}

// --- Keyboard and screen readers ----------------------------------------------------

int CatalogListView::firstRowInView() const {
    if (cardCount() == 0) return -1;
    // The part of the view hidden by the sticky header and by the pinned panel at its current
    // height.
    const int top =
        offset() + (headerSticky_ ? cs::kResultHeaderHeight : 0) + (pinned_ ? panelHeight() : 0);
    int index = indexAt(qMax(rowsTop(), top));
    // When no row lies at that y, this returns the first row if the view is above the rows, and
    // the last row otherwise.
    if (index < 0) return offset() < rowsTop() ? 0 : cardCount() - 1;
    // A row cut at the top gives way to the next one.
    if (rowTop(index) < top && index + 1 < cardCount()) ++index;
    return index;
}

int CatalogListView::rowsPerPage() const {
    const int step = cs::kRowContentHeight + 2 * cs::kRowVerticalPadding;
    // Counts the full rows that fit under the header. A 700 high viewport, a 60 header and a 96
    // step give 6; the result is never less than 1.
    return qMax(1, (viewport()->height() - cs::kResultHeaderHeight) / step);
}

void CatalogListView::ensureRowVisible(int index) {
    if (index < 0 || index >= cardCount()) return;
    // The sticky header, and the pinned panel above it, cover the top of the view.
    const int covered = cs::kResultHeaderHeight + (pinned_ ? cs::kOptionPanelCollapsedHeight : 0);
    const int top = rowTop(index);
    const int bottom = top + rowHeight(index);
    int target = offset();
    if (bottom > target + viewport()->height()) target = bottom - viewport()->height();
    // The top check comes last, so a row taller than the free space shows its top.
    if (top < target + covered) target = top - covered;
    scrollToOffset(qBound(0, target, maximumOffset()));
}

void CatalogListView::revealRow(int index) {
    if (index == 0) {
        scrollToOffset(0);  // the option panel above the first row too
    } else if (index + 1 == cardCount()) {
        // The footer too; reaching the end asks for the next page.
        scrollToOffset(maximumOffset());
    } else {
        ensureRowVisible(index);
    }
}

void CatalogListView::enterFromAbove() {
    setFocus(Qt::TabFocusReason);
    // A row that already holds the ring keeps it; otherwise the first row in view gets it.
    if (rowCount() > 0) setFocusedRow(focusedRow() >= 0 ? focusedRow() : firstRowInView());
}

void CatalogListView::keyPressEvent(QKeyEvent* event) {
    // Without rows the keys scroll what is there (a message, the panel).
    if (rowCount() == 0 && event->key() == Qt::Key_Home) {
        scrollToOffset(0);
        return;
    }
    if (rowCount() == 0 && event->key() == Qt::Key_End) {
        scrollToOffset(maximumOffset());
        return;
    }
    PaintedListView::keyPressEvent(event);
}

AccessibleItem CatalogListView::rowAccessibleItem(int index) const {
    AccessibleItem item;
    const CardModel& card = cards_.at(index);
    item.role = QAccessible::ListItem;
    item.name = card.qdCardName;
    item.description = card.getSummary();
    item.state.selectable = true;
    return item;
}

// --- Painting ------------------------------------------------------------------------

QString CatalogListView::resultHeaderText() const {
    return QString::number(totalCount_) + kCountSuffix;
}

// The header is painted after the rows, so a sticky header covers the rows scrolled under it; the
// panel and the other children draw themselves.
void CatalogListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor::fromRgba(style::kPageBackground));
    if (resultsMode_ == ResultsMode::List) {
        paintRows(painter, event->rect());
        paintResultHeader(painter, resultHeaderRect());
    }
    if (footerMode_ == FooterMode::TopLink) paintTopLink(painter, topLinkRect());
}

// The icon and count are centred in the height above the edge strip, with the digits of the total
// in bold primary_.
void CatalogListView::paintResultHeader(QPainter& painter, const QRect& rect) {
    if (rect.isEmpty()) return;
    painter.save();
    painter.fillRect(rect, QColor::fromRgba(cs::kResultHeaderBackground));
    const int lineHeight = rect.height() - cs::kPanelEdgeHeight;
    const QPixmap icon = Icons::pixmap(QStringLiteral("search"), primary_, cs::kResultIconSize,
                                       painter.device()->devicePixelRatioF());
    painter.drawPixmap(rect.left(), rect.top() + (lineHeight - cs::kResultIconSize) / 2, icon);
    const HighlightedText count(
        highlightOccurrences(resultHeaderText(), QStringList{QString::number(totalCount_)}),
        TextStyle{textFont(cs::kResultTextSize, style::kWeightRegular),
                  QColor::fromRgba(cs::kResultTextColor)},
        TextStyle{textFont(cs::kResultCountSize, style::kWeightBold), primary_}, 1);
    const int textLeft = rect.left() + cs::kResultIconSize + cs::kResultIconGap;
    const int textWidth = rect.right() - textLeft;
    const int textHeight = count.heightForWidth(textWidth);
    count.paint(painter, QPointF(textLeft, rect.top() + (lineHeight - textHeight) / 2.0),
                textWidth);
    // The rounded top edge of the white panel that holds the rows.
    painter.setRenderHint(QPainter::Antialiasing);
    // Mirror of paintRow's bottom edge. The rounded rect reaches one corner radius below the clip,
    // so only its top corners and top hairline show.
    painter.setClipRect(
        QRect(rect.left(), rect.top() + lineHeight, rect.width(), cs::kPanelEdgeHeight));
    painter.setPen(QPen(QColor::fromRgba(style::kHairlineColor), style::kHairlineWidth));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect.left() + 0.5, rect.top() + lineHeight + 0.5,
                                   rect.width() - 1, cs::kPanelEdgeHeight + cs::kPanelCornerRadius),
                            cs::kPanelCornerRadius, cs::kPanelCornerRadius);
    painter.restore();
}

void CatalogListView::paintTopLink(QPainter& painter, const QRect& rect) {
    painter.save();
    const QFont font = textFont(cs::kTopLinkTextSize, style::kWeightLight);
    const int textWidth = QFontMetrics(font).horizontalAdvance(kTopText);
    const int total = cs::kTopLinkIconSize + textWidth;
    // The icon and the word are centred together, with the word starting right after the icon.
    const int x = rect.center().x() - total / 2;
    const QColor color = QColor::fromRgba(cs::kTopLinkColor);
    paintCatalogIcon(painter, CatalogIcon::arrowUpward,
                     QRectF(x, rect.center().y() - cs::kTopLinkIconSize / 2.0, cs::kTopLinkIconSize,
                            cs::kTopLinkIconSize),
                     color);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(x + cs::kTopLinkIconSize, rect.top(), textWidth, rect.height()),
                     Qt::AlignVCenter, kTopText);
    painter.restore();
}

}  // namespace quendra
