// One card of the my-cards list: the small card summary, a tap opens the card.
#pragma once

#include <QPointer>
#include <functional>

#include "my_card_model.h"
#include "shared_widgets.h"

namespace quendra {

class MyCardListItem : public TapArea {
    Q_OBJECT
public:
    // `retryDetail` runs from the rows when the card's detail failed to load.
    MyCardListItem(MyCardPtr card, std::function<void()> retryDetail, QWidget* parent = nullptr);

    const MyCardPtr& card() const { return card_; }
    QWidget* summary() const { return summary_; }
    // Draws the card again (its detail was loaded or failed, or the month moved).
    void refresh();
    // Draws the whole card again (the theme changed).
    void rebuild();

    // Pushes the card's detail route with the card as argument.
    static void openDetail(const MyCardPtr& card);

private:
    // What the rows were last drawn from.
    struct DrawnForm {
        bool loaded = false;
        bool failed = false;
        QString year, month;
        bool operator==(const DrawnForm&) const = default;
    };
    DrawnForm currentForm() const;

    MyCardPtr card_;
    std::function<void()> retryDetail_;
    QPointer<QWidget> summary_;
    DrawnForm drawn_;
};

}  // namespace quendra
