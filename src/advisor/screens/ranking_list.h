// The ranked cards of "내 소비에 맞는 카드" and the breakdown a row opens into.
#pragma once

#include <QSet>
#include <QWidget>
#include <map>
#include <vector>

#include "card_ranking_bloc.h"
#include "painted_list_view.h"
#include "screen_services.h"

namespace quendra {

class RankingBreakdown;

// The ranked cards, painted: one row per card with rank, picture, name,
// company, figure and its three largest contributions (or why it earns
// nothing); only the rows in view are drawn. Enter, Space or a click opens a
// row into its breakdown (a widget under the row); keys, ring and screen
// readers as in every painted list, the rows read as expandable items.
class RankingList : public PaintedListView {
    Q_OBJECT
public:
    RankingList(const ScreenServices& services, std::vector<CardEstimate> ranking,
                std::map<QString, HeldCardBacktest> backtests = {}, QWidget* parent = nullptr);

    int rowCount() const override { return int(ranking_.size()); }
    const CardEstimate& estimate(int row) const { return ranking_[size_t(row)]; }
    // The card's documents beside the engine, when the user holds it.
    const HeldCardBacktest* backtest(int row) const;
    bool isExpanded(int row) const;
    // Opens or closes a row; its breakdown is built when first opened.
    void setExpanded(int row, bool expanded);
    // The breakdown under an opened row, or null when it was never opened.
    RankingBreakdown* breakdown(int row) const;
    // What a row says: the figure (or the status) and the contributions.
    static QString figureText(const CardEstimate& estimate);
    static QString detailText(const CardEstimate& estimate);
    // "1위 카드, 카드사, 연회비 반영 월 …, …"
    QString rowName(int row) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // A part of the list (its own coordinates) to bring into view: an opened row and its breakdown.
    void revealRequested(const QRect& rect);

protected:
    QRect rowGeometry(int row) const override;
    void paintRow(QPainter& painter, int row, const QRect& rect, RowState state) override;
    AccessibleItem rowAccessibleItem(int row) const override;
    int scrollHeight() const override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowTop(int row) const;
    int breakdownHeight(int row, int width) const;
    // Places the opened breakdowns under their rows.
    void relayout();

    ScreenServices services_;
    std::vector<CardEstimate> ranking_;
    std::map<QString, HeldCardBacktest> backtests_;
    std::vector<bool> expanded_;
    std::map<int, RankingBreakdown*> breakdowns_;  // by row, built when first opened
    QSet<QString> requestedPictures_;
};

// Every benefit of a card with what it pays, and what was left out and why.
class RankingBreakdown : public QWidget {
    Q_OBJECT
public:
    explicit RankingBreakdown(const CardEstimate& estimate,
                              const HeldCardBacktest* backtest = nullptr,
                              QWidget* parent = nullptr);
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quendra
