// Reads the card-detail answer: "result"."detail_results", one card per element.
#pragma once

#include <QList>

#include "card_model.h"
#include "json_dom.h"

namespace quendra {

// Fails with JsonReadError when "detail_results" is not an array of readable
// card objects. The cards share the parsed answer.
QList<CardModel> readCardDetailResponse(const SharedJson& response);

}  // namespace quendra
