/*
 * Paints the ranked card estimates as fixed-height rows showing rank, card picture, name, company
 * or held-card note, monthly figure and a detail line. Activating a row toggles an inline
 * breakdown beneath it. Each breakdown is a real child widget of the viewport, made the first time
 * its row opens and then kept in breakdowns_, keyed by row and only hidden when closed. A row's
 * position is its index times kRowHeight plus the heights of the open breakdowns above it.
 * relayout places the breakdowns again after any toggle, resize or layout request.
 * RankingBreakdown stacks wrapped title and text pairs: one per benefit, then the totals, then the
 * held-card comparison if a backtest exists.
 */
#include "ranking_list.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "advisor_style.h"
#include "advisor_widgets.h"
#include "app_utils.h"
#include "card_image.h"
#include "estimate_texts.h"
#include "network_image_service.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {
namespace as = advisor_style;

namespace {}  // namespace

// --- RankingList -----------------------------------------------------------------------

RankingList::RankingList(const ScreenServices& services, std::vector<CardEstimate> ranking,
                         std::map<QString, HeldCardBacktest> backtests, QWidget* parent)
    : PaintedListView(parent),
      services_(services),
      ranking_(std::move(ranking)),
      backtests_(std::move(backtests)),
      expanded_(ranking_.size(), false) {
    // expanded_ has one flag per ranked card, all false at first, so every row starts closed.
    setObjectName(QStringLiteral("RankingList"));
    setAccessibleName(QStringLiteral("연회비 반영 월 혜택 순 카드 목록"));
    viewport()->setCursor(Qt::PointingHandCursor);
    // A row opens into its breakdown, and closes again.
    connect(this, &PaintedListView::rowActivated, this,
            [this](int row) { setExpanded(row, !isExpanded(row)); });
    // Its height follows its width (the breakdowns' texts wrap), not a fixed hint.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets an enclosing layout size the list to its full content height at the
    // width it is given.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString RankingList::figureText(const CardEstimate& estimate) {
    return estimate_texts::figure(estimate);
}

// Backtests are looked up by the row card's qdCardId. The result is nullptr when that card has
// none.
const HeldCardBacktest* RankingList::backtest(int row) const {
    const auto found = backtests_.find(estimate(row).card.qdCardId);
    return found == backtests_.end() ? nullptr : &found->second;
}

// A card whose status is not Estimated shows its statusText. Otherwise the line lists up to three
// of the largest contributions. Asking for four shows whether more exist: five paying benefits
// give the three texts followed by " · …".
QString RankingList::detailText(const CardEstimate& estimate) {
    if (estimate.status != CardEstimate::Status::Estimated) return estimate.statusText;
    const QString text = estimate.largestContributionsText(3);
    if (text.isEmpty()) return QStringLiteral("내 소비에 맞는 혜택이 없어요");
    // More paying benefits than the three shown.
    return estimate.largestContributions(4).size() > 3 ? text + QStringLiteral(" · …") : text;
}

// Builds the row's accessible name, for example "1위 <name>, <company>, <figure>, <detail>", with
// the held-card note appended only when there is one.
QString RankingList::rowName(int row) const {
    const CardEstimate& card = estimate(row);
    const QString held = estimate_texts::held(backtest(row));
    return QStringLiteral("%1위 %2, %3, %4, %5")
               .arg(row + 1)
               .arg(card.card.qdCardName, card.card.qdCardCompany, figureText(card),
                    detailText(card)) +
           (held.isEmpty() ? QString() : QStringLiteral(", ") + held);
}

// Rows outside the list count as closed, so callers need no bounds check.
bool RankingList::isExpanded(int row) const {
    return row >= 0 && row < rowCount() && expanded_[size_t(row)];
}

RankingBreakdown* RankingList::breakdown(int row) const {
    const auto found = breakdowns_.find(row);
    return found == breakdowns_.end() ? nullptr : found->second;
}

// Does nothing for out-of-range rows or when the state is already as asked. Closing keeps the
// breakdown widget, so opening the same row again reuses it.
void RankingList::setExpanded(int row, bool expanded) {
    if (row < 0 || row >= rowCount() || isExpanded(row) == expanded) return;
    expanded_[size_t(row)] = expanded;
    if (expanded && !breakdown(row)) {
        auto* made = new RankingBreakdown(estimate(row), backtest(row), viewport());
        // Polishing applies the style before the first heightForWidth, so the height measured
        // before the widget is shown is already correct.
        made->ensurePolished();            // measured before it is first shown
        made->setCursor(Qt::ArrowCursor);  // only the rows open and close
        breakdowns_[row] = made;
    }
    relayout();
    // Both flags are marked as changed because a toggle flips expanded and collapsed together.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    notifyAccessibleStateChange(this, row, changed);
    // Asks the host to scroll the row and its open breakdown into view, as one rect from the row's
    // top.
    if (expanded) {
        emit revealRequested(QRect(0, rowTop(row), viewport()->width(),
                                   as::kRowHeight + breakdownHeight(row, viewport()->width())));
    }
}

// Zero for a closed row. An open one reports its height for the width, and sizeHint is used when
// heightForWidth returns -1.
int RankingList::breakdownHeight(int row, int width) const {
    if (!isExpanded(row)) return 0;
    const RankingBreakdown* shown = breakdown(row);
    const int height = shown->heightForWidth(width);
    return height >= 0 ? height : shown->sizeHint().height();
}

// breakdowns_ is a std::map ordered by row, so the loop adds only the breakdowns above this row
// and stops at the first one at or below it. Closed ones add 0. With row 1 open at 120 px, row 3
// starts at 3 × kRowHeight + 120.
int RankingList::rowTop(int row) const {
    int top = row * as::kRowHeight;
    for (const auto& [opened, shown] : breakdowns_) {
        if (opened >= row) break;
        top += breakdownHeight(opened, viewport()->width());
    }
    return top;
}

QRect RankingList::rowGeometry(int row) const {
    return QRect(0, rowTop(row), viewport()->width(), as::kRowHeight);
}

// The scroll extent is the full content height at the viewport's current width.
int RankingList::scrollHeight() const {
    return heightForWidth(viewport()->width());
}

int RankingList::heightForWidth(int width) const {
    int height = rowCount() * as::kRowHeight;
    for (const auto& [opened, shown] : breakdowns_) height += breakdownHeight(opened, width);
    return height;
}

// Reports its preferred size at the content's maximum width.
QSize RankingList::sizeHint() const {
    return {style::kContentMaxWidth, heightForWidth(style::kContentMaxWidth)};
}

// Shows each open breakdown directly under its row at the viewport's width and hides the closed
// ones. It then updates the scroll range, the size hint and the paint.
void RankingList::relayout() {
    const int width = viewport()->width();
    for (const auto& [row, shown] : breakdowns_) {
        shown->setVisible(isExpanded(row));
        if (isExpanded(row))
            shown->setGeometry(0, rowTop(row) + as::kRowHeight, width, breakdownHeight(row, width));
    }
    updateScrollRange();
    updateGeometry();
    viewport()->update();
}

bool RankingList::viewportEvent(QEvent* event) {
    // An opened breakdown changed its size.
    if (event->type() == QEvent::LayoutRequest) relayout();
    return PaintedListView::viewportEvent(event);
}

// Wrapped texts can change height at a new width, which moves every row below them.
void RankingList::resizeEvent(QResizeEvent* event) {
    PaintedListView::resizeEvent(event);
    // The breakdowns' texts wrap anew.
    relayout();
}

// Every row is expandable. Its expanded and collapsed flags always mirror expanded_.
AccessibleItem RankingList::rowAccessibleItem(int index) const {
    AccessibleItem item;
    item.role = QAccessible::ListItem;
    item.name = rowName(index);
    item.state.expandable = true;
    item.state.expanded = isExpanded(index);
    item.state.collapsed = !isExpanded(index);
    return item;
}

// Lays the row out left to right inside the padded rect: a fixed-width rank column, then the
// picture frame, then stacked text lines in the remaining width.
void RankingList::paintRow(QPainter& painter, int row, const QRect& rect, RowState state) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const CardEstimate& card = estimate(row);
    painter.fillRect(rect, QColor::fromRgba(palette::kWhite));
    if (state.hovered) painter.fillRect(rect, QColor::fromRgba(style::kHoverVeil));
    // A 1 px separator along the row's bottom edge.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1),
                     QColor::fromRgba(as::kRowSeparatorColor));

    const int pad = as::kRowPadding;
    QRectF area = QRectF(rect).adjusted(pad, pad, -pad, -pad);
    painter.setFont(textFont(as::kRowRankSize, style::kWeightBold));
    painter.setPen(QColor::fromRgba(as::kRowRankColor));
    painter.drawText(QRectF(area.left(), area.top(), as::kRowRankWidth, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::number(row + 1));
    area.setLeft(area.left() + as::kRowRankWidth);

    // The picture in its frame, fetched when the row is first painted.
    const CardImageLayout layout = cardImageLayout(services_.preferences.getUsePortraitCardImage(),
                                                   card.card.isLandscapeImage(), {});
    // A portrait frame is the full kRowPictureHeight. Otherwise it is two thirds of that height.
    // In both cases the width is the height times the layout's aspect ratio, and the frame is
    // centred vertically.
    const double frameHeight =
        layout.portraitFrame ? as::kRowPictureHeight : as::kRowPictureHeight * 2.0 / 3.0;
    const QRectF frame(area.left(), area.center().y() - frameHeight / 2,
                       frameHeight * layout.aspectRatio, frameHeight);
    const QUrl url(card.card.cardImageUrl);
    const std::optional<QImage> image = services_.images.cached(url);
    paintCardPicture(painter, frame, layout, image ? &*image : nullptr);
    // Each URL is requested at most once per list, because requestedPictures_ is never cleared.
    // Rows without a cached image paint the frame without a picture until the load finishes and
    // triggers a repaint.
    if (!image && !url.isEmpty() && !requestedPictures_.contains(card.card.cardImageUrl)) {
        requestedPictures_.insert(card.card.cardImageUrl);
        QPointer<RankingList> self(this);
        // The callback checks the QPointer before touching the list.
        services_.images.load(url).then(this, [self](const QImage&) {
            if (self) self->viewport()->update();
        });
    }
    area.setLeft(frame.right() + as::kRowPictureGap);

    // Draws one line, elided to the area's width, starting at top, and returns where the next line
    // begins: the font height plus kRowLineGap further down.
    const auto line = [&](const QString& text, const QFont& font, const QColor& colour,
                          double top) {
        painter.setFont(font);
        painter.setPen(colour);
        const QFontMetricsF metrics(font);
        painter.drawText(QRectF(area.left(), top, area.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, area.width()));
        return top + metrics.height() + as::kRowLineGap;
    };
    double top = area.top();
    top = line(card.card.qdCardName, textFont(as::kRowNameSize, style::kWeightBold),
               QColor::fromRgba(as::kRowNameColor), top);
    const QString held = estimate_texts::held(backtest(row));
    // Without a held-card note the second line is the plain company name. With one, it is the
    // company and the note together, in bold and the held colour.
    if (held.isEmpty()) {
        top = line(card.card.qdCardCompany, textFont(as::kRowCompanySize, style::kWeightRegular),
                   QColor::fromRgba(as::kRowCompanyColor), top);
    } else {
        top = line(card.card.qdCardCompany + QStringLiteral(" · ") + held,
                   textFont(as::kRowCompanySize, style::kWeightBold),
                   QColor::fromRgba(as::kRowHeldColor), top);
    }
    // The figure uses the theme's primary colour only when the card has a figure above zero. A
    // missing or non-positive figure uses the negative colour.
    const bool positive = card.hasFigure() && card.figure > 0;
    top = line(figureText(card), textFont(as::kRowFigureSize, style::kWeightBold),
               positive ? services_.preferences.getThemeData().primary
                        : QColor::fromRgba(as::kRowNegativeFigureColor),
               top);
    // Only RequiredSpendingNotMet switches the detail line to the warning colour.
    const bool warning = card.status == CardEstimate::Status::RequiredSpendingNotMet;
    line(detailText(card), textFont(as::kRowDetailSize, style::kWeightRegular),
         QColor::fromRgba(warning ? as::kRowWarningColor : as::kRowDetailColor), top);
}

// --- RankingBreakdown ----------------------------------------------------------------

RankingBreakdown::RankingBreakdown(const CardEstimate& estimate, const HeldCardBacktest* backtest,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("RankingBreakdown"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(as::kBreakdownPadding, as::kBreakdownPadding, as::kBreakdownPadding,
                               as::kBreakdownPadding);
    column->setSpacing(as::kBreakdownItemGap);
    // Each item is a wrapped title over a wrapped text, in a plain widget whose accessible name is
    // "title: text". lines() reads that name back.
    const auto add = [&](const QString& title, const QString& text, QRgb colour) {
        auto* item = new QWidget;
        auto* lines = new QVBoxLayout(item);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(as::kRowLineGap);
        lines->addWidget(wrappedLabel(title, as::kBreakdownTitleSize, style::kWeightBold,
                                      as::kBreakdownTitleColor));
        lines->addWidget(wrappedLabel(text, as::kBreakdownTextSize, style::kWeightRegular, colour));
        item->setAccessibleName(title + QStringLiteral(": ") + text);
        column->addWidget(item);
    };
    for (const BenefitContribution& benefit : estimate.breakdown) {
        const QString title = benefit.category + QStringLiteral(" · ") + benefit.summary;
        // An excluded benefit shows the exclusion label and its reason in the excluded colour,
        // instead of its computed text.
        if (benefit.isExcluded()) {
            add(title,
                BenefitSummaryReader::kExcluded + QStringLiteral(": ") + benefit.exclusionReason,
                as::kBreakdownExcludedColor);
            continue;
        }
        add(title, estimate_texts::benefit(benefit), as::kBreakdownTextColor);
    }
    const QStringList totals = estimate_texts::totals(estimate);
    // The first totals entry becomes the title and the rest are joined with arrows: ["A","B","C"]
    // gives title A and text "B → C". This relies on totals returning at least one entry.
    add(totals.first(), totals.mid(1).join(QStringLiteral(" → ")), as::kBreakdownTextColor);
    if (backtest) {
        QString title = estimate_texts::held(backtest);
        // The comparison is added only when both the recent estimate and the amount paid are
        // known. Difference is estimate minus paid: 12,000 estimated against 10,000 paid gives
        // +2,000. A zero or negative difference gets no "+".
        if (backtest->recentMonthlyEstimate && backtest->recentMonthlyPaid) {
            const qint64 difference =
                *backtest->recentMonthlyEstimate - *backtest->recentMonthlyPaid;
            title += QStringLiteral(" · 같은 승인으로 계산한 혜택 월 %1 (차이 %2%3)")
                         .arg(estimate_texts::won(*backtest->recentMonthlyEstimate),
                              difference > 0 ? QStringLiteral("+") : QString(),
                              estimate_texts::won(difference));
        }
        add(title, estimate_texts::backtest(*backtest).join(QLatin1Char('\n')),
            as::kBreakdownTextColor);
    }
}

// Collects the accessible names of the direct child widgets, which are the items added in the
// constructor. Children without a name are skipped.
QStringList RankingBreakdown::lines() const {
    QStringList lines;
    for (QWidget* item : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!item->accessibleName().isEmpty()) lines << item->accessibleName();
    }
    return lines;
}

// Fills only the background. The labels paint themselves on top.
void RankingBreakdown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(as::kBreakdownBackground));
}
}  // namespace quendra
