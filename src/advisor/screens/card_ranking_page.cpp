/*
 * Ranks cards by estimated monthly benefit for the user's spending, driven by a CardRankingBloc
 * and a SpendingProfileSource. Changes in spending start or restart ranking in the bloc. Each bloc
 * state is copied into shown_, and the page is rebuilt from that copy and from the spending
 * status. The exception is catalogue loading, where only the progress figures change. rebuild()
 * picks one view and replaces the scroll area's body; the progress and list pointers refer into
 * that body and are cleared on every rebuild.
 */
#include "card_ranking_page.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include "advisor_style.h"
#include "advisor_widgets.h"
#include "app_utils.h"
#include "metrics.h"
#include "panel.h"
#include "shared_widgets.h"
#include "spending_profile_source.h"
#include "title_bar.h"
#include "uiutils.h"
#include "year_month.h"

namespace quendra {
namespace as = advisor_style;
using Kind = CardRankingState::Kind;

namespace {

// Converts a month key to dotted display text through YearMonth.
QString monthText(const QString& yyyymm) {
    return YearMonth::fromKey(yyyymm).dottedText();
}

// "주유 1,700원/L · 포인트 1원 · 마일 15원"
QString conversionsText(const AdvisorConversions& conversions) {
    return QStringLiteral("주유 %1/L · 포인트 %2 · 마일 %3")
        .arg(wonText(conversions.fuelPricePerLitre), wonText(conversions.pointValue),
             wonText(conversions.mileValue));
}

}  // namespace

// --- CardRankingPage -----------------------------------------------------------------

CardRankingPage::CardRankingPage(CardRankingBloc& bloc, SpendingProfileSource& spending,
                                 const ScreenServices& services, QWidget* parent)
    : ScrollPage(services.preferences, kTitle, parent),
      bloc_(bloc),
      spending_(spending),
      services_(services) {
    setObjectName(QStringLiteral("CardRankingPage"));
    // Lets a left-button drag scroll the page, as a touch flick would.
    QScroller::grabGesture(scrollArea()->viewport(), QScroller::LeftMouseButtonGesture);

    // shown_ starts as the bloc's current state, so onSpending can tell whether ranking has begun.
    shown_ = bloc_.state();
    connect(&bloc_, &BlocBase::stateChanged, this, [this] { showState(*bloc_.state()); });
    connect(&spending_, &SpendingProfileSource::changed, this, &CardRankingPage::onSpending);
    // Asks for spending, then acts on the current status at once rather than waiting for a change
    // signal.
    spending_.request();
    onSpending();
}

void CardRankingPage::applyPreferences() {
    // A preference change rebuilds everything, for example the theme colour of the progress bar.
    rebuild();
}

void CardRankingPage::onSpending() {
    // Only the Ready status has a profile to send.
    if (spending_.status() == SpendingProfileSource::Status::Ready) {
        const SpendingProfile& profile = *spending_.profile();
        const CardRankingPageModel& model = shown_->pageModel();
        // The first ready profile starts ranking. Later ones restart it only when the spending
        // differs, so an equal profile does not redo the work.
        if (shown_->kind() == Kind::Initial) {
            bloc_.add<CardRankingEventStarted>(profile, spending_.heldCards());
        } else if (!model.profile.isSameSpending(profile)) {
            // A merchant moved to another category, or a new month: rank again at once.
            bloc_.add<CardRankingEventProfileChanged>(profile, spending_.heldCards());
        }
    }
    // The page is rebuilt in every status, since the status alone can change which view shows.
    rebuild();
}

void CardRankingPage::showState(const CardRankingState& state) {
    // The copy lets rebuild and the dialog read the state without asking the bloc again.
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
        // The accessible name follows the label, so screen readers hear the same progress.
        progress_->setAccessibleName(progressLabel_->text());
        return;
    }
    rebuild();
}

ConversionsDialog* CardRankingPage::openConversionsDialog() {
    // The dialog starts from the conversions in the shown state.
    auto* dialog = new ConversionsDialog(shown_->pageModel().conversions, this);
    // The dialog deletes itself when closed, so the page does not keep it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ConversionsDialog::conversionsChosen, this,
            [this](const AdvisorConversions& conversions) {
                // Chosen conversions go to the bloc; the page changes when the resulting state
                // arrives.
                bloc_.add<CardRankingEventConversionsChanged>(conversions);
            });
    // open() does not block, so the pointer is returned to a caller that is still running.
    dialog->open();
    return dialog;
}

QWidget* CardRankingPage::buildProfilePanel(const CardRankingPageModel& model) {
    auto* panel = new Panel;
    panel->setObjectName(QStringLiteral("ProfilePanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(as::kPanelPadding, as::kPanelPadding, as::kPanelPadding,
                               as::kPanelPadding);
    column->setSpacing(as::kProfileLineGap);
    // Dereferenced without a check: this panel is built only when the spending status is Ready.
    const SpendingProfile& profile = *spending_.profile();
    column->addWidget(makeLabel(QStringLiteral("내 소비 기준"), as::kSectionTitleSize,
                                style::kWeightBold, as::kSectionTitleColor));
    // The range runs from the last month in the list to the first; with no months, it is empty.
    const QString months = profile.months.isEmpty()
                               ? QString()
                               : monthText(profile.months.last()) + QStringLiteral(" ~ ") +
                                     monthText(profile.months.first());
    column->addWidget(wrappedLabel(QStringLiteral("최근 %1개월 (%2) · 월 평균 %3")
                                       .arg(profile.monthCount())
                                       .arg(months, wonText(profile.monthlyAverageTotal)),
                                   as::kNoteSize, style::kWeightRegular, as::kNoteColor));
    // The excluded-spending line appears only when some spending was excluded.
    if (profile.excludedTotal != 0) {
        QLabel* excluded = wrappedLabel(
            QStringLiteral(
                "실적 제외 월 %1 (무이자 할부·세금·상품권 등: 혜택과 전월실적에서 빠져요)")
                .arg(wonText(profile.excludedMonthlyAverage)),
            as::kNoteSize, style::kWeightRegular, as::kNoteColor);
        excluded->setObjectName(QStringLiteral("ExcludedSpending"));
        column->addWidget(excluded);
    }
    // Adds one label row for each spending category, with its monthly average.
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
    // The warning about conversions is shown only when the model has one.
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
    auto* panel = new Panel;
    panel->setObjectName(QStringLiteral("RankingPanel"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(metrics::kHairlineWidth, metrics::kPanelCornerRadius,
                             metrics::kHairlineWidth, metrics::kPanelCornerRadius);
    // list_ is a raw pointer into the current body, cleared by each rebuild.
    list_ = new RankingList(services_, model.ranking, model.backtests);
    connect(list_, &RankingList::revealRequested, this, [this](const QRect& rect) {
        // The handler can run after a rebuild has cleared list_ or after body_ is gone; it then
        // does nothing.
        if (!list_ || !body_) return;
        // The page takes the list's new height first (a breakdown just opened):
        // the layouts above it forget their sizes, and the page is sized anew.
        for (QWidget* above = list_->parentWidget(); above; above = above->parentWidget()) {
            above->updateGeometry();
            if (above->layout()) above->layout()->invalidate();
            if (above == body_) break;
        }
        // Sent directly so the scroll area resizes its widget now, before ensureVisible reads
        // positions.
        QEvent relayout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(scrollArea(), &relayout);
        // The rectangle is mapped from list coordinates to those of the body, which is the scroll
        // area's widget.
        const QRect shown(list_->mapTo(body_.data(), rect.topLeft()), rect.size());
        // Its top stays in view when it is taller than the page.
        scrollArea()->ensureVisible(shown.center().x(), shown.bottom(), 0,
                                    metrics::kPanelCornerRadius);
        scrollArea()->ensureVisible(shown.center().x(), shown.top(), 0,
                                    metrics::kPanelCornerRadius);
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
    // Uses the same text as showState's fast path, so a rebuild and an update read alike.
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
    // Negative totals are clamped to 0, the same as in showState.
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
    // The old body is deleted below, so the pointers into it are cleared first.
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
    // The spending status decides the view first; only a ready profile can show the bloc's state.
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
            // A bloc error, or an error recorded in the model, takes priority over loaded data. An
            // empty message falls back to the bloc's default text.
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
            // The stretch keeps the panels at the top of a tall page.
            column->addStretch(1);
            break;
    }
    QWidget* box = UIUtils::getMaxWidthBox(content);
    // body_ becomes null if the old body was already destroyed, and deleting null does nothing.
    delete body_.data();
    body_ = box;
    scrollArea()->setWidget(box);
    // Full-page views are at least as tall as the viewport at rebuild time, so their centred
    // content sits in the visible area.
    if (fill) box->setMinimumHeight(scrollArea()->viewport()->height());
}

}  // namespace quendra
