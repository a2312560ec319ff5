// libFuzzer target: the card-detail reader and every card getter.
#include <cstddef>
#include <cstdint>

#include "card_detail_reader.h"
#include "fuzz_card_getters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quendra::SharedJson response;
    try {
        response = quendra::SharedJson::parse(reinterpret_cast<const char*>(data),
                                              reinterpret_cast<const char*>(data) + size);
    } catch (const quendra::JsonReadError&) {
        return 0;
    }
    if (!response.value().is_object()) return 0;
    try {
        const QList<quendra::CardModel> cards = quendra::readCardDetailResponse(response);
        response = quendra::SharedJson();
        for (const quendra::CardModel& card : cards) quendra::fuzz::touchCard(card);
    } catch (const quendra::JsonReadError&) {
    }
    return 0;
}
