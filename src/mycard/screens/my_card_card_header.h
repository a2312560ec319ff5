// The card header of the my-card detail screens: the card's portrait picture,
// its name over its company, and "카드상세" opening the catalogue detail.
#pragma once

#include <QWidget>

#include "my_card_model.h"

namespace quendra {

class MyCardCardHeader : public QWidget {
    Q_OBJECT
public:
    explicit MyCardCardHeader(const MyCardModel& card, QWidget* parent = nullptr);

    // Pushes the catalogue card detail of `card`; false without a navigator.
    static bool openCatalogueDetail(const CardModel& card);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quendra
