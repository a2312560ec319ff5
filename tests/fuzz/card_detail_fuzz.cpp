// libFuzzer target: the card-detail reader and every card getter.
#include <cstddef>
#include <cstdint>

#include "card_detail_reader.h"
#include "fuzz_card_getters.h"

// Inputs that are not a JSON object are skipped. A reader failure ends in the caught
// JsonReadError, so only crashes and sanitizer reports count as findings.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<quendra::SharedJson> parsed = quendra::fuzz::parseObject(data, size);
    if (!parsed) return 0;
    quendra::SharedJson response = *std::move(parsed);
    try {
        const QList<quendra::CardModel> cards = quendra::readCardDetailResponse(response);
        // This handle is released before the getters run, so they read only what the returned
        // cards themselves hold.
        response = quendra::SharedJson();
        for (const quendra::CardModel& card : cards) quendra::fuzz::touchCard(card);
    } catch (const quendra::JsonReadError&) {
    }
    return 0;
}
