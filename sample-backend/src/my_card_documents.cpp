#include "my_card_documents.h"

#include <ctime>
#include <initializer_list>

namespace sample {
namespace {

// Members holding dates: "yyyyMM", "yyyyMMddHHmmss" and "yyyy.MM.dd ~ yyyy.MM.dd".
bool isDateMember(const std::string& key) {
    for (const char* name : {"perf_yyyymm", "benf_yyyymm", "approved_dtime", "perf_sum_period"}) {
        if (key == name) return true;
    }
    return false;
}

// Replaces the year where a date starts: at the text's start or after "~" and spaces.
std::string moveYear(const std::string& text, const std::string& from, const std::string& to) {
    std::string result;
    std::size_t i = 0;
    bool atDateStart = true;
    while (i < text.size()) {
        if (atDateStart && text.compare(i, from.size(), from) == 0) {
            result += to;
            i += from.size();
            atDateStart = false;
            continue;
        }
        const char c = text[i++];
        result += c;
        if (c == '~')
            atDateStart = true;
        else if (c != ' ')
            atDateStart = false;
    }
    return result;
}

void walk(Json& value, const std::string& from, const std::string& to) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.value().is_string() && isDateMember(it.key())) {
                it.value() = moveYear(it.value().get<std::string>(), from, to);
            } else {
                walk(it.value(), from, to);
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) walk(element, from, to);
    }
}

}  // namespace

void moveCurrentYear(Json& document, int year) {
    if (year <= kDocumentsPastYear || year == kDocumentsCurrentYear) return;
    walk(document, std::to_string(kDocumentsCurrentYear), std::to_string(year));
}

int localYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The app reads no month after next month: before August the documents'
    // April to September are last year's.
    const int month = local.tm_mon + 1;
    return local.tm_year + 1900 - (month + 1 < 9 ? 1 : 0);
}

}  // namespace sample
