/*
 * Turns the expenses controller's states into one of four statuses and, once no card is still
 * loading, a spending profile built from the cards whose details were read. The constructor
 * subscribes to the controller and reads its current state at once. Each state change runs update,
 * which clears and refills the profile, the held cards and the error message, except during a
 * reload over a profile that is already Ready.
 */
#include "spending_profile_source.h"

#include "merchant_category.h"
#include "spending_bloc.h"
#include "won_arithmetic.h"

namespace quendra {

SpendingProfileSource::SpendingProfileSource(SpendingBloc& bloc, QObject* parent)
    : QObject(parent), bloc_(bloc) {
    connect(&bloc_, &BlocBase::stateChanged, this, &SpendingProfileSource::update);
    update();
}

void SpendingProfileSource::request() {
    // Only an untouched controller is started, so calling request on every screen visit does not
    // restart a read that is already running or finished.
    if (dynamic_cast<const SpendingStateInit*>(bloc_.state().get())) bloc_.add<SpendingEventLoad>();
}

void SpendingProfileSource::retry() {
    bloc_.add<SpendingEventLoad>();
}

void SpendingProfileSource::update() {
    const SpendingState* state = bloc_.state().get();
    const Status before = status_;
    // While the cards are read again, the profile made before stays in use.
    const bool reloading = dynamic_cast<const SpendingStateLoading*>(state) ||
                           (dynamic_cast<const SpendingStateLoaded*>(state) &&
                            !state->pageModel->loadingCards().isEmpty());
    // Returning here keeps the Ready profile and cards while they are reread, so screens do not
    // drop back to waiting. A reload from any other status falls through to Waiting.
    if (reloading && before == Status::Ready) return;
    profile_.reset();
    heldCards_.clear();
    errorMessage_.clear();
    if (const auto* error = dynamic_cast<const SpendingStateError*>(state)) {
        status_ = Status::Error;
        errorMessage_ = error->message;
    } else if (dynamic_cast<const SpendingStateNoCards*>(state) ||
               dynamic_cast<const SpendingStateNoData*>(state)) {
        status_ = Status::NoData;
    } else if (dynamic_cast<const SpendingStateLoaded*>(state) &&
               state->pageModel->loadingCards().isEmpty()) {
        std::vector<MyCardPtr> cards;
        for (const MyCardPtr& card : state->pageModel->cards) {
            // A card whose details are not loaded is left out of both the profile and heldCards_.
            if (card->isDetailInfoLoaded) cards.push_back(card);
        }
        const MerchantCategoryTable& categories = bloc_.categories();
        try {
            SpendingProfile profile = SpendingProfile::fromCards(
                cards,
                [&categories](const QString& merchant) { return categories.classOf(merchant); });
            if (profile.isEmpty()) {
                status_ = Status::NoData;
            } else {
                status_ = Status::Ready;
                profile_ = std::move(profile);
                heldCards_ = cards;
            }
        } catch (const won::OverflowError&) {
            status_ = Status::Error;
            errorMessage_ = QStringLiteral("소비 금액이 너무 커서 계산할 수 없습니다.");
        }
    } else {
        status_ = Status::Waiting;
    }
    // Only a move from Waiting to Waiting stays silent. Every other outcome is emitted, even a
    // repeated one, because its profile or message may differ.
    if (status_ != before || status_ != Status::Waiting) emit changed();
}

HeldCards SpendingProfileSource::heldCards() const {
    // The expenses controller lives for the run; its table may be replaced.
    const SpendingBloc* bloc = &bloc_;
    return {heldCards_,
            [bloc](const QString& merchant) { return bloc->categories().classOf(merchant); }};
}

}  // namespace quendra
