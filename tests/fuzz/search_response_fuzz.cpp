// libFuzzer target: the search-response reader and every card getter.
#include <cstddef>
#include <cstdint>

#include "fuzz_card_getters.h"
#include "search_result_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<quendra::SharedJson> parsed = quendra::fuzz::parseObject(data, size);
    if (!parsed) return 0;
    quendra::SharedJson response = *std::move(parsed);
    try {
        const quendra::SearchResultModel page = quendra::SearchResultModel::fromJson(response);
        // The cards keep the parsed answer alive past the reader.
        response = quendra::SharedJson();
        for (const quendra::CardModel& card : page.cards) quendra::fuzz::touchCard(card);
        // The pagination is read from the parsed answer and converted when sent back.
        volatile std::size_t sink = page.paginationInfo.nextPage().dump().size();
        sink = sink + quendra::dumpCompact(page.paginationInfo.map()).size();
    } catch (const quendra::JsonReadError&) {
    }
    return 0;
}
