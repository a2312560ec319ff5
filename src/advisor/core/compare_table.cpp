/*
 * Builds the side-by-side comparison of several cards as rows, each with one cell per card in the
 * cards' order. build adds a picture row, the name, the estimate, the card's plain facts and then
 * one row per benefit category. textRow turns each card into a cell text and reads it as won, and
 * markBest flags the best cells of rows that say whether lower or higher wins. row() finds a row
 * by its label.
 */
#include "compare_table.h"

#include <algorithm>
#include <functional>

#include "common_utils.h"
#include "estimate_texts.h"
#include "json.h"

namespace quendra {
namespace {

// Empty when the card's JSON has no fee summary; orNone then shows kNone.
QString feeText(const CardModel& card, const char* member) {
    const auto fees = jsonread::member(card.json(), "annual_fee_summary_info");
    if (!fees) return {};
    return jsonread::text(*fees, member);
}

QString orNone(const QString& text) {
    return text.trimmed().isEmpty() ? CompareTable::kNone : text.trimmed();
}

// Marks the cells whose value is best, when at least two cards have a value
// and they differ.
void markBest(CompareRow& row, const std::vector<std::optional<qint64>>& values) {
    // best always has one entry per cell, so it can be indexed like cells.
    row.best.assign(values.size(), false);
    if (row.better == CompareRow::Better::None) return;
    std::optional<qint64> best;
    int withValue = 0;
    bool differ = false;
    for (const auto& value : values) {
        if (!value) continue;
        if (best && *best != *value) differ = true;
        ++withValue;
        if (!best || (row.better == CompareRow::Better::Lower ? *value < *best : *value > *best))
            best = value;
    }
    if (withValue < 2 || !differ) return;
    // Every cell equal to the best is marked, so ties share it; cells without a value never are.
    // Example with Lower: {30000, none, 10000} marks only the third; {10000, 10000} marks nothing,
    // since the values do not differ.
    for (size_t i = 0; i < values.size(); ++i) row.best[i] = values[i] == best;
}

CompareRow textRow(const QString& label, const QList<CardModel>& cards,
                   const std::function<QString(const CardModel&)>& text,
                   CompareRow::Better better = CompareRow::Better::None) {
    CompareRow row;
    row.label = label;
    row.better = better;
    std::vector<std::optional<qint64>> values;
    for (const CardModel& card : cards) {
        const QString cell = orNone(text(card));
        row.cells << cell;
        // kNone cells are never parsed; the others go through CardEstimator::readWonText, whose
        // value is what markBest compares.
        values.push_back(cell == CompareTable::kNone ? std::nullopt
                                                     : CardEstimator::readWonText(cell));
    }
    markBest(row, values);
    return row;
}

}  // namespace

bool CompareRow::hasBest() const {
    return std::find(best.begin(), best.end(), true) != best.end();
}

QString CompareTable::cardTypeText(CardType type) {
    switch (type) {
        case CardType::credit:
            return QStringLiteral("신용");
        case CardType::check:
            return QStringLiteral("체크");
        case CardType::hybrid:
            break;
    }
    // Reached for hybrid and for any value outside the three named cases.
    return QStringLiteral("하이브리드");
}

QString CompareTable::estimateText(const CardEstimate& estimate, const HeldCardBacktest* backtest) {
    // Without a figure only the status, or kNone, is shown; a held-card backtest appears only
    // beside a figure.
    if (!estimate.hasFigure()) return estimate.statusText.isEmpty() ? kNone : estimate.statusText;
    QString text = estimate_texts::figure(estimate);
    if (estimate.status == CardEstimate::Status::RequiredSpendingNotMet)
        text += QLatin1Char('\n') + estimate.statusText;
    if (backtest) text += QLatin1Char('\n') + estimate_texts::held(backtest);
    return text;
}

const CompareRow* CompareTable::row(const QString& label) const {
    for (const CompareRow& row : rows_) {
        if (row.label == label) return &row;
    }
    return nullptr;
}

CompareTable CompareTable::build(const QList<CardModel>& cards,
                                 const std::optional<std::vector<CardEstimate>>& estimates,
                                 const std::map<QString, HeldCardBacktest>& backtests) {
    using Better = CompareRow::Better;
    CompareTable table;
    table.cardCount_ = int(cards.size());

    CompareRow picture;
    picture.kind = CompareRow::Kind::Picture;
    picture.label = QStringLiteral("카드");
    for (const CardModel& card : cards) picture.cells << card.qdCardName;
    // All false, so the picture row never shows a best cell.
    picture.best.assign(size_t(cards.size()), false);
    table.rows_.push_back(picture);

    table.rows_.push_back(textRow(QStringLiteral("카드명"), cards,
                                  [](const CardModel& card) { return card.qdCardName; }));

    CompareRow estimateRow;
    estimateRow.kind = CompareRow::Kind::Estimate;
    estimateRow.label = kEstimateLabel;
    estimateRow.better = Better::Higher;
    std::vector<std::optional<qint64>> figures;
    for (int i = 0; i < cards.size(); ++i) {
        // Estimates are matched to cards by position; absent or too few estimates leave kNone
        // cells.
        if (!estimates || size_t(i) >= estimates->size()) {
            estimateRow.cells << kNone;
            figures.push_back(std::nullopt);
            continue;
        }
        const CardEstimate& estimate = (*estimates)[size_t(i)];
        // The backtest is looked up by the estimate's card id, not by position.
        const auto held = backtests.find(estimate.card.qdCardId);
        estimateRow.cells << estimateText(estimate,
                                          held == backtests.end() ? nullptr : &held->second);
        figures.push_back(estimate.hasFigure() ? std::optional<qint64>(estimate.figure)
                                               : std::nullopt);
    }
    markBest(estimateRow, figures);
    table.rows_.push_back(estimateRow);
    table.rows_.push_back(textRow(QStringLiteral("카드사"), cards,
                                  [](const CardModel& card) { return card.qdCardCompany; }));
    table.rows_.push_back(textRow(QStringLiteral("종류"), cards, [](const CardModel& card) {
        return cardTypeText(card.getCardType());
    }));
    table.rows_.push_back(textRow(
        QStringLiteral("연회비(국내)"), cards,
        [](const CardModel& card) { return feeText(card, "domestic_annual_fee"); }, Better::Lower));
    table.rows_.push_back(textRow(
        QStringLiteral("연회비(해외)"), cards,
        [](const CardModel& card) { return feeText(card, "overseas_annual_fee"); }, Better::Lower));
    table.rows_.push_back(textRow(QStringLiteral("브랜드"), cards, [](const CardModel& card) {
        return card.getGlobalMembershipBrand().join(QStringLiteral(", "));
    }));
    table.rows_.push_back(textRow(
        QStringLiteral("전월실적"), cards,
        [](const CardModel& card) { return card.monthlyPerformanceMin; }, Better::Lower));
    table.rows_.push_back(textRow(QStringLiteral("발급"), cards,
                                  [](const CardModel& card) { return card.getIssueState(); }));

    // One row per benefit category, in the order the cards first list them.
    QStringList categories;
    // Categories are trimmed and kept once across all cards; the first appearance sets the order.
    for (const CardModel& card : cards) {
        for (const BenefitModel& benefit : card.benefits) {
            const QString category = benefit.getCategory().trimmed();
            if (!category.isEmpty() && !categories.contains(category)) categories << category;
        }
    }
    for (const QString& category : categories) {
        CompareRow row = textRow(category, cards, [&category](const CardModel& card) {
            QStringList summaries;
            for (const BenefitModel& benefit : card.benefits) {
                if (benefit.getCategory().trimmed() == category)
                    summaries << benefit.getSummary().trimmed();
            }
            // Empty summaries are dropped, so a card whose summaries in this category are all
            // empty yields an empty text, which orNone turned into kNone.
            summaries.removeAll(QString());
            return summaries.join(QLatin1Char('\n'));
        });
        row.kind = CompareRow::Kind::BenefitCategory;
        // A category the card has but without a summary still counts as present.
        for (int i = 0; i < cards.size(); ++i) {
            bool has = false;
            for (const BenefitModel& benefit : cards[i].benefits)
                has = has || benefit.getCategory().trimmed() == category;
            // Example: a card listing this category with only empty summaries shows the category
            // name instead of kNone, so it reads as present.
            if (has && row.cells[i] == kNone) row.cells[i] = category;
        }
        table.rows_.push_back(row);
    }

    return table;
}

}  // namespace quendra
