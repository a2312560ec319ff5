// What the my-card screen tests share: a repository whose answers the test
// gives by hand, cards read from small documents, and the running application
// in miniature with MyCardBloc registered.
#pragma once

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <vector>

#include "api_manager.h"
#include "my_card_bloc.h"
#include "my_card_repository.h"
#include "support/app_environment.h"
#include "support/json_dom_support.h"
#include "support/sample_data.h"
#include "support/scripted_my_card_repository.h"
#include "support/test_support.h"

namespace quendra::testing {

// A list element of the my-card list format.
inline MyCardPtr listCard(const QString& id, const QString& name,
                          const QString& number = QStringLiteral("1234-56**-****-7890")) {
    // The element is built as JSON and read through MyCardModel::fromJson, so test cards pass the
    // same reader as listed ones; qd_card_id is "QD_" plus the id, so "c1" gives "QD_c1", and the
    // image address is empty.
    return MyCardModel::fromJson(dom(MyCardJson{{"card_id", id.toStdString()},
                                                {"card_name", name.toStdString()},
                                                {"card_num", number.toStdString()},
                                                {"card_seq", 1},
                                                {"org_code", "0301"},
                                                {"card_member", "1"},
                                                {"linked_bank_code", "004"},
                                                {"qd_card_id", ("QD_" + id).toStdString()},
                                                {"card_image_url", ""}}));
}

// A detail document with 2022-09 (and 2022-08) data: 12,300 won spent in
// September, 10,000 of it admitted, 500 won discount and 30 points.
inline MyCardJson sampleDocument() {
    // One approval, the amount and the part of it admitted, all at the same moment in September
    // 2022.
    const auto approval = [](const char* id, int amount, int included) {
        return MyCardJson{{"tran_id", id},
                          {"approved_amt", amount},
                          {"perf_included_amt", included},
                          {"approved_dtime", "20220905120000"}};
    };
    // One month entry with a single result of two bins; perf_bin_no 0 places the card in the first
    // bin, and the month's approvals are moved in.
    const auto month = [&](const char* key, MyCardJson approvals) {
        return MyCardJson{
            {"perf_yyyymm", key},
            {"perf_calc_result_list",
             MyCardJson::array({MyCardJson{
                 {"rep_benf_desc_simple", "전월실적 30만원 이상"},
                 {"perf_bins", MyCardJson::array({MyCardJson{{"bin_no", 0},
                                                             {"bin_start_amt", "0원"},
                                                             {"next_bin_start_amt", "30만원"}},
                                                  MyCardJson{{"bin_no", 1},
                                                             {"bin_start_amt", "30만원"},
                                                             {"next_bin_start_amt", ""}}})},
                 {"card_approval_details", std::move(approvals)},
                 {"perf_bin_no", 0},
                 {"perf_sum_amt", "1만원"}}})}};
    };
    // One benefit entry of a type and its sum, with an empty limit list.
    const auto benefit = [](const char* key, const char* type, int sum) {
        return MyCardJson{{"benf_yyyymm", key},
                          {"benf_type", type},
                          {"benf_pts_sum_int", sum},
                          {"benf_lmt_result_list", MyCardJson::array()}};
    };
    // September holds approvals of 10,000 (all admitted) and 2,300 (none) and benefits of 500
    // discount and 30 points; August holds 700, all admitted, and a zero discount.
    return MyCardJson{
        {"result",
         {{"perf_result",
           {{"monthly_perf_calc_result_list",
             MyCardJson::array({month("202209", MyCardJson::array({approval("A", 10000, 10000),
                                                                   approval("B", 2300, 0)})),
                                month("202208", MyCardJson::array({approval("C", 700, 700)}))})}}},
          {"benf_result",
           {{"monthly_benf_calc_result_list",
             MyCardJson::array({benefit("202209", "할인", 500), benefit("202209", "포인트", 30),
                                benefit("202208", "할인", 0)})}}}}}};
}

// A detail document as the sample back-end serves it, read from its data folder.
inline SharedJson sampleBackendDocument(const QString& qdCardId) {
    // The bytes for this card id are parsed as one JSON document.
    const QByteArray bytes = testing::sampleDocumentBytes(qdCardId);
    return SharedJson::parse(bytes.constBegin(), bytes.constEnd());
}

class MyCardUiEnvironment : public testing::AppEnvironment {
public:
    MyCardUiEnvironment() {
        // The lambda keeps its own copy of the shared pointer; the member is set by its default
        // initializer before this body runs, so every bloc built shares the test's scripted
        // repository.
        registry.registerFactory<MyCardBloc>(
            [repository = repository] { return std::make_unique<MyCardBloc>(repository); });
    }
    MyCardBloc& bloc() { return registry.lookup<MyCardBloc>(); }

    // Waits until the controller asked for the list `count` times.
    bool waitForListRequests(std::size_t count) {
        // Counts at least, so it also passes if more requests arrived; after five seconds without
        // them it returns false.
        return QTest::qWaitFor([&] { return repository->lists.size() >= count; }, 5000);
    }
    // The same wait for detail requests, one per card read.
    bool waitForDetailRequests(std::size_t count) {
        return QTest::qWaitFor([&] { return repository->details.size() >= count; }, 5000);
    }

    // Each details entry holds the card asked for and the pending promise that the test answers or
    // fails.
    std::shared_ptr<ScriptedMyCardRepository> repository =
        std::make_shared<ScriptedMyCardRepository>();
};

}  // namespace quendra::testing
