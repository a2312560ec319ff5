/*
 * Implements the paged view and its dots. MyCardPageView keeps one slot per page in pages_. A slot
 * is filled by addPage, or later by the PageBuilder the first time page() looks at that index.
 * Each built page sits (index minus current) widths from the left, plus the drag offset, so the
 * pages form a horizontal strip that only shows the current page, or the current page and one
 * neighbour during a drag. turnTo and showPage both emit currentIndexChanged; only turnTo also
 * emits pageTurned. PageDots repaints on currentIndexChanged and turns the view through turnTo.
 */
#include "my_card_page_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "focus_ring.h"
#include "metrics.h"
#include "my_card_detail_style.h"
#include "timeline_box.h"

namespace quendra {
namespace ms = mycard_style;

namespace {
// A page that trades height for width gives its height at that width. Otherwise the larger of its
// hint and its minimum is used, so a minimum taller than the hint is honoured.
int pageHeight(const QWidget* page, int width) {
    if (page->hasHeightForWidth()) return page->heightForWidth(width);
    return qMax(page->sizeHint().height(), page->minimumHeight());
}
}  // namespace

MyCardPageView::MyCardPageView(QWidget* parent)
    : QWidget(parent), wheelCooldownMs_(ms::kWheelCooldownMs) {
    setObjectName(QStringLiteral("MyCardPageView"));
    // StrongFocus lets a click or Tab give the view focus, so keyPressEvent receives Left and
    // Right.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleDescription(QStringLiteral("왼쪽, 오른쪽 화살표로 페이지를 넘깁니다."));
    FocusRing::attach(this, metrics::kPanelCornerRadius);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height-for-width flag has to be set on a copy of the policy and written back, because
    // setSizePolicy takes the whole policy.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MyCardPageView::addPage(QWidget* page) {
    page->setParent(this);
    pages_.push_back(page);
    // Only the page that lands at the current index is shown; with current_ at 0, later pages
    // added stay hidden.
    page->setVisible(int(pages_.size()) - 1 == current_);
    placePages();
    updateGeometry();
}

void MyCardPageView::setPages(int count, PageBuilder build) {
    // Deletes every page built so far, then leaves count empty slots (none for a negative count),
    // to be built by page() on demand.
    for (QWidget* page : pages_) delete page;
    pages_.assign(std::size_t(qMax(0, count)), nullptr);
    build_ = std::move(build);
    // The new set opens on its first page without emitting currentIndexChanged.
    current_ = 0;
    // A drag over the old pages ends with them.
    pressed_ = false;
    dragging_ = false;
    offset_ = 0;
    placePages();
    updateGeometry();
}

QWidget* MyCardPageView::page(int index) const {
    // A reference into the slot, so a page built here is kept. pages_ is mutable so that const
    // callers such as heightForWidth can build the current page. at() throws for an index outside
    // the slots.
    QWidget*& page = pages_.at(std::size_t(index));
    // Without a builder an empty slot stays null, and nullptr is returned.
    if (!page && build_) {
        page = build_(index);
        page->setParent(const_cast<MyCardPageView*>(this));
        page->setVisible(index == current_);
        // Placed as placePages would place it, at its own height; placePages later stretches the
        // current page to the view's height.
        page->setGeometry((index - current_) * width(), 0, width(), pageHeight(page, width()));
    }
    return page;
}

void MyCardPageView::setCurrentIndex(int index) {
    // Out-of-range or already shown indexes are ignored, so currentIndexChanged fires only on a
    // real change.
    if (index < 0 || index >= count() || index == current_) return;
    showPage(index);
}

bool MyCardPageView::turnTo(int index) {
    if (index < 0 || index >= count() || index == current_) return false;
    showPage(index);
    emit pageTurned(index);
    return true;
}

void MyCardPageView::showPage(int index) {
    if (index < 0 || index >= count()) return;
    current_ = index;
    offset_ = 0;
    // Builds the new current page if needed, so the comparison below has a non-null slot to match.
    page(current_);
    for (QWidget* built : pages_) {
        // Hides every built page but the current one, including a neighbour revealed by a drag.
        if (built) built->setVisible(built == pages_[std::size_t(current_)]);
    }
    placePages();
    // The new page may be of another height, so the layout asks heightForWidth again.
    updateGeometry();
    emit currentIndexChanged(index);
}

int MyCardPageView::heightForWidth(int width) const {
    if (pages_.empty()) return 0;
    return pageHeight(page(current_), width);
}

QSize MyCardPageView::sizeHint() const {
    if (pages_.empty()) return {0, 0};
    const QSize hint = page(current_)->sizeHint();
    // Before the view has any width, the page's own hint height is used; after that, the height at
    // the actual width.
    return {hint.width(), width() > 0 ? heightForWidth(width()) : hint.height()};
}

QSize MyCardPageView::minimumSizeHint() const {
    // No minimum width, so the view can shrink with its parent, but never below the current page's
    // height.
    return {0, sizeHint().height()};
}

void MyCardPageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePages();
}

void MyCardPageView::placePages() {
    for (int i = 0; i < count(); ++i) {
        QWidget* page = pages_[std::size_t(i)];
        if (!page) continue;
        // E.g. width 300, current 1, offset 40: page 0 at -260, page 1 at 40, page 2 at 340.
        const int x = (i - current_) * width() + int(std::lround(offset_));
        // Only the current page fills the view's height; a neighbour keeps its own height while it
        // slides in.
        page->setGeometry(x, 0, width(), i == current_ ? height() : pageHeight(page, width()));
    }
}

void MyCardPageView::mousePressEvent(QMouseEvent* event) {
    // Without pages there is nothing to drag.
    if (event->button() != Qt::LeftButton || pages_.empty()) return QWidget::mousePressEvent(event);
    // A press only arms a drag; mouseMoveEvent decides whether it becomes one.
    pressed_ = true;
    dragging_ = false;
    pressPos_ = event->position();
    event->accept();
}

void MyCardPageView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || pages_.empty()) return QWidget::mouseMoveEvent(event);
    const QPointF delta = event->position() - pressPos_;
    // The drag starts once the horizontal movement passes kDragStartDistance and outweighs the
    // vertical movement, so click jitter or a mostly vertical gesture moves no page.
    if (!dragging_ && std::abs(delta.x()) > ms::kDragStartDistance &&
        std::abs(delta.x()) > std::abs(delta.y()))
        dragging_ = true;
    if (!dragging_) return;
    // No page before the first or after the last: the edge pages do not move away.
    double offset = delta.x();
    // E.g. on page 0 a rightward drag (positive offset) is clamped to 0, and nothing moves.
    if ((offset > 0 && current_ == 0) || (offset < 0 && current_ == count() - 1)) offset = 0;
    offset_ = offset;
    // A positive offset pulls the strip right and reveals the page before; a negative offset
    // reveals the page after.
    const int neighbour = offset_ > 0 ? current_ - 1 : current_ + 1;
    // The neighbour is built on demand so it can be drawn sliding in.
    if (offset_ != 0 && neighbour >= 0 && neighbour < count()) page(neighbour);
    for (int i = 0; i < count(); ++i) {
        if (QWidget* built = pages_[std::size_t(i)])
            built->setVisible(i == current_ || (offset_ != 0 && i == neighbour));
    }
    placePages();
    event->accept();
}

void MyCardPageView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    // Copied before turnTo or showPage reset offset_ to 0.
    const double offset = offset_;
    const bool dragged = dragging_;
    dragging_ = false;
    event->accept();
    // On a width w, the drag must pass w times kDragTurnShare. turnTo returns false past either
    // end, and the pages then snap back.
    if (dragged && std::abs(offset) > width() * ms::kDragTurnShare &&
        turnTo(offset > 0 ? current_ - 1 : current_ + 1))
        return;
    // showPage on the same index clears the offset, hides the neighbour and re-places the pages.
    // This restores the strip after a short drag or a plain click.
    showPage(current_);  // back into place
}

void MyCardPageView::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    // Only a non-zero horizontal delta at least as large as the vertical one turns pages.
    if (angle.x() == 0 || std::abs(angle.x()) < std::abs(angle.y())) {
        event->ignore();  // vertical: the page scrolls
        return;
    }
    event->accept();
    // A touchpad swipe sends many small steps: one swipe turns one page.
    if (sinceWheelTurn_.isValid() && sinceWheelTurn_.elapsed() < wheelCooldownMs_) return;
    wheelAccumulated_ += angle.x();
    // Small steps add up until they reach kWheelStep in either direction.
    if (std::abs(wheelAccumulated_) < ms::kWheelStep) return;
    // Content moves with the fingers: a positive step (leftwards content) shows the page before.
    const int target = wheelAccumulated_ > 0 ? current_ - 1 : current_ + 1;
    // The sum is cleared even when turnTo fails at an end, so pushing past the last page stores no
    // turn.
    wheelAccumulated_ = 0;
    // The cooldown restarts only after an actual turn.
    if (turnTo(target)) sinceWheelTurn_.start();
}

void MyCardPageView::keyPressEvent(QKeyEvent* event) {
    // At the first or last page, or for any other key, the event falls through to QWidget.
    if (event->key() == Qt::Key_Left && turnTo(current_ - 1)) return;
    if (event->key() == Qt::Key_Right && turnTo(current_ + 1)) return;
    QWidget::keyPressEvent(event);
}

// --- PageDots ------------------------------------------------------------------

PageDots::PageDots(MyCardPageView* view, const QColor& point, QWidget* parent)
    : QWidget(parent), view_(view), point_(point) {
    setObjectName(QStringLiteral("PageDots"));
    setFixedHeight(ms::kDotHitSize);
    // Repaints on every current-page change, whether from a turn or from setCurrentIndex.
    connect(view, &MyCardPageView::currentIndexChanged, this, qOverload<>(&QWidget::update));
}

QPoint PageDots::dotCentre(int index) const {
    const int n = view_ ? view_->count() : 0;
    const int pitch = ms::kDotSize + ms::kDotGap;
    // The drawn row is n dots plus n-1 gaps, and it is centred in the widget.
    const int total = n * ms::kDotSize + std::max(0, n - 1) * ms::kDotGap;
    // E.g. width 100 with 3 dots of 8 and gaps of 6: total 36, left 32, centres at 36, 50 and 64.
    const int left = (width() - total) / 2;
    return {left + index * pitch + ms::kDotSize / 2, height() / 2};
}

QSize PageDots::sizeHint() const {
    const int n = view_ ? view_->count() : 0;
    // The hint counts one gap per dot, so it is one gap wider than the drawn row.
    return {n * (ms::kDotSize + ms::kDotGap), ms::kDotHitSize};
}

void PageDots::paintEvent(QPaintEvent*) {
    if (!view_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < view_->count(); ++i) {
        painter.setBrush(i == view_->currentIndex() ? point_
                                                    : QColor::fromRgba(ms::kDotInactiveColor));
        const QPoint centre = dotCentre(i);
        painter.drawEllipse(QPointF(centre), ms::kDotSize / 2.0, ms::kDotSize / 2.0);
    }
}

int PageDots::accessibleItemCount() const {
    return view_ ? view_->count() : 0;
}

AccessibleItem PageDots::accessibleItem(int index) const {
    AccessibleItem item;
    if (!view_ || index < 0 || index >= view_->count()) return item;
    item.role = QAccessible::PageTab;
    // Pages are named 1-based, out of the page count.
    item.name = QStringLiteral("%1 / %2 페이지").arg(index + 1).arg(view_->count());
    item.state.selectable = true;
    item.state.selected = index == view_->currentIndex();
    const QPoint centre = dotCentre(index);
    // The reported rectangle is the same column kDotHitSize wide that mousePressEvent accepts.
    item.rect = QRect(centre.x() - ms::kDotHitSize / 2, 0, ms::kDotHitSize, height());
    return item;
}

void PageDots::accessiblePress(int item) {
    // Goes through turnTo, so a screen reader's press counts as a user turn and emits pageTurned.
    if (view_) view_->turnTo(item);
}

void PageDots::mousePressEvent(QMouseEvent* event) {
    if (!view_) return;
    for (int i = 0; i < view_->count(); ++i) {
        const QPoint centre = dotCentre(i);
        // Only the horizontal distance counts, so a click anywhere in the dot's column hits it;
        // the first matching dot wins.
        if (std::abs(event->position().x() - centre.x()) <= ms::kDotHitSize / 2.0) {
            view_->turnTo(i);
            event->accept();
            return;
        }
    }
    // A click between dots is passed on.
    QWidget::mousePressEvent(event);
}

}  // namespace quendra
