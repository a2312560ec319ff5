// libFuzzer target: the card-detail reader and every card getter.
#include <cstddef>
#include <cstdint>

#include "card_detail_reader.h"
#include "fuzz_card_getters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const quendra::Json response = quendra::Json::parse(data, data + size, nullptr, false);
    if (response.is_discarded() || !response.is_object()) return 0;
    try {
        for (const quendra::CardModel& card : quendra::readCardDetailResponse(response)) {
            quendra::fuzz::touchCard(card);
        }
    } catch (const quendra::JsonReadError&) {
    }
    return 0;
}
