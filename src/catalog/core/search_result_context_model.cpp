#include "search_result_context_model.h"

namespace quendra {

namespace {

const Json& requiredMember(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) {
        throw JsonReadError(std::string("keyword_hit_info lacks \"") + key + "\"");
    }
    return *it;
}

QStringList textList(const Json& object, const char* key) {
    const Json& list = requiredMember(object, key);
    if (!list.is_array()) {
        throw JsonReadError(std::string("keyword_hit_info.") + key + " is not an array");
    }
    QStringList texts;
    texts.reserve(qsizetype(list.size()));
    for (const Json& element : list) {
        if (!element.is_string()) {
            throw JsonReadError(std::string("keyword_hit_info.") + key + " holds a " +
                                element.type_name() + ", expected strings");
        }
        texts.append(displayText(element.get_ref<const std::string&>()));
    }
    return texts;
}

}  // namespace

SearchResultContextModel SearchResultContextModel::fromJson(const Json& object) {
    if (!object.is_object()) {
        throw JsonReadError(std::string("keyword_hit_info is a ") + object.type_name() +
                            ", expected an object");
    }
    SearchResultContextModel model;
    model.inputKeywordHitList = textList(object, "input_keyword_hit_list");
    model.convertKeywordHitList = textList(object, "convert_keyword_hit_list");
    const Json& result = requiredMember(object, "keyword_hit_result");
    if (!result.is_object()) {
        throw JsonReadError("keyword_hit_info.keyword_hit_result is not an object");
    }
    readText(result, "hit_content");  // a non-text description fails here, not on screen
    model.keywordHitResult = result;
    return model;
}

Json SearchResultContextModel::toJson() const {
    Json input = Json::array();
    for (const QString& text : inputKeywordHitList) input.push_back(text.toStdString());
    Json convert = Json::array();
    for (const QString& text : convertKeywordHitList) convert.push_back(text.toStdString());
    Json object = Json::object();
    object["input_keyword_hit_list"] = std::move(input);
    object["convert_keyword_hit_list"] = std::move(convert);
    object["keyword_hit_result"] = keywordHitResult;
    return object;
}

QString SearchResultContextModel::getKeywordMatchDescription() const {
    return readText(keywordHitResult, "hit_content");
}

}  // namespace quendra
