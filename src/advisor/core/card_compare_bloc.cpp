/*
 * Keeps a page model of up to three card columns and, after every event and every fetch answer,
 * publishes a full copy of it with a freshly built comparison table. Selecting cards bumps a
 * generation counter and fetches each column. An answer is dropped if it belongs to an earlier
 * generation, or arrives after the bloc is destroyed or the emitter is done. Retry refetches only
 * the failed columns, and a profile change reprices the table without fetching.
 */
#include "card_compare_bloc.h"

#include <QPointer>

#include "advisor_log.h"
#include "card_repository.h"

namespace quendra {

bool CardComparePageModel::isLoading() const {
    for (const CompareColumn& column : columns) {
        if (column.isLoading) return true;
    }
    return false;
}

bool CardComparePageModel::hasError() const {
    for (const CompareColumn& column : columns) {
        if (column.hasError) return true;
    }
    return false;
}

CardCompareBloc::CardCompareBloc(std::shared_ptr<CardRepository> repository, QObject* parent)
    : Bloc(QStringLiteral("CardCompareBloc"),
           std::make_shared<const CardCompareState>(std::make_shared<CardComparePageModel>()),
           parent),
      repository_(std::move(repository)) {
    // Blank and duplicate ids are skipped, and ids after the third kept one are ignored. For
    // example, {"a", " a", "", "b", "c", "d"} gives columns a, b and c.
    on<CardCompareEventCardsSelected>([this](const auto& event, const auto& emitter) {
        ++generation_;
        model_.columns.clear();
        for (const QString& raw : event->ids) {
            const QString id = raw.trimmed();
            if (id.isEmpty() || model_.columns.size() >= kMaxCards) continue;
            bool seen = false;
            for (const CompareColumn& column : model_.columns) seen = seen || column.id == id;
            if (!seen) model_.columns.append(CompareColumn{id, std::nullopt, true, false});
        }
        // Publishes before any fetch starts, so every column appears as loading before its answer
        // can change it.
        publish(emitter);
        for (const CompareColumn& column : model_.columns) fetch(column.id, emitter);
    });
    on<CardCompareEventCardRemoved>([this](const auto& event, const auto& emitter) {
        // Removal leaves the generation unchanged, so a pending answer for the removed id finds no
        // column and only republishes.
        model_.columns.removeIf(
            [&](const CompareColumn& column) { return column.id == event->id; });
        publish(emitter);
    });
    on<CardCompareEventRetry>([this](const auto&, const auto& emitter) {
        // Retry does not bump the generation, so answers still pending from the selection stay
        // valid.
        for (CompareColumn& column : model_.columns) {
            if (!column.hasError) continue;
            column.hasError = false;
            column.isLoading = true;
        }
        publish(emitter);
        for (const CompareColumn& column : model_.columns) {
            if (column.isLoading) fetch(column.id, emitter);
        }
    });
    on<CardCompareEventProfileChanged>([this](const auto& event, const auto& emitter) {
        model_.profile = event->profile;
        model_.conversions = event->conversions;
        model_.held = event->held;
        publish(emitter);
    });
}

void CardCompareBloc::fetch(const QString& id, const EmitterPtr& emitter) {
    QPointer<CardCompareBloc> self(this);
    const quint64 generation = generation_;
    const auto settle = [self, id, generation, emitter](std::optional<CardModel> card) {
        // The QPointer covers a destroyed bloc, the generation check covers a newer selection, and
        // isDone covers an emitter whose handler has finished.
        if (!self || generation != self->generation_ || emitter->isDone()) return;
        for (CompareColumn& column : self->model_.columns) {
            if (column.id != id) continue;
            column.isLoading = false;
            // A nullopt answer marks the column failed, and the card is cleared with it.
            column.hasError = !card.has_value();
            column.card = std::move(card);
        }
        self->publish(emitter);
    };
    // Both continuations take the bloc as context, so they run in its thread.
    repository_->getCardDetailById(id)
        .then(this, [settle](const CardModel& card) { settle(card); })
        .onFailed(this, [settle, id](const std::exception& error) {
            qCWarning(lcAdvisor).noquote() << "compare: card" << id << "not read:" << error.what();
            settle(std::nullopt);
        });
}

void CardCompareBloc::publish(const EmitterPtr& emitter) {
    QList<CardModel> cards;
    // Only columns whose card has arrived enter the table, so tableIds lines up with the table's
    // columns while loading and failed columns are left out.
    model_.tableIds.clear();
    for (const CompareColumn& column : model_.columns) {
        if (!column.card) continue;
        cards << *column.card;
        model_.tableIds << column.id;
    }
    std::optional<std::vector<CardEstimate>> estimates;
    // An absent or empty profile leaves estimates as nullopt rather than an empty list.
    if (model_.profile && !model_.profile->isEmpty()) {
        const CardEstimator estimator(*model_.profile, model_.conversions);
        estimates.emplace();
        for (const CardModel& card : cards) estimates->push_back(estimator.estimate(card));
    }
    model_.table = CompareTable::build(
        cards, estimates, HeldCardBacktester::runAll(model_.held, cards, model_.conversions));
    (*emitter)(std::make_shared<const CardCompareState>(
        std::make_shared<const CardComparePageModel>(model_)));
}

}  // namespace quendra
