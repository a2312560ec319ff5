// The user's spending profile for the advisor screens, taken from the
// expenses controller once every card's document has been read (or failed).
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "held_card_backtest.h"
#include "spending_profile.h"

namespace quendra {

class SpendingBloc;

class SpendingProfileSource : public QObject {
    Q_OBJECT
public:
    enum class Status { Waiting, Ready, NoData, Error };

    explicit SpendingProfileSource(SpendingBloc& bloc, QObject* parent = nullptr);

    // Asks the expenses controller to load when it has not started yet.
    void request();
    // Reads the cards again (after an error).
    void retry();

    Status status() const { return status_; }
    // Set while Ready.
    const std::optional<SpendingProfile>& profile() const { return profile_; }
    QString errorMessage() const { return errorMessage_; }
    // The user's cards whose documents were read, while Ready.
    HeldCards heldCards() const;

signals:
    void changed();

private:
    void update();

    SpendingBloc& bloc_;
    Status status_ = Status::Waiting;
    std::optional<SpendingProfile> profile_;
    std::vector<MyCardPtr> heldCards_;
    QString errorMessage_;
};

}  // namespace quendra
