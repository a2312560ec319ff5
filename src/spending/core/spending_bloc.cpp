/*
 * Runs the expenses tab. A load clears the previous cards, fetches the card list, marks every card
 * as loading and reads each card's document. As each document settles, cardSettled checks whether
 * any card is still loading, and once none is, publish builds a SpendingAnalysis and picks the
 * month. publishMonth then computes that month's analysis, chart and filtered approvals. All
 * handlers share model_, copy it into every emitted state, and use generation_ to drop answers
 * from an earlier load; the month, category and card choices only recompute from the analysis
 * already held.
 */
#include "spending_bloc.h"

#include <stdexcept>

#include "failure_text.h"
#include "merchant_category.h"
#include "my_card_repository.h"
#include "spending_log.h"

namespace quendra {

// The flags live on the shared card objects, so this reports what they hold at the moment of the
// call, not what they held when the state was emitted.
QList<MyCardPtr> SpendingPageModel::failedCards() const {
    QList<MyCardPtr> failed;
    for (const MyCardPtr& card : cards) {
        if (card->isDetailInfoFailed) failed << card;
    }
    return failed;
}

QList<MyCardPtr> SpendingPageModel::loadingCards() const {
    QList<MyCardPtr> loading;
    for (const MyCardPtr& card : cards) {
        if (card->isLoadingDetailInfo) loading << card;
    }
    return loading;
}

// Empty while no analysis exists, such as during the first load or after a card-list failure.
QString SpendingPageModel::olderMonth() const {
    return analysis ? analysis->olderMonth(month) : QString();
}

QString SpendingPageModel::newerMonth() const {
    return analysis ? analysis->newerMonth(month) : QString();
}

// The model starts empty, so the Init state carries no cards and no month.
SpendingBloc::SpendingBloc(std::shared_ptr<MyCardRepository> repository,
                           std::shared_ptr<MerchantCategoryTable> categories,
                           RewardValuesReader rewardValues, QObject* parent)
    : Bloc(QStringLiteral("SpendingBloc"),
           std::make_shared<SpendingStateInit>(std::make_shared<const SpendingPageModel>()),
           parent),
      repository_(std::move(repository)),
      categories_(std::move(categories)),
      rewardValues_(std::move(rewardValues)) {
    // Load is registered as Restartable, so a newer load takes over from one still running; the
    // success path checks both generation_ and emitter->isDone() to ignore the older answer.
    on<SpendingEventLoad>([this](const std::shared_ptr<const SpendingEventLoad>&,
                                 const EmitterPtr& emitter) { _load(emitter); },
                          EventScheduling::Restartable);
    on<SpendingEventRetryCard>(
        [this](const std::shared_ptr<const SpendingEventRetryCard>& event,
               const EmitterPtr& emitter) { _retryCard(event->card, emitter); });
    on<SpendingEventMonthChosen>(
        [this](const std::shared_ptr<const SpendingEventMonthChosen>& event,
               const EmitterPtr& emitter) { _monthChosen(event->month, emitter); });
    on<SpendingEventMonthStepped>(
        [this](const std::shared_ptr<const SpendingEventMonthStepped>& event,
               const EmitterPtr& emitter) { _monthStepped(event->step, emitter); });
    on<SpendingEventCategoryChosen>(
        [this](const std::shared_ptr<const SpendingEventCategoryChosen>& event,
               const EmitterPtr& emitter) { _categoryChosen(event->category, emitter); });
    on<SpendingEventCardChosen>(
        [this](const std::shared_ptr<const SpendingEventCardChosen>& event,
               const EmitterPtr& emitter) { _cardChosen(event->cardId, emitter); });
    on<SpendingEventMerchantCategoryChanged>(
        [this](const std::shared_ptr<const SpendingEventMerchantCategoryChanged>& event,
               const EmitterPtr& emitter) {
            _merchantCategoryChanged(event->merchant, event->category, emitter);
        });
}

// The copy into a const model keeps each emitted state fixed while model_ goes on changing. The
// MyCardPtr entries still point to the same card objects, so their loading flags are shared with
// every state.
void SpendingBloc::emitWith(const EmitterPtr& emitter,
                            const std::function<SpendingState*(SpendingPageModelPtr)>& make) {
    (*emitter)(StatePtr(make(std::make_shared<const SpendingPageModel>(model_))));
}

void SpendingBloc::_load(const EmitterPtr& emitter) {
    // Every callback of this load captures this number and does nothing once a newer load has
    // raised generation_.
    const int generation = ++generation_;
    // The chosen month and filters outlive a reload; the cards do not.
    model_.cards.clear();
    model_.months.clear();
    model_.analysis.reset();
    model_.spending.reset();
    model_.chartMonths.clear();
    model_.listedApprovals.clear();
    // Emitted before the request, so the page shows no cards and no analysis while the list is
    // fetched.
    emitWith(emitter, [](SpendingPageModelPtr m) { return new SpendingStateLoading(m); });
    repository_->loadMyCard()
        .then(this,
              [this, emitter, generation](const QList<MyCardPtr>& cards) {
                  if (generation != generation_ || emitter->isDone()) return;
                  model_.cards = cards;
                  // An empty list reads no documents and never reaches publish.
                  if (cards.isEmpty()) {
                      emitWith(emitter,
                               [](SpendingPageModelPtr m) { return new SpendingStateNoCards(m); });
                      return;
                  }
                  // Every card is marked first: an answer that comes at once must
                  // not find the others neither loading nor loaded.
                  for (const MyCardPtr& card : cards) card->isLoadingDetailInfo = true;
                  emitWith(emitter,
                           [](SpendingPageModelPtr m) { return new SpendingStateLoading(m); });
                  // Each card's settled callback goes to cardSettled, and only the call that finds
                  // no card still loading goes on to publish.
                  for (const MyCardPtr& card : cards) {
                      loadCard(card,
                               [this, emitter, generation] { cardSettled(emitter, generation); });
                  }
              })
        .onFailed(this, [this, emitter, generation] {
            // Only the generation is checked on this path, so any failure of the current load ends
            // in the error state with the failure text.
            if (generation != generation_) return;
            const QString message = currentFailureText();
            qCWarning(lcSpending).noquote()
                << (QStringLiteral("spending: card list failed: ") + message);
            emitWith(emitter, [&message](SpendingPageModelPtr m) {
                return new SpendingStateError(m, message);
            });
        });
}

// All three flags are reset before the read, so a retried card leaves failedCards and shows in
// loadingCards until its answer arrives.
void SpendingBloc::loadCard(const MyCardPtr& card, std::function<void()> settled) {
    card->isDetailInfoFailed = false;
    card->isDetailInfoLoaded = false;
    card->isLoadingDetailInfo = true;
    repository_->readDetailInfo(card, this)
        .then(this, [this, card, settled = std::move(settled)](const QString& failure) {
            // An empty failure string means the document was read; settled runs in both cases so
            // that the count of loading cards keeps falling.
            if (!failure.isEmpty()) {
                qCWarning(lcSpending).noquote()
                    << QStringLiteral("spending: document of %1 failed: %2")
                           .arg(card->cardName, failure);
                // The failure also goes to the current BlocObserver, if there is one, as a
                // runtime_error.
                if (auto* observer = BlocObserver::current())
                    observer->onError(*this, std::runtime_error(failure.toStdString()));
            }
            settled();
        });
}

// For example, with three cards: the first two answers emit Loading because no spending exists
// yet, and the third answer finds nothing loading and publishes. During a retry, a month that is
// already shown stays Loaded.
void SpendingBloc::cardSettled(const EmitterPtr& emitter, int generation) {
    if (generation != generation_) return;
    if (model_.loadingCards().isEmpty()) {
        publish(emitter);
    } else if (model_.spending) {
        // A retried card is still being read: the analysis shown stays.
        emitWith(emitter, [](SpendingPageModelPtr m) { return new SpendingStateLoaded(m); });
    } else {
        emitWith(emitter, [](SpendingPageModelPtr m) { return new SpendingStateLoading(m); });
    }
}

// The analysis is rebuilt from every card, so a card that was retried successfully joins it. The
// old month result, chart and list are dropped first, so no early return leaves stale figures
// behind.
void SpendingBloc::publish(const EmitterPtr& emitter) {
    try {
        auto analysis = std::make_shared<const SpendingAnalysis>(model_.cards);
        model_.analysis = analysis;
        model_.months = analysis->months();
        model_.spending.reset();
        model_.chartMonths.clear();
        model_.listedApprovals.clear();
        if (analysis->cards().empty()) {
            // Cards still reading may yet bring a document, so Loading is shown. With none
            // reading, every document has failed.
            if (!model_.loadingCards().isEmpty()) {
                emitWith(emitter,
                         [](SpendingPageModelPtr m) { return new SpendingStateLoading(m); });
            } else {
                emitWith(emitter, [](SpendingPageModelPtr m) {
                    return new SpendingStateError(m,
                                                  QStringLiteral("no card document could be read"));
                });
            }
            return;
        }
        if (analysis->latestMonthWithApprovals().isEmpty()) {
            emitWith(emitter, [](SpendingPageModelPtr m) { return new SpendingStateNoData(m); });
            return;
        }
        // A chosen month such as "202403" is kept across reloads while months() still lists it.
        // Otherwise the newest month with an approval is used.
        if (!model_.months.contains(model_.month))
            model_.month = analysis->latestMonthWithApprovals();
        publishMonth(emitter);
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        emitWith(emitter,
                 [&message](SpendingPageModelPtr m) { return new SpendingStateError(m, message); });
    }
}

// The reward values are read on each call, so a changed value shows the next time a month is
// drawn.
void SpendingBloc::publishMonth(const EmitterPtr& emitter) {
    try {
        auto spending = std::make_shared<const MonthSpending>(model_.analysis->analyseMonth(
            model_.month, *categories_, rewardValues_ ? rewardValues_() : RewardWonValues{}));
        model_.chartMonths = model_.analysis->chartMonths(model_.month);
        model_.listedApprovals =
            SpendingAnalysis::filtered(*spending, SpendingFilter{model_.category, model_.cardId});
        // spending is set only after the chart and filter have succeeded, so a throw part-way
        // through never leaves a half-updated month.
        model_.spending = std::move(spending);
        emitWith(emitter, [](SpendingPageModelPtr m) { return new SpendingStateLoaded(m); });
    } catch (const std::exception& error) {
        // Clearing spending makes the month, step, category and card handlers return early until a
        // later publish succeeds.
        model_.spending.reset();
        model_.listedApprovals.clear();
        const QString message = QString::fromUtf8(error.what());
        emitWith(emitter,
                 [&message](SpendingPageModelPtr m) { return new SpendingStateError(m, message); });
    }
}

// Only a failed card from the current list is retried. The generation is not raised, so a reload
// that starts meanwhile makes this answer be dropped.
void SpendingBloc::_retryCard(const MyCardPtr& card, const EmitterPtr& emitter) {
    if (!card || !card->isDetailInfoFailed || !model_.cards.contains(card)) return;
    const int generation = generation_;
    loadCard(card, [this, emitter, generation] { cardSettled(emitter, generation); });
    // The analysis shown stays; the card's row shows it is being read.
    if (model_.spending) {
        emitWith(emitter, [](SpendingPageModelPtr m) { return new SpendingStateLoaded(m); });
    } else {
        emitWith(emitter, [](SpendingPageModelPtr m) { return new SpendingStateLoading(m); });
    }
}

void SpendingBloc::_monthChosen(const QString& month, const EmitterPtr& emitter) {
    // A month outside the analysed months, or the month already shown, changes nothing.
    if (!model_.spending || !model_.months.contains(month) || month == model_.month) return;
    model_.month = month;
    publishMonth(emitter);
}

void SpendingBloc::_monthStepped(SpendingStep step, const EmitterPtr& emitter) {
    if (!model_.spending) return;
    // At either end the neighbouring month is "", and the step does nothing.
    const QString target = step == SpendingStep::Older ? model_.olderMonth() : model_.newerMonth();
    if (!target.isEmpty()) _monthChosen(target, emitter);
}

void SpendingBloc::_categoryChosen(const std::optional<QString>& category,
                                   const EmitterPtr& emitter) {
    if (!model_.spending) return;
    // An unknown category name is ignored. Choosing a category clears the card filter, but
    // clearing the category leaves any card filter as it was.
    if (category && !MerchantCategoryTable::isCategory(*category)) return;
    model_.category = category;
    if (category) model_.cardId.reset();
    model_.listedApprovals = SpendingAnalysis::filtered(
        *model_.spending, SpendingFilter{model_.category, model_.cardId});
    emitWith(emitter, [](SpendingPageModelPtr m) { return new SpendingStateLoaded(m); });
}

// The id is not checked against the cards, and choosing a card clears the category filter.
void SpendingBloc::_cardChosen(const std::optional<QString>& cardId, const EmitterPtr& emitter) {
    if (!model_.spending) return;
    model_.cardId = cardId;
    if (cardId) model_.category.reset();
    model_.listedApprovals = SpendingAnalysis::filtered(
        *model_.spending, SpendingFilter{model_.category, model_.cardId});
    emitWith(emitter, [](SpendingPageModelPtr m) { return new SpendingStateLoaded(m); });
}

void SpendingBloc::_merchantCategoryChanged(const QString& merchant, const QString& category,
                                            const EmitterPtr& emitter) {
    // A merchant or category that setCategory refuses by throwing invalid_argument leaves
    // everything as it was.
    QFuture<void> stored;
    try {
        stored = categories_->setCategory(merchant, category);
    } catch (const std::invalid_argument& error) {
        qCDebug(lcSpending).noquote() << (QStringLiteral("spending: category not changed: ") +
                                          QString::fromUtf8(error.what()));
        return;
    }
    // The month is redrawn at once with the new category, before the write has finished.
    if (model_.spending) publishMonth(emitter);
    // A write that fails (even at once) comes after the choice was shown.
    stored.onFailed(this, [this, emitter](const std::exception& error) {
        // The store kept its previous value: show what will be there next run.
        qCWarning(lcSpending).noquote() << (QStringLiteral("spending: category not stored: ") +
                                            QString::fromUtf8(error.what()));
        // After a failed write, the table is reloaded from the store and the month is drawn again,
        // so the page shows the category that is actually stored.
        categories_->reload();
        if (model_.spending) publishMonth(emitter);
    });
}

}  // namespace quendra
