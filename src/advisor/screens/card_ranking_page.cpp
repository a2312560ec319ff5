#include "card_ranking_page.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QSizePolicy>
#include <QSpinBox>
#include <QVBoxLayout>

#include "advisor_style.h"
#include "advisor_widgets.h"
#include "app_utils.h"
#include "card_image.h"
#include "estimate_texts.h"
#include "focus_ring.h"
#include "network_image_service.h"
#include "shared_widgets.h"
#include "spending_profile_source.h"
#include "title_bar.h"
#include "uiutils.h"

namespace quendra {
namespace as = advisor_style;
using Kind = CardRankingState::Kind;

namespace {

QString monthText(const QString& yyyymm) {
    return yyyymm.left(4) + QLatin1Char('.') + yyyymm.mid(4);
}

QLabel* wrappedLabel(const QString& text, int size, int weight, QRgb colour) {
    QLabel* label = makeLabel(text, size, weight, colour);
    label->setWordWrap(true);
    return label;
}

// "주유 1,700원/L · 포인트 1원 · 마일 15원"
QString conversionsText(const AdvisorConversions& conversions) {
    return QStringLiteral("주유 %1/L · 포인트 %2 · 마일 %3")
        .arg(wonText(conversions.fuelPricePerLitre), wonText(conversions.pointValue),
             wonText(conversions.mileValue));
}

QSpinBox* wonField(qint64 value, qint64 minimum, const QString& name) {
    auto* field = new QSpinBox;
    field->setRange(int(minimum), int(AdvisorConversions::kMaxValue));
    field->setValue(int(value));
    field->setSuffix(QStringLiteral("원"));
    field->setGroupSeparatorShown(true);
    field->setAccessibleName(name);
    return field;
}

}  // namespace

// --- ConversionsDialog ---------------------------------------------------------------

ConversionsDialog::ConversionsDialog(const AdvisorConversions& conversions, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("환산 기준 변경"));
    auto* form = new QFormLayout;
    fuel_ = wonField(conversions.fuelPricePerLitre, 1, QStringLiteral("주유 1리터 가격"));
    point_ = wonField(conversions.pointValue, 0, QStringLiteral("포인트 1점의 가치"));
    mile_ = wonField(conversions.mileValue, 0, QStringLiteral("1마일의 가치"));
    form->addRow(fuel_->accessibleName(), fuel_);
    form->addRow(point_->accessibleName(), point_);
    form->addRow(mile_->accessibleName(), mile_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("저장"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this,
            [this] { emit conversionsChosen(this->conversions()); });
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
}

AdvisorConversions ConversionsDialog::conversions() const {
    AdvisorConversions conversions;
    conversions.fuelPricePerLitre = fuel_->value();
    conversions.pointValue = point_->value();
    conversions.mileValue = mile_->value();
    return conversions;
}

// --- RankingList -----------------------------------------------------------------------

RankingList::RankingList(const ScreenServices& services, std::vector<CardEstimate> ranking,
                         std::map<QString, HeldCardBacktest> backtests, QWidget* parent)
    : QWidget(parent),
      services_(services),
      ranking_(std::move(ranking)),
      backtests_(std::move(backtests)),
      expanded_(ranking_.size(), false) {
    setObjectName(QStringLiteral("RankingList"));
    setAccessibleName(QStringLiteral("연회비 반영 월 혜택 순 카드 목록"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // Its height follows its width (the breakdowns' texts wrap), not a fixed hint.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString RankingList::figureText(const CardEstimate& estimate) {
    return estimate_texts::figure(estimate);
}

const HeldCardBacktest* RankingList::backtest(int row) const {
    const auto found = backtests_.find(estimate(row).card.qdCardId);
    return found == backtests_.end() ? nullptr : &found->second;
}

QString RankingList::detailText(const CardEstimate& estimate) {
    if (estimate.status != CardEstimate::Status::Estimated) return estimate.statusText;
    const QString text = estimate.largestContributionsText(3);
    if (text.isEmpty()) return QStringLiteral("내 소비에 맞는 혜택이 없어요");
    // More paying benefits than the three shown.
    return estimate.largestContributions(4).size() > 3 ? text + QStringLiteral(" · …") : text;
}

QString RankingList::rowName(int row) const {
    const CardEstimate& card = estimate(row);
    const QString held = estimate_texts::held(backtest(row));
    return QStringLiteral("%1위 %2, %3, %4, %5")
               .arg(row + 1)
               .arg(card.card.qdCardName, card.card.qdCardCompany, figureText(card),
                    detailText(card)) +
           (held.isEmpty() ? QString() : QStringLiteral(", ") + held);
}

bool RankingList::isExpanded(int row) const {
    return row >= 0 && row < rowCount() && expanded_[size_t(row)];
}

RankingBreakdown* RankingList::breakdown(int row) const {
    const auto found = breakdowns_.find(row);
    return found == breakdowns_.end() ? nullptr : found->second;
}

void RankingList::setExpanded(int row, bool expanded) {
    if (row < 0 || row >= rowCount() || isExpanded(row) == expanded) return;
    expanded_[size_t(row)] = expanded;
    if (expanded && !breakdown(row)) {
        auto* made = new RankingBreakdown(estimate(row), backtest(row), this);
        made->ensurePolished();            // measured before it is first shown
        made->setCursor(Qt::ArrowCursor);  // only the rows open and close
        breakdowns_[row] = made;
    }
    relayout();
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    notifyAccessibleStateChange(this, row, changed);
    if (expanded) {
        emit revealRequested(
            QRect(0, rowTop(row), width(), as::kRowHeight + breakdownHeight(row, width())));
    }
}

void RankingList::setFocusedRow(int row) {
    if (rowCount() == 0) return;
    focused_ = qBound(0, row, rowCount() - 1);
    update();
    emit revealRequested(rowRect(focused_));
    if (hasFocus()) notifyAccessibleItemFocus(this, focused_);
}

int RankingList::breakdownHeight(int row, int width) const {
    if (!isExpanded(row)) return 0;
    const RankingBreakdown* shown = breakdown(row);
    const int height = shown->heightForWidth(width);
    return height >= 0 ? height : shown->sizeHint().height();
}

int RankingList::rowTop(int row) const {
    int top = row * as::kRowHeight;
    for (const auto& [opened, shown] : breakdowns_) {
        if (opened >= row) break;
        top += breakdownHeight(opened, width());
    }
    return top;
}

int RankingList::rowAt(int y) const {
    int offset = 0;  // the opened breakdowns above
    for (const auto& [opened, shown] : breakdowns_) {
        const int bottom = (opened + 1) * as::kRowHeight + offset;
        if (y < bottom) break;
        const int height = breakdownHeight(opened, width());
        if (y < bottom + height) return -1;  // on the breakdown
        offset += height;
    }
    const int row = (y - offset) / as::kRowHeight;
    return y >= 0 && row < rowCount() ? row : -1;
}

QRect RankingList::rowRect(int row) const {
    return QRect(0, rowTop(row), width(), as::kRowHeight);
}

int RankingList::heightForWidth(int width) const {
    int height = rowCount() * as::kRowHeight;
    for (const auto& [opened, shown] : breakdowns_) height += breakdownHeight(opened, width);
    return height;
}

QSize RankingList::sizeHint() const {
    return {style::kContentMaxWidth, heightForWidth(style::kContentMaxWidth)};
}

void RankingList::relayout() {
    for (const auto& [row, shown] : breakdowns_) {
        shown->setVisible(isExpanded(row));
        if (isExpanded(row))
            shown->setGeometry(0, rowTop(row) + as::kRowHeight, width(),
                               breakdownHeight(row, width()));
    }
    updateGeometry();
    update();
}

bool RankingList::event(QEvent* event) {
    // An opened breakdown changed its size.
    if (event->type() == QEvent::LayoutRequest) relayout();
    return QWidget::event(event);
}

void RankingList::resizeEvent(QResizeEvent*) {
    // The breakdowns' texts wrap anew.
    relayout();
}

AccessibleItem RankingList::accessibleItem(int index) const {
    AccessibleItem item;
    if (index < 0 || index >= rowCount()) return item;
    item.role = QAccessible::ListItem;
    item.name = rowName(index);
    item.state.focusable = true;
    item.state.focused = hasFocus() && index == focused_;
    item.state.expandable = true;
    item.state.expanded = isExpanded(index);
    item.state.collapsed = !isExpanded(index);
    item.rect = rowRect(index);
    return item;
}

void RankingList::accessiblePress(int item) {
    setExpanded(item, !isExpanded(item));
}

void RankingList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect dirty = event->rect();
    // Only the rows in the part to paint.
    for (int row = qMax(0, rowAt(dirty.top())); row >= 0 && row < rowCount(); ++row) {
        const QRect rect = rowRect(row);
        if (rect.top() > dirty.bottom()) break;
        if (rect.bottom() >= dirty.top()) paintRow(painter, row, rect);
    }
}

void RankingList::paintRow(QPainter& painter, int row, const QRect& rect) {
    const CardEstimate& card = estimate(row);
    painter.fillRect(rect, QColor::fromRgba(palette::kWhite));
    if (row == hovered_) painter.fillRect(rect, QColor::fromRgba(style::kHoverVeil));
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
    const double frameHeight =
        layout.portraitFrame ? as::kRowPictureHeight : as::kRowPictureHeight * 2.0 / 3.0;
    const QRectF frame(area.left(), area.center().y() - frameHeight / 2,
                       frameHeight * layout.aspectRatio, frameHeight);
    const QUrl url(card.card.cardImageUrl);
    const std::optional<QImage> image = services_.images.cached(url);
    paintCardPicture(painter, frame, layout, image ? &*image : nullptr);
    if (!image && !url.isEmpty() && !requestedPictures_.contains(card.card.cardImageUrl)) {
        requestedPictures_.insert(card.card.cardImageUrl);
        QPointer<RankingList> self(this);
        services_.images.load(url).then(this, [self](const QImage&) {
            if (self) self->update();
        });
    }
    area.setLeft(frame.right() + as::kRowPictureGap);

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
    if (held.isEmpty()) {
        top = line(card.card.qdCardCompany, textFont(as::kRowCompanySize, style::kWeightRegular),
                   QColor::fromRgba(as::kRowCompanyColor), top);
    } else {
        top = line(card.card.qdCardCompany + QStringLiteral(" · ") + held,
                   textFont(as::kRowCompanySize, style::kWeightBold),
                   QColor::fromRgba(as::kRowHeldColor), top);
    }
    const bool positive = card.hasFigure() && card.figure > 0;
    top = line(figureText(card), textFont(as::kRowFigureSize, style::kWeightBold),
               positive ? services_.preferences.getThemeData().primary
                        : QColor::fromRgba(as::kRowNegativeFigureColor),
               top);
    const bool warning = card.status == CardEstimate::Status::RequiredSpendingNotMet;
    line(detailText(card), textFont(as::kRowDetailSize, style::kWeightRegular),
         QColor::fromRgba(warning ? as::kRowWarningColor : as::kRowDetailColor), top);

    if (row == focused_ && hasFocus() && ringShown_) paintFocusRing(painter, *this, rect);
}

void RankingList::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint().y());
    if (row == hovered_) return;
    if (hovered_ >= 0) update(rowRect(hovered_));
    hovered_ = row;
    if (hovered_ >= 0) update(rowRect(hovered_));
}

void RankingList::leaveEvent(QEvent*) {
    if (hovered_ >= 0) update(rowRect(hovered_));
    hovered_ = -1;
}

void RankingList::mouseReleaseEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint().y());
    if (event->button() != Qt::LeftButton || row < 0 ||
        !rect().contains(event->position().toPoint()))
        return;
    focused_ = row;
    ringShown_ = false;  // the ring is for the keyboard
    setExpanded(row, !isExpanded(row));
    update();
}

void RankingList::keyPressEvent(QKeyEvent* event) {
    if (rowCount() == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    ringShown_ = true;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (focused_ >= 0) setExpanded(focused_, !isExpanded(focused_));
            return;
        case Qt::Key_Down:
            setFocusedRow(focused_ + 1);
            return;
        case Qt::Key_Up:
            setFocusedRow(focused_ - 1);
            return;
        case Qt::Key_Home:
            setFocusedRow(0);
            return;
        case Qt::Key_End:
            setFocusedRow(rowCount() - 1);
            return;
        default:
            if (isArrowKey(event)) return event->ignore();
            QWidget::keyPressEvent(event);
    }
}

void RankingList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    ringShown_ = event->reason() != Qt::MouseFocusReason;
    // The ring starts on the first row in view.
    if (focused_ < 0 && rowCount() > 0) {
        const int first = rowAt(visibleRegion().boundingRect().top());
        focused_ = first >= 0 ? first : 0;
    }
    if (focused_ >= 0) notifyAccessibleItemFocus(this, focused_);
    update();
}

void RankingList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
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
        if (benefit.isExcluded()) {
            add(title,
                BenefitSummaryReader::kExcluded + QStringLiteral(": ") + benefit.exclusionReason,
                as::kBreakdownExcludedColor);
            continue;
        }
        add(title, estimate_texts::benefit(benefit), as::kBreakdownTextColor);
    }
    const QStringList totals = estimate_texts::totals(estimate);
    add(totals.first(), totals.mid(1).join(QStringLiteral(" → ")), as::kBreakdownTextColor);
    if (backtest) {
        QString title = estimate_texts::held(backtest);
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

QStringList RankingBreakdown::lines() const {
    QStringList lines;
    for (QWidget* item : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!item->accessibleName().isEmpty()) lines << item->accessibleName();
    }
    return lines;
}

void RankingBreakdown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(as::kBreakdownBackground));
}

// --- CardRankingPage -----------------------------------------------------------------

CardRankingPage::CardRankingPage(CardRankingBloc& bloc, SpendingProfileSource& spending,
                                 const ScreenServices& services, QWidget* parent)
    : QWidget(parent), bloc_(bloc), spending_(spending), services_(services) {
    setObjectName(QStringLiteral("CardRankingPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleBar_ = new TitleBar(services_.preferences, kTitle, true, this);
    column->addWidget(titleBar_);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(scroll_->viewport(), QScroller::LeftMouseButtonGesture);
    column->addWidget(scroll_, 1);

    shown_ = bloc_.state();
    connect(&bloc_, &BlocBase::stateChanged, this, [this] { showState(*bloc_.state()); });
    connect(&spending_, &SpendingProfileSource::changed, this, &CardRankingPage::onSpending);
    spending_.request();
    onSpending();
}

void CardRankingPage::applyPreferences() {
    rebuild();
}

void CardRankingPage::onSpending() {
    if (spending_.status() == SpendingProfileSource::Status::Ready) {
        const SpendingProfile& profile = *spending_.profile();
        const CardRankingPageModel& model = shown_->pageModel();
        if (shown_->kind() == Kind::Initial) {
            bloc_.add<CardRankingEventStarted>(profile, spending_.heldCards());
        } else if (!model.profile.isSameSpending(profile)) {
            // A merchant moved to another category, or a new month: rank again at once.
            bloc_.add<CardRankingEventProfileChanged>(profile, spending_.heldCards());
        }
    }
    rebuild();
}

void CardRankingPage::showState(const CardRankingState& state) {
    shown_ = std::make_shared<const CardRankingState>(state);
    // Progress while pages arrive: only the figures change.
    if (state.kind() == Kind::Loading && view_ == View::Loading && progress_ &&
        spending_.status() == SpendingProfileSource::Status::Ready) {
        const CardRankingPageModel& model = state.pageModel();
        progress_->setMaximum(int(qMax<qint64>(model.totalCardCount, 0)));
        progress_->setValue(model.loadedCardCount);
        progressLabel_->setText(model.totalCardCount > 0
                                    ? QStringLiteral("카드 목록을 불러오는 중… %1 / %2장")
                                          .arg(model.loadedCardCount)
                                          .arg(model.totalCardCount)
                                    : QStringLiteral("카드 목록을 불러오는 중…"));
        progress_->setAccessibleName(progressLabel_->text());
        return;
    }
    rebuild();
}

ConversionsDialog* CardRankingPage::openConversionsDialog() {
    auto* dialog = new ConversionsDialog(shown_->pageModel().conversions, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ConversionsDialog::conversionsChosen, this,
            [this](const AdvisorConversions& conversions) {
                bloc_.add<CardRankingEventConversionsChanged>(conversions);
            });
    dialog->open();
    return dialog;
}

QWidget* CardRankingPage::buildProfilePanel(const CardRankingPageModel& model) {
    auto* panel = new AdvisorPanel;
    panel->setObjectName(QStringLiteral("ProfilePanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(as::kPanelPadding, as::kPanelPadding, as::kPanelPadding,
                               as::kPanelPadding);
    column->setSpacing(as::kProfileLineGap);
    const SpendingProfile& profile = *spending_.profile();
    column->addWidget(makeLabel(QStringLiteral("내 소비 기준"), as::kSectionTitleSize,
                                style::kWeightBold, as::kSectionTitleColor));
    const QString months = profile.months.isEmpty()
                               ? QString()
                               : monthText(profile.months.last()) + QStringLiteral(" ~ ") +
                                     monthText(profile.months.first());
    column->addWidget(wrappedLabel(QStringLiteral("최근 %1개월 (%2) · 월 평균 %3")
                                       .arg(profile.monthCount())
                                       .arg(months, wonText(profile.monthlyAverageTotal)),
                                   as::kNoteSize, style::kWeightRegular, as::kNoteColor));
    if (profile.excludedTotal != 0) {
        QLabel* excluded = wrappedLabel(
            QStringLiteral(
                "실적 제외 월 %1 (무이자 할부·세금·상품권 등: 혜택과 전월실적에서 빠져요)")
                .arg(wonText(profile.excludedMonthlyAverage)),
            as::kNoteSize, style::kWeightRegular, as::kNoteColor);
        excluded->setObjectName(QStringLiteral("ExcludedSpending"));
        column->addWidget(excluded);
    }
    for (const ProfileCategorySpending& category : profile.categories) {
        column->addWidget(UIUtils::buildLabelAndDescriptionWidget(
            category.category, QStringLiteral("월 ") + wonText(category.monthlyAverage), true));
    }
    auto* conversions = new QWidget;
    auto* row = new QHBoxLayout(conversions);
    row->setContentsMargins(0, as::kProfileLineGap, 0, 0);
    QLabel* text = wrappedLabel(QStringLiteral("환산 기준: ") + conversionsText(model.conversions),
                                as::kNoteSize, style::kWeightMedium, as::kSectionTitleColor);
    text->setObjectName(QStringLiteral("ConversionsText"));
    row->addWidget(text, 1);
    auto* change = new QPushButton(QStringLiteral("환산 기준 변경"));
    change->setObjectName(QStringLiteral("ChangeConversionsButton"));
    change->setMinimumHeight(as::kConversionButtonHeight);
    connect(change, &QPushButton::clicked, this, [this] { openConversionsDialog(); });
    row->addWidget(change);
    column->addWidget(conversions);
    if (!model.conversionsMessage.isEmpty()) {
        column->addWidget(wrappedLabel(model.conversionsMessage, as::kNoteSize,
                                       style::kWeightRegular, as::kRowWarningColor));
    }
    QLabel* note = wrappedLabel(
        QStringLiteral("혜택은 카드사가 적은 월 한도·통합 한도·건당 조건·전월실적 구간을 반영해 "
                       "계산해요. ") +
            CardEstimator::kNoCapsNote +
            QStringLiteral(": 혜택 설명에 한도가 없는 카드로, 실제 혜택은 이보다 적을 수 있어요."),
        as::kNoteSize, style::kWeightRegular, as::kNoteColor);
    note->setObjectName(QStringLiteral("NoCapsNote"));
    column->addWidget(note);
    return panel;
}

void CardRankingPage::buildRanking(QVBoxLayout* column, const CardRankingPageModel& model) {
    column->addWidget(
        makeLabel(QStringLiteral("카드 %1장 · 연회비 반영 월 혜택 순").arg(model.ranking.size()),
                  as::kSectionTitleSize, style::kWeightBold, as::kSectionTitleColor));
    auto* panel = new AdvisorPanel;
    panel->setObjectName(QStringLiteral("RankingPanel"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(style::kHairlineWidth, style::kPanelCornerRadius,
                             style::kHairlineWidth, style::kPanelCornerRadius);
    list_ = new RankingList(services_, model.ranking, model.backtests);
    connect(list_, &RankingList::revealRequested, this, [this](const QRect& rect) {
        if (!list_ || !body_) return;
        // The page takes the list's new height first (a breakdown just opened):
        // the layouts above it forget their sizes, and the page is sized anew.
        for (QWidget* above = list_->parentWidget(); above; above = above->parentWidget()) {
            above->updateGeometry();
            if (above->layout()) above->layout()->invalidate();
            if (above == body_) break;
        }
        QEvent relayout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(scroll_, &relayout);
        const QRect shown(list_->mapTo(body_.data(), rect.topLeft()), rect.size());
        // Its top stays in view when it is taller than the page.
        scroll_->ensureVisible(shown.center().x(), shown.bottom(), 0, style::kPanelCornerRadius);
        scroll_->ensureVisible(shown.center().x(), shown.top(), 0, style::kPanelCornerRadius);
    });
    rows->addWidget(list_);
    column->addWidget(panel);
}

QWidget* CardRankingPage::buildStatus() {
    const CardRankingPageModel& model = shown_->pageModel();
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, as::kPanelGap, 0, as::kPanelGap);
    column->setSpacing(as::kProfileLineGap * 2);
    progressLabel_ =
        makeLabel(model.totalCardCount > 0 ? QStringLiteral("카드 목록을 불러오는 중… %1 / %2장")
                                                 .arg(model.loadedCardCount)
                                                 .arg(model.totalCardCount)
                                           : QStringLiteral("카드 목록을 불러오는 중…"),
                  as::kProgressTextSize, style::kWeightMedium, as::kProgressTextColor);
    progressLabel_->setAlignment(Qt::AlignCenter);
    column->addWidget(progressLabel_);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("CatalogueProgress"));
    progress_->setTextVisible(false);
    progress_->setFixedHeight(as::kProgressBarHeight);
    progress_->setMaximum(int(qMax<qint64>(model.totalCardCount, 0)));
    progress_->setValue(model.loadedCardCount);
    progress_->setAccessibleName(progressLabel_->text());
    progress_->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                            "QProgressBar::chunk { background: %2; }")
                                 .arg(QColor::fromRgba(as::kProgressTrackColor).name(),
                                      services_.preferences.getThemeData().primary.name()));
    column->addWidget(progress_);
    return holder;
}

void CardRankingPage::rebuild() {
    list_ = nullptr;
    progress_ = nullptr;
    progressLabel_ = nullptr;
    const CardRankingState& state = *shown_;
    const CardRankingPageModel& model = state.pageModel();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(as::kPanelGap);
    bool fill = false;  // a centred panel that fills the page
    switch (spending_.status()) {
        case SpendingProfileSource::Status::Waiting:
            view_ = View::WaitingForSpending;
            column->addWidget(UIUtils::buildLoadingIndicatorWidget(), 1);
            fill = true;
            break;
        case SpendingProfileSource::Status::NoData:
            view_ = View::NoSpending;
            column->addWidget(UIUtils::buildMessageWidget(kNoDataTitle, kNoDataDescription), 1);
            fill = true;
            break;
        case SpendingProfileSource::Status::Error: {
            view_ = View::SpendingError;
            SpendingProfileSource* spending = &spending_;
            column->addWidget(UIUtils::buildGlobalErrorWidget(
                                  services_.preferences, [spending] { spending->retry(); },
                                  spending_.errorMessage()),
                              1);
            fill = true;
            break;
        }
        case SpendingProfileSource::Status::Ready:
            column->addWidget(buildProfilePanel(model));
            if (state.kind() == Kind::Error || model.hasError) {
                view_ = View::Error;
                CardRankingBloc* bloc = &bloc_;
                QWidget* error = UIUtils::buildGlobalErrorWidget(
                    services_.preferences, [bloc] { bloc->add<CardRankingEventRetry>(); },
                    model.errorMessage.isEmpty() ? CardRankingBloc::kFetchFailedMessage
                                                 : model.errorMessage);
                error->setObjectName(QStringLiteral("RankingError"));
                column->addWidget(error, 1);
            } else if (state.kind() == Kind::Loaded && model.isComplete()) {
                view_ = View::Ranking;
                buildRanking(column, model);
            } else {
                view_ = View::Loading;
                column->addWidget(buildStatus());
            }
            column->addStretch(1);
            break;
    }
    QWidget* box = UIUtils::getMaxWidthBox(content);
    delete body_.data();
    body_ = box;
    scroll_->setWidget(box);
    if (fill) box->setMinimumHeight(scroll_->viewport()->height());
}

}  // namespace quendra
