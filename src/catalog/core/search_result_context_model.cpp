/*
 * Reads and writes the keyword-hit block of a search answer. fromJson checks that the parsed value
 * is an object holding the two word lists and a keyword_hit_result object, and throws
 * JsonReadError naming the first problem it meets. The lists become QStringLists of at most
 * kMaxHitKeywords texts each. The hit result is not converted; it is kept as a SharedJson into the
 * same parsed answer. toJson rebuilds the three members, and getKeywordMatchDescription reads
 * hit_content from the kept result on demand.
 */
#include "search_result_context_model.h"

#include <algorithm>

namespace quendra {

namespace {

// An absent member becomes a JsonReadError naming the key; checking the value's type is left to
// the caller.
JsonElement requiredMember(JsonElement object, const char* key) {
    const auto value = jsonread::member(object, key);
    if (!value) throw JsonReadError(std::string("keyword_hit_info lacks \"") + key + "\"");
    return *value;
}

// Real hit lists hold the searched words and their synonyms, a handful. A
// list of thousands would cost a text per word, and the highlighter a pass
// per word over every summary shown: only the first ones are kept.
constexpr std::size_t kMaxHitKeywords = 64;

// Every element is type-checked, even past the cap, so a non-string anywhere still fails the read;
// only the first 64 are kept, so a list of 100 words yields 64 texts.
QStringList textList(JsonElement object, const char* key) {
    JsonArray list;
    if (requiredMember(object, key).get_array().get(list) != simdjson::SUCCESS) {
        throw JsonReadError(std::string("keyword_hit_info.") + key + " is not an array");
    }
    QStringList texts;
    // Reserves no more than the cap, so a huge list does not allocate room for words that will be
    // dropped.
    texts.reserve(qsizetype(std::min(list.size(), kMaxHitKeywords)));
    for (const JsonElement element : list) {
        if (!element.is_string()) {
            throw JsonReadError(std::string("keyword_hit_info.") + key + " holds a " +
                                typeName(element) + ", expected strings");
        }
        if (std::size_t(texts.size()) < kMaxHitKeywords) texts.append(jsonread::textOf(element));
    }
    return texts;
}

}  // namespace

SearchResultContextModel SearchResultContextModel::fromJson(const SharedJson& json) {
    const JsonElement object = json.value();
    if (!object.is_object()) {
        throw JsonReadError(std::string("keyword_hit_info is a ") + typeName(object) +
                            ", expected an object");
    }
    SearchResultContextModel model;
    model.inputKeywordHitList = textList(object, "input_keyword_hit_list");
    model.convertKeywordHitList = textList(object, "convert_keyword_hit_list");
    const JsonElement result = requiredMember(object, "keyword_hit_result");
    if (!result.is_object()) {
        throw JsonReadError("keyword_hit_info.keyword_hit_result is not an object");
    }
    // A non-text description fails here, not on screen.
    if (const auto content = presentMember(result, "hit_content"); content && !content->is_string())
        jsonread::fail("hit_content", "a string");
    // Keeps a handle into the parsed answer rather than a converted copy; hit_content was checked
    // above, so reading it later cannot meet a non-text.
    model.keywordHitResult = json.at(result);
    return model;
}

// Writes the lists as stored, so a round trip keeps only the capped keywords; the hit result is
// converted to an ordered Json here.
Json SearchResultContextModel::toJson() const {
    Json input = Json::array();
    for (const QString& text : inputKeywordHitList) input.push_back(text.toStdString());
    Json convert = Json::array();
    for (const QString& text : convertKeywordHitList) convert.push_back(text.toStdString());
    Json object = Json::object();
    object["input_keyword_hit_list"] = std::move(input);
    object["convert_keyword_hit_list"] = std::move(convert);
    object["keyword_hit_result"] = toOrderedJson(keywordHitResult);
    return object;
}

QString SearchResultContextModel::getKeywordMatchDescription() const {
    return readText(keywordHitResult, "hit_content");
}

}  // namespace quendra
