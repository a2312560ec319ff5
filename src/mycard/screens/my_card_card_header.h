// The card header of the my-card detail screens: the card's portrait picture,
// its name over its company, and "카드상세" opening the catalogue detail.
#pragma once

#include <QWidget>

#include "my_card_model.h"
#include "screen_services.h"

namespace quendra {

class MyCardCardHeader : public QWidget {
    Q_OBJECT
public:
    MyCardCardHeader(const ScreenServices& services, const MyCardModel& card,
                     QWidget* parent = nullptr);

    // Pushes the catalogue card detail of `card` by its route in routes; false
    // without a navigator.
    static bool openCatalogueDetail(const RouteManager& routes, const CardModel& card);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quendra
