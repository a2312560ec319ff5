// One card of the my-cards list: the small card summary, a tap opens the card.
#pragma once

#include <QPointer>
#include <functional>

#include "my_card_model.h"
#include "screen_services.h"
#include "shared_widgets.h"

namespace quendra {

// The summary of one of the user's cards in the my-cards list, for its selected
// month; `retryDetail` runs from the rows of a card whose detail failed to load.
QWidget* buildCardSummarySmall(const ScreenServices& services, const MyCardModel& card,
                               std::function<void()> retryDetail = {});
// The line under the card's picture: its status this month, none while the
// card's month is not loaded.
void showCardStatusLine(QWidget* summary, const MyCardModel& card);
// Its three label rows alone ("사용 금액", "받은 혜택", "실적 인정").
QWidget* buildCardSummaryRows(const MyCardModel& card, std::function<void()> retryDetail = {});

class MyCardListItem : public TapArea {
    Q_OBJECT
public:
    // `retryDetail` runs from the rows when the card's detail failed to load.
    MyCardListItem(const ScreenServices& services, MyCardPtr card,
                   std::function<void()> retryDetail, QWidget* parent = nullptr);

    const MyCardPtr& card() const { return card_; }
    QWidget* summary() const { return summary_; }
    // Draws the card again (its detail was loaded or failed, or the month moved).
    void refresh();
    // Draws the whole card again (the theme changed).
    void rebuild();

    // Pushes the card's detail route (named by routes) with the card as argument.
    static void openDetail(const RouteManager& routes, const MyCardPtr& card);

private:
    // What the rows were last drawn from.
    struct DrawnForm {
        bool loaded = false;
        bool failed = false;
        QString year, month;
        bool operator==(const DrawnForm&) const = default;
    };
    DrawnForm currentForm() const;

    ScreenServices services_;
    MyCardPtr card_;
    std::function<void()> retryDetail_;
    QPointer<QWidget> summary_;
    DrawnForm drawn_;
};

}  // namespace quendra
