/*
 * Reads a my-card list entry and its detail response into MyCardModel, and answers the screens'
 * questions about the selected month. fromJson checks the list element's members and reads the
 * catalogue card from the same element. updateDetailInfo rebuilds the monthly performance and
 * benefit maps and the list of months having both. It then moves the selection to the newest such
 * month, unless a picked month still has data. The getters look the selected year and month up in
 * those maps, giving null, 0 or an empty string when the month is not numeric or has no record.
 */
#include "my_card_model.h"

#include <algorithm>

namespace quendra {
namespace {

using namespace mycardjson;

// The array at a path of objects; a missing level, a non-object or a
// non-array gives an empty array.
JsonArray arrayAt(MyCardElement json, std::initializer_list<const char*> path) {
    // Starts at the given element and steps down one member per key; a missing level stops with an
    // empty array, and so does a final value that is not an array.
    std::optional<MyCardElement> value = json;
    for (const char* key : path) {
        value = member(*value, key);
        if (!value) return emptyArray();
    }
    JsonArray elements;
    if (value->get_array().get(elements) != simdjson::SUCCESS) return emptyArray();
    return elements;
}

}  // namespace

std::shared_ptr<MyCardModel> MyCardModel::fromJson(const SharedJson& element) {
    const MyCardElement json = element.value();
    // Members are checked in the order below, so the first malformed one decides the error
    // message.
    if (!json.is_object()) throw MyCardFormatError("my-card list: a card must be an object");
    auto card = std::make_shared<MyCardModel>();
    card->cardId = strictText(json, "card_id");
    card->cardName = strictText(json, "card_name");
    card->cardNum = strictText(json, "card_num");
    // Validated but not used.
    strictInteger(json, "card_seq");
    strictText(json, "org_code");
    try {
        // card_member must be text holding a decimal integer; a parse failure is reported against
        // card_member through fail instead of surfacing as a FormatError.
        CommonUtils::parseInteger(strictText(json, "card_member"));
    } catch (const FormatError&) {
        fail("card_member", "a string holding a decimal integer");
    }
    strictText(json, "linked_bank_code");
    card->card = CardModel::fromJson(element);
    return card;
}

// Only the id and a fixed name are set; isDetailInfoLoaded stays false, so the detail bloc answers
// dataNotLoaded for this card.
std::shared_ptr<MyCardModel> MyCardModel::convenient(const QString& id) {
    auto card = std::make_shared<MyCardModel>();
    card->cardId = id;
    card->cardName = QStringLiteral("name");
    return card;
}

void MyCardModel::updateDetailInfo(MyCardElement json) {
    // A second read (a retry) starts afresh instead of merging into the first.
    ++detailVersion;
    monthlyPerformances.clear();
    monthlyBenefits.clear();
    const char* perfKey = "monthly_perf_calc_result_list";
    for (const auto& element : arrayAt(json, {"result", "perf_result", perfKey})) {
        auto monthly = MyCardMonthlyPerformanceModel::fromJson(objectElement(element, perfKey));
        // A later entry for the same month replaces an earlier performance record, while benefit
        // records of a repeated month are merged below.
        monthlyPerformances[monthly->perfYyyymm] = std::move(monthly);
    }
    const char* benfKey = "monthly_benf_calc_result_list";
    for (const auto& element : arrayAt(json, {"result", "benf_result", benfKey})) {
        auto monthly = MyCardMonthlyBenefitModel::fromJson(objectElement(element, benfKey));
        // try_emplace keeps the first record of a month and folds each later one into it with
        // mergeBenefits.
        auto [it, inserted] = monthlyBenefits.try_emplace(monthly->benfYyyymm, monthly);
        if (!inserted) it->second->mergeBenefits(*monthly);
    }
    yearMonthKeys.clear();
    // Only months present in both maps become keys; the descending string sort puts the newest
    // first for keys of equal length, e.g. "202109" before "202108".
    for (const auto& [key, performance] : monthlyPerformances) {
        if (monthlyBenefits.count(key)) yearMonthKeys << key;
    }
    std::sort(yearMonthKeys.begin(), yearMonthKeys.end(), std::greater<QString>());
    // On this throw the maps and version are already replaced, but year and month keep their old
    // values.
    if (yearMonthKeys.isEmpty())
        throw MyCardFormatError("my-card detail: no month has both performance and benefit data");
    // A late read must not take the user away from the month they chose (unless
    // it is no month at all: then the newest one below).
    if (isMonthPicked) {
        // A picked month that is not numeric, or has no data in this read, falls through to the
        // newest month while isMonthPicked stays true.
        const std::optional<QString> picked = getSelectedYearMonthKey();
        if (picked && yearMonthKeys.contains(*picked)) return;
    }
    const auto [newestYear, newestMonth] = getYearMonthFromYYYYMMKey(yearMonthKeys.first());
    year = QString::number(newestYear);
    month = QString::number(newestMonth);
}

void MyCardModel::pickMonth(const QString& pickedYear, const QString& pickedMonth) {
    year = pickedYear;
    month = pickedMonth;
    // The pick is not checked against yearMonthKeys; a month without data simply makes
    // hasValidData false.
    isMonthPicked = true;
}

std::pair<int, int> MyCardModel::getYearMonthFromYYYYMMKey(const QString& key) {
    return CommonUtils::getYearMonthFromYYYYMMKey(key);
}

std::optional<QString> MyCardModel::getSelectedYearMonthKey() const {
    return CommonUtils::getYearMonthKey(year, month);
}

// No key, when year or month is not a number, gives null, as does a month missing from the map.
MyCardMonthlyPerformancePtr MyCardModel::getMonthlyPerformanceModel() const {
    const std::optional<QString> key = getSelectedYearMonthKey();
    const auto it = key ? monthlyPerformances.find(*key) : monthlyPerformances.end();
    return it == monthlyPerformances.end() ? nullptr : it->second;
}

MyCardMonthlyBenefitPtr MyCardModel::getMonthlyBenefitModel() const {
    const std::optional<QString> key = getSelectedYearMonthKey();
    const auto it = key ? monthlyBenefits.find(*key) : monthlyBenefits.end();
    return it == monthlyBenefits.end() ? nullptr : it->second;
}

bool MyCardModel::hasValidData() const {
    return getMonthlyPerformanceModel() && getMonthlyBenefitModel();
}

MyCardPerformancePtr MyCardModel::firstPerformance() const {
    const auto monthly = getMonthlyPerformanceModel();
    // A month record without performances is treated like a month without one.
    if (!monthly || monthly->performances.empty()) return nullptr;
    return monthly->performances.front();
}

// 0 when the selected month has no performance or its first performance has none.
qint64 MyCardModel::getPerformanceStageNo() const {
    const auto performance = firstPerformance();
    return performance ? performance->perfBinNo : 0;
}

std::vector<MyCardBenefitStagePtr> MyCardModel::getBenefitStages() const {
    const auto performance = firstPerformance();
    return performance ? performance->stages : std::vector<MyCardBenefitStagePtr>{};
}

bool MyCardModel::inLastPerformanceStage() const {
    const auto stages = getBenefitStages();
    // The last stage is reached when its number equals the current stage number; e.g. stages 1, 2,
    // 3 with perfBinNo 3 gives true. No stages gives false.
    return !stages.empty() && stages.back()->binNo == getPerformanceStageNo();
}

qint64 MyCardModel::getAdmittedPerformanceMoneyAmount() const {
    const auto monthly = getMonthlyPerformanceModel();
    return monthly ? monthly->perfIncludedAmtSum : 0;
}

QString MyCardModel::getFormattedAdmittedPerformanceMoneyAmount() const {
    return currencyFormat.format(getAdmittedPerformanceMoneyAmount());
}

QString MyCardModel::getFormattedApprovalMoneyAmount() const {
    const auto monthly = getMonthlyPerformanceModel();
    return currencyFormat.format(monthly ? monthly->approvedAmtSum : 0);
}

// Empty when there are no stages or the last stage is reached. Otherwise this is the next stage's
// start amount minus the admitted amount. With stages numbered 1, 2, 3 and stage 1, next is 1,
// i.e. the stage numbered 2. With stages 0, 1, 2 and stage 0, next is min(1, 2) = 1. A start of
// 300000 and 120000 admitted gives 180000.
QString MyCardModel::getFormattedMoneyLeftToMeetNextStage() const {
    const auto stages = getBenefitStages();
    if (stages.empty() || inLastPerformanceStage()) return {};
    const qint64 stageNo = getPerformanceStageNo();
    const qint64 last = qint64(stages.size()) - 1;
    // Stages numbered from 1 sit at position n - 1; numbered from 0, at n.
    const qint64 next = stages.front()->binNo != 0 ? stageNo : std::min(stageNo + 1, last);
    // Inconsistent data (a stage beyond the list): nothing sensible to show.
    if (next < 0 || next > last) return {};
    qint64 left = 0;
    // A subtraction that leaves the 64-bit range shows nothing; a negative difference is formatted
    // as it is.
    if (__builtin_sub_overflow(stages[std::size_t(next)]->startAmount,
                               getAdmittedPerformanceMoneyAmount(), &left))
        return {};
    return currencyFormat.format(left);
}

}  // namespace quendra
