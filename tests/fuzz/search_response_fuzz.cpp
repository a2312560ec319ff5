// libFuzzer target: the search-response reader and every card getter.
#include <cstddef>
#include <cstdint>

#include "fuzz_card_getters.h"
#include "search_result_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quendra::Json response = quendra::Json::parse(data, data + size, nullptr, false);
    if (response.is_discarded() || !response.is_object()) return 0;
    try {
        const quendra::SearchResultModel copied = quendra::SearchResultModel::fromJson(response);
        const quendra::SearchResultModel moved =
            quendra::SearchResultModel::fromJson(std::move(response));
        if (copied.cards.size() != moved.cards.size()) __builtin_trap();
        for (const quendra::CardModel& card : moved.cards) quendra::fuzz::touchCard(card);
    } catch (const quendra::JsonReadError&) {
    }
    return 0;
}
