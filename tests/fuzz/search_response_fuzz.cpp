// libFuzzer target: the search-response reader and every card getter.
#include <cstddef>
#include <cstdint>

#include "fuzz_card_getters.h"
#include "search_result_model.h"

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
        const quendra::SearchResultModel page = quendra::SearchResultModel::fromJson(response);
        // The cards keep the parsed answer alive past the reader.
        response = quendra::SharedJson();
        for (const quendra::CardModel& card : page.cards) quendra::fuzz::touchCard(card);
    } catch (const quendra::JsonReadError&) {
    }
    return 0;
}
