// Reads what the which-card advice needs: the user's cards with their monthly
// documents (through the my-card repository and its cache, as on the my-cards
// tab) and the catalogue card of each, whose benefit texts are its terms.
#pragma once

#include <QFuture>
#include <QStringList>
#include <memory>
#include <vector>

#include "which_card.h"

namespace quendra {

class CardRepository;
class MyCardRepository;

struct WhichCardData {
    std::vector<HeldCardMonth> cards;  // in the list's order
    // The approvals of each card's newest months, for usual shops and amounts.
    std::vector<MyCardApprovalPtr> history;
    // Cards whose document could not be read: left out, and named.
    QStringList unreadCards;
    // The cards whose documents were read, as read.
    std::vector<MyCardPtr> heldCards;
};

class WhichCardSource {
public:
    // Months of each card that tell the user's usual shops.
    static constexpr int kHistoryMonths = 3;

    WhichCardSource(std::shared_ptr<MyCardRepository> myCards,
                    std::shared_ptr<CardRepository> catalogue);

    // Fails only when the card list cannot be read; a card whose document or
    // catalogue card fails is named in unreadCards or priced without terms.
    QFuture<WhichCardData> load();

    // The approvals of the card's newest months.
    static std::vector<MyCardApprovalPtr> historyOf(const MyCardModel& card,
                                                    int months = kHistoryMonths);

private:
    std::shared_ptr<MyCardRepository> myCards_;
    std::shared_ptr<CardRepository> catalogue_;
};

}  // namespace quendra
