#include "catalog_list_view.h"

#include <QContextMenuEvent>

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

#include "card_image.h"
#include "catalog_icons.h"
#include "catalog_style.h"
#include "catalog_theme.h"
#include "focus_ring.h"
#include "icons.h"
#include "network_image_service.h"
#include "search_option_panel.h"
#include "shared_widgets.h"
#include "style.h"
#include "uiutils.h"

namespace quendra {
namespace cs = catalog_style;

namespace {

const QString kNoResultTitle = QStringLiteral("조건에 맞는 카드가 없습니다.");
const QString kNoResultDescription = QStringLiteral("다른 조건으로 변경하여 검색해보세요.");
const QString kCountSuffix = QStringLiteral("개의 카드");
const QString kTopText = QStringLiteral("Top");
// The rest of the screen below the panel never gets smaller than this.
constexpr int kMinRestHeight = 200;
// A press that moves further than this is a drag, not a tap.
constexpr int kTapSlop = 8;

}  // namespace

CatalogListView::CatalogListView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("CatalogList"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(40);
    setFocusPolicy(Qt::StrongFocus);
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
    toTop_ = new QPropertyAnimation(verticalScrollBar(), "value", this);
    toTop_->setEasingCurve(QEasingCurve::InOutCubic);
    refreshLook();
    rebuildResultsWidget();
    refreshOptions({});  // nothing selected until the first state says otherwise
}

void CatalogListView::refreshLook() {
    primary_ = catalogTheme().primary;
    usePortrait_ = catalogUsesPortraitCardImage();
    viewport()->update();
}

void CatalogListView::refreshOptions(const QList<SearchOption>& selected) {
    panel_->refresh(selected);
    pinned_ = !selected.isEmpty();
    layoutChildren();
    viewport()->update();
}

void CatalogListView::setResults(ResultsMode mode, const QList<CardModel>& cards,
                                 qint64 totalCount) {
    const bool modeChanged = mode != resultsMode_;
    // The next page keeps the ring where it is; other results start afresh.
    bool samePages = mode == ResultsMode::List && cards.size() >= cards_.size();
    for (qsizetype i = 0; samePages && i < cards_.size(); ++i) {
        samePages = cards.at(i).qdCardId == cards_.at(i).qdCardId;
    }
    resultsMode_ = mode;
    cards_ = mode == ResultsMode::List ? cards : QList<CardModel>();
    totalCount_ = totalCount;
    if (!samePages) focusedRow_ = -1;
    if (modeChanged) rebuildResultsWidget();
    updateRange();
    layoutChildren();
    fetchVisiblePictures();
    viewport()->update();
}

void CatalogListView::setFooter(FooterMode mode) {
    footerMode_ = mode;
    updateRange();
    layoutChildren();
    viewport()->update();
}

void CatalogListView::setHeaderSticky(bool sticky) {
    headerSticky_ = sticky;
    viewport()->update();
}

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
            resultsWidget_ =
                UIUtils::instance().buildGlobalErrorWidget([this] { emit retryPressed(); });
            break;
        case ResultsMode::Empty:
            resultsWidget_ =
                UIUtils::instance().buildMessageWidget(kNoResultTitle, kNoResultDescription);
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

int CatalogListView::resultsTop() const {
    return cs::kOptionPanelExpandedHeight;
}

int CatalogListView::restHeight() const {
    return qMax(kMinRestHeight, viewport()->height() - cs::kOptionPanelExpandedHeight);
}

int CatalogListView::rowsTop() const {
    return resultsTop() + cs::kResultHeaderHeight;
}

int CatalogListView::rowHeight(int index) const {
    const int n = cardCount();
    int h = cs::kRowContentHeight;
    if (index > 0) h += cs::kRowVerticalPadding;
    if (index + 1 < n) h += cs::kRowVerticalPadding;
    return h;
}

int CatalogListView::rowTop(int index) const {
    if (index <= 0) return rowsTop();
    return rowsTop() + rowHeight(0) +
           (index - 1) * (cs::kRowContentHeight + 2 * cs::kRowVerticalPadding);
}

int CatalogListView::rowsBottom() const {
    const int n = cardCount();
    if (n == 0) return rowsTop();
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

int CatalogListView::indexAt(int contentY) const {
    const int n = cardCount();
    if (n == 0 || contentY < rowsTop()) return -1;
    if (contentY < rowTop(0) + rowHeight(0)) return 0;
    const int step = cs::kRowContentHeight + 2 * cs::kRowVerticalPadding;
    const int index = 1 + (contentY - rowTop(1)) / step;
    if (index >= n) return contentY < rowTop(n - 1) + rowHeight(n - 1) ? n - 1 : -1;
    return index;
}

int CatalogListView::offset() const {
    return verticalScrollBar()->value();
}

int CatalogListView::maximumOffset() const {
    return verticalScrollBar()->maximum();
}

void CatalogListView::scrollToOffset(int value) {
    verticalScrollBar()->setValue(value);
}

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

int CatalogListView::panelHeight() const {
    // Collapses down to the bar; stays at that height only while pinned.
    return qMax(int(cs::kOptionPanelCollapsedHeight), cs::kOptionPanelExpandedHeight - offset());
}

QRect CatalogListView::rowRect(int index) const {
    if (index < 0 || index >= cardCount()) return {};
    return QRect(columnLeft(), rowTop(index) - offset(), panelWidth(), rowHeight(index));
}

QRect CatalogListView::resultHeaderRect() const {
    if (resultsMode_ != ResultsMode::List) return {};
    int y = resultsTop() - offset();
    if (headerSticky_) {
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

QPair<int, int> CatalogListView::visibleRows() const {
    if (cardCount() == 0) return {0, -1};
    int first = indexAt(qMax(rowsTop(), offset()));
    if (first < 0) first = offset() < rowsTop() ? 0 : cardCount();
    int last = indexAt(offset() + viewport()->height());
    if (last < 0) last = cardCount() - 1;
    return {first, last};
}

void CatalogListView::updateRange() {
    adjustingRange_ = true;
    const int maximum = qMax(0, contentHeight() - viewport()->height());
    verticalScrollBar()->setRange(0, maximum);
    verticalScrollBar()->setPageStep(viewport()->height());
    adjustingRange_ = false;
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
    panel_->raise();
}

void CatalogListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
    layoutChildren();
    fetchVisiblePictures();
}

void CatalogListView::scrollContentsBy(int, int) {
    // A press that turned into a drag is no tap: the row loses its feedback.
    if (pressed_) {
        draggedSincePress_ = true;
        pressedRow_ = -1;
    }
    layoutChildren();
    fetchVisiblePictures();
    viewport()->update();
    // A range correction after the content changed is not a scroll by the user.
    if (!adjustingRange_) {
        QScrollBar* bar = verticalScrollBar();
        emit scrolled(bar->value(), bar->minimum(), bar->maximum());
    }
}

bool CatalogListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::ContextMenu: {
            auto* menu = static_cast<QContextMenuEvent*>(event);
            if (resultsMode_ != ResultsMode::List || menu->reason() != QContextMenuEvent::Mouse)
                break;
            const QPoint at = menu->pos();
            if (resultHeaderRect().contains(at) || (pinned_ && at.y() < panelHeight())) break;
            const int index = indexAt(at.y() + offset());
            if (index >= 0 && rowRect(index).contains(at)) {
                emit rowMenuRequested(index, menu->globalPos());
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                pressed_ = true;
                draggedSincePress_ = false;
                pressPoint_ = mouse->position().toPoint();
                const int index = indexAt(pressPoint_.y() + offset());
                const bool onRow = resultsMode_ == ResultsMode::List &&
                                   rowRect(index).contains(pressPoint_) &&
                                   !resultHeaderRect().contains(pressPoint_);
                pressedRow_ = onRow ? index : -1;
                viewport()->update();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (pressedRow_ >= 0 &&
                (mouse->position().toPoint() - pressPoint_).manhattanLength() > kTapSlop) {
                pressedRow_ = -1;
                viewport()->update();
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!pressed_ || mouse->button() != Qt::LeftButton) break;
            pressed_ = false;
            pressedRow_ = -1;
            viewport()->update();
            const QPoint at = mouse->position().toPoint();
            if (draggedSincePress_ || (at - pressPoint_).manhattanLength() > kTapSlop) break;
            if (topLinkRect().contains(at)) {
                emit topLinkPressed();
                return true;
            }
            if (resultsMode_ == ResultsMode::List && !resultHeaderRect().contains(at) &&
                !(pinned_ && at.y() < panelHeight())) {
                const int index = indexAt(at.y() + offset());
                if (index >= 0 && rowRect(index).contains(at)) {
                    emit rowTapped(index);
                    return true;
                }
            }
            break;
        }
        default:
            break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// --- Keyboard and screen readers ----------------------------------------------------

int CatalogListView::firstRowInView() const {
    if (cardCount() == 0) return -1;
    const int top =
        offset() + (headerSticky_ ? cs::kResultHeaderHeight : 0) + (pinned_ ? panelHeight() : 0);
    int index = indexAt(qMax(rowsTop(), top));
    if (index < 0) return offset() < rowsTop() ? 0 : cardCount() - 1;
    // A row cut at the top gives way to the next one.
    if (rowTop(index) < top && index + 1 < cardCount()) ++index;
    return index;
}

int CatalogListView::rowsPerPage() const {
    const int step = cs::kRowContentHeight + 2 * cs::kRowVerticalPadding;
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
    if (top < target + covered) target = top - covered;
    scrollToOffset(qBound(0, target, maximumOffset()));
}

void CatalogListView::setFocusedRow(int index) {
    if (cardCount() == 0) return;
    index = qBound(0, index, cardCount() - 1);
    focusedRow_ = index;
    if (index + 1 == cardCount()) {
        // The last row: show the footer too, which asks for the next page as a
        // scroll to the end does; at the end already, ask again.
        if (offset() == maximumOffset()) {
            QScrollBar* bar = verticalScrollBar();
            emit scrolled(bar->value(), bar->minimum(), bar->maximum());
        }
        scrollToOffset(maximumOffset());
    } else {
        ensureRowVisible(index);
    }
    viewport()->update();
    if (hasFocus()) notifyAccessibleItemFocus(this, index);
}

void CatalogListView::enterFromAbove() {
    setFocus(Qt::TabFocusReason);
    if (cardCount() > 0) setFocusedRow(focusedRow_ >= 0 ? focusedRow_ : firstRowInView());
}

void CatalogListView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Reached with Tab: the ring starts on the first row in view.
    const bool byKeyboard =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byKeyboard && focusedRow_ < 0 && cardCount() > 0) focusedRow_ = firstRowInView();
    if (focusedRow_ >= 0) notifyAccessibleItemFocus(this, focusedRow_);
    viewport()->update();
}

void CatalogListView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CatalogListView::keyPressEvent(QKeyEvent* event) {
    const bool rows = resultsMode_ == ResultsMode::List && cardCount() > 0;
    const int current = focusedRow_;
    switch (event->key()) {
        case Qt::Key_Down:
            if (!rows) break;
            setFocusedRow(current < 0 ? firstRowInView() : current + 1);
            return;
        case Qt::Key_Up:
            if (!rows) break;
            if (current <= 0) {
                emit leftAbove();
            } else {
                setFocusedRow(current - 1);
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (rows && current >= 0) emit rowTapped(current);
            return;
        case Qt::Key_Menu:
            if (rows && current >= 0) {
                const QRect row = rowRect(current);
                emit rowMenuRequested(current, viewport()->mapToGlobal(row.center()));
            }
            return;
        case Qt::Key_F10:
            if (rows && current >= 0 && event->modifiers() == Qt::ShiftModifier) {
                const QRect row = rowRect(current);
                emit rowMenuRequested(current, viewport()->mapToGlobal(row.center()));
                return;
            }
            break;
        case Qt::Key_Home:
            scrollToOffset(0);
            if (rows) {
                focusedRow_ = 0;
                viewport()->update();
            }
            return;
        case Qt::Key_End:
            if (rows) {
                setFocusedRow(cardCount() - 1);
            } else {
                scrollToOffset(maximumOffset());
            }
            return;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            const int sign = event->key() == Qt::Key_PageDown ? 1 : -1;
            if (rows) {
                setFocusedRow((current < 0 ? firstRowInView() : current) + sign * rowsPerPage());
            } else {
                scrollToOffset(offset() + sign * viewport()->height());
            }
            return;
        }
        default:
            break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

int CatalogListView::accessibleItemCount() const {
    return resultsMode_ == ResultsMode::List ? cardCount() : 0;
}

AccessibleItem CatalogListView::accessibleItem(int index) const {
    AccessibleItem item;
    if (index < 0 || index >= cardCount()) return item;
    const CardModel& card = cards_.at(index);
    item.role = QAccessible::ListItem;
    item.name = card.qdCardName;
    item.description = card.getSummary();
    item.state.selectable = true;
    item.state.focusable = true;
    item.rect = rowRect(index).translated(viewport()->pos());
    return item;
}

void CatalogListView::accessiblePress(int item) {
    if (item >= 0 && item < cardCount()) emit rowTapped(item);
}

// --- Painting ------------------------------------------------------------------------

TextStyle CatalogListView::nameBase() const {
    return {textFont(cs::kBodyMediumSize, style::kWeightRegular),
            QColor::fromRgba(cs::kBodyMediumColor)};
}

TextStyle CatalogListView::summaryBase() const {
    return {textFont(cs::kBodySmallSize, style::kWeightRegular),
            QColor::fromRgba(cs::kBodySmallColor)};
}

TextStyle CatalogListView::rowHighlight() const {
    return {textFont(cs::kBodyMediumSize, style::kWeightBold), primary_};
}

HighlightedText CatalogListView::rowNameText(int index) const {
    const CardModel& card = cards_.at(index);
    return HighlightedText(
        highlightOccurrences(card.qdCardName, card.keywordHitInfo.convertKeywordHitList),
        nameBase(), rowHighlight(), 1);
}

HighlightedText CatalogListView::rowSummaryText(int index, int maxLines) const {
    const CardModel& card = cards_.at(index);
    TextStyle highlight = rowHighlight();
    highlight.font.setPixelSize(cs::kBodySmallSize);
    return HighlightedText(
        highlightOccurrences(card.getSummary(), card.keywordHitInfo.convertKeywordHitList),
        summaryBase(), highlight, maxLines, card.getCardType());
}

int CatalogListView::rowTextWidth(int index) const {
    const CardImageLayout imageLayout =
        cardImageLayout(usePortrait_, cards_.at(index).isLandscapeImage(), CardImageOptions{});
    const int textLeft =
        qRound(cs::kRowSidePadding + cs::kRowContentHeight * imageLayout.aspectRatio) + cs::kRowGap;
    // The row's last column of pixels, inside its padding.
    const int right = panelWidth() - 1 - cs::kRowSidePadding;
    return right - cs::kRowGap - textLeft;
}

HighlightedText CatalogListView::fittedRowSummaryText(int index) const {
    const int width = rowTextWidth(index);
    return fittedRowSummaryText(index, width, rowNameText(index).heightForWidth(width));
}

HighlightedText CatalogListView::fittedRowSummaryText(int index, int width, int nameHeight) const {
    const int room = cs::kRowContentHeight - nameHeight - cs::kRowTextGap;
    // In a narrow list the second line would be cut through by the row's edge.
    HighlightedText summary = rowSummaryText(index);
    for (int lines = cs::kSummaryMaxLines - 1; lines >= 1 && summary.heightForWidth(width) > room;
         --lines) {
        summary = rowSummaryText(index, lines);
    }
    return summary;
}

QString CatalogListView::resultHeaderText() const {
    return QString::number(totalCount_) + kCountSuffix;
}

void CatalogListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor::fromRgba(style::kPageBackground));
    if (resultsMode_ == ResultsMode::List && cardCount() > 0) {
        const auto [first, last] = visibleRows();
        for (int i = first; i <= last && i < cardCount(); ++i) {
            const QRect rect = rowRect(i);
            if (rect.intersects(event->rect())) paintRow(painter, i, rect);
        }
        paintResultHeader(painter, resultHeaderRect());
    } else if (resultsMode_ == ResultsMode::List) {
        paintResultHeader(painter, resultHeaderRect());
    }
    if (footerMode_ == FooterMode::TopLink) paintTopLink(painter, topLinkRect());
}

void CatalogListView::paintRow(QPainter& painter, int index, const QRect& rect) {
    const bool last = index + 1 == cardCount();
    const QColor border = QColor::fromRgba(cs::kPanelBorderColor);
    painter.fillRect(rect, Qt::white);
    painter.fillRect(QRect(rect.left(), rect.top(), style::kHairlineWidth, rect.height()), border);
    painter.fillRect(QRect(rect.right() + 1 - style::kHairlineWidth, rect.top(),
                           style::kHairlineWidth, rect.height()),
                     border);
    if (last) {
        // The rounded bottom edge that closes the panel.
        const QRectF edge(rect.left() + 0.5, rect.bottom() + 1 - cs::kPanelCornerRadius,
                          rect.width() - 1, cs::kPanelEdgeHeight + cs::kPanelCornerRadius - 0.5);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(
            QRect(rect.left(), rect.bottom() + 1, rect.width(), cs::kPanelEdgeHeight + 1));
        painter.setPen(QPen(border, style::kHairlineWidth));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(edge, cs::kPanelCornerRadius, cs::kPanelCornerRadius);
        painter.restore();
    }

    if (index == pressedRow_) painter.fillRect(rect, QColor::fromRgba(style::kPressedVeil));
    if (index == focusedRow_ && hasFocus()) paintFocusRing(painter, *this, rect);

    const CardModel& card = cards_.at(index);
    const int contentTop = rect.top() + (index > 0 ? cs::kRowVerticalPadding : 0);
    const CardImageLayout imageLayout =
        cardImageLayout(usePortrait_, card.isLandscapeImage(), CardImageOptions{});
    const double imageWidth = cs::kRowContentHeight * imageLayout.aspectRatio;
    const QRectF imageBox(rect.left() + cs::kRowSidePadding, contentTop, imageWidth,
                          cs::kRowContentHeight);
    paintCardImage(painter, index, imageBox);

    const int textLeft = qRound(imageBox.right()) + cs::kRowGap;
    const int textWidth = rowTextWidth(index);
    if (textWidth <= 0) return;
    const HighlightedText name = rowNameText(index);
    const int nameHeight = name.heightForWidth(textWidth);
    const HighlightedText summary = fittedRowSummaryText(index, textWidth, nameHeight);
    const int summaryHeight = summary.heightForWidth(textWidth);
    const int total = qMin(cs::kRowContentHeight, nameHeight + cs::kRowTextGap + summaryHeight);
    const int y = contentTop + (cs::kRowContentHeight - total) / 2;
    painter.save();
    painter.setClipRect(QRect(textLeft, contentTop, textWidth, cs::kRowContentHeight));
    name.paint(painter, QPointF(textLeft, y), textWidth);
    summary.paint(painter, QPointF(textLeft, y + nameHeight + cs::kRowTextGap), textWidth);
    painter.restore();
}

CatalogListView::PictureLook CatalogListView::pictureLook(int index) const {
    if (index < 0 || index >= cardCount()) return PictureLook::Empty;
    const QString& url = cards_.at(index).cardImageUrl;
    if (NetworkImageService::shared().cached(QUrl(url))) return PictureLook::Picture;
    // Still on its way, or not asked for yet: the frame stays empty.
    return failedPictures_.contains(url) ? PictureLook::Failure : PictureLook::Empty;
}

void CatalogListView::fetchVisiblePictures() {
    if (resultsMode_ != ResultsMode::List || cardCount() == 0) return;
    NetworkImageService& images = NetworkImageService::shared();
    const auto [first, last] = visibleRows();
    for (int i = first; i <= last && i < cardCount(); ++i) {
        const QString url = cards_.at(i).cardImageUrl;
        // Pictures pushed out of memory are fetched again (the disk cache answers).
        if (fetchingPictures_.contains(url) || failedPictures_.contains(url) ||
            images.cached(QUrl(url))) {
            continue;
        }
        fetchingPictures_.insert(url);
        QPointer<CatalogListView> self(this);
        images.load(QUrl(url))
            .then(this,
                  [self, url](const QImage&) {
                      if (!self) return;
                      self->fetchingPictures_.remove(url);
                      self->viewport()->update();
                  })
            .onFailed(this, [self, url](const std::exception&) {
                if (!self) return;
                self->fetchingPictures_.remove(url);
                self->failedPictures_.insert(url);
                self->viewport()->update();
            });
    }
}

void CatalogListView::paintCardImage(QPainter& painter, int index, const QRectF& box) {
    const CardModel& card = cards_.at(index);
    const CardImageLayout layout =
        cardImageLayout(usePortrait_, card.isLandscapeImage(), CardImageOptions{});
    const PictureLook look = pictureLook(index);
    const std::optional<QImage> image =
        look == PictureLook::Picture ? NetworkImageService::shared().cached(QUrl(card.cardImageUrl))
                                     : std::nullopt;
    if (look == PictureLook::Failure) paintCardPictureFailure(painter, box);
    paintCardPicture(painter, box, layout, image ? &*image : nullptr);
}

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
    painter.setClipRect(
        QRect(rect.left(), rect.top() + lineHeight, rect.width(), cs::kPanelEdgeHeight));
    painter.setPen(QPen(QColor::fromRgba(cs::kPanelBorderColor), style::kHairlineWidth));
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
