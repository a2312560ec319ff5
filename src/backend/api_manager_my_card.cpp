// The user's own cards: a built-in sample list and one monthly document per
// card, fetched by GET from the sample-document address and kept in the cache.
#include <QUrl>

#include "api_manager.h"
#include "cache_manager.h"

namespace quendra {
namespace {

// In the back-end's my-card list format. Image paths are relative to the
// sample back-end that also serves the documents; pages are the issuers' sites.
constexpr const char* kSampleMyCardList = R"json({
 "task_id": "sample-my-card-list",
 "req_id": "",
 "result_code": "0000",
 "error_code": "",
 "exception": "",
 "result": [
  {"card_seq": 1, "card_id": "1000012873", "org_code": "D1AAO10000",
   "card_name": "SC제일은행디지털 삼성카드", "card_num": "5365-10**-****-4521",
   "card_member": "1", "card_type": "01", "is_trans_payable": "1", "is_cash_card": "0",
   "linked_bank_code": "023", "qd_card_id": "SS_00554_00", "qd_card_company": "삼성카드",
   "card_image_url": "/card-images/SS_00554_00.png", "card_image_format": "가로형",
   "card_page_url": "https://www.samsungcard.com/",
   "issuable_flag": "1", "monthly_performance_min": "30만원"},
  {"card_seq": 2, "card_id": "2000384410", "org_code": "D1AAR20000",
   "card_name": "카카오페이 APEACH(어피치) 카드", "card_num": "4882-93**-****-0387",
   "card_member": "1", "card_type": "01", "is_trans_payable": "1", "is_cash_card": "0",
   "linked_bank_code": "081", "qd_card_id": "HN_00396_00", "qd_card_company": "하나카드",
   "card_image_url": "/card-images/HN_00396_00.png", "card_image_format": "가로형",
   "card_page_url": "https://www.hanacard.co.kr/",
   "issuable_flag": "1", "monthly_performance_min": "30만원"},
  {"card_seq": 3, "card_id": "3000551902", "org_code": "D1AAT30000",
   "card_name": "BeV Ⅴ(베브 5)카드(포인트형)", "card_num": "9490-22**-****-7710",
   "card_member": "1", "card_type": "01", "is_trans_payable": "1", "is_cash_card": "0",
   "linked_bank_code": "004", "qd_card_id": "KB_00102_00", "qd_card_company": "국민카드",
   "card_image_url": "/card-images/KB_00102_00.png", "card_image_format": "가로형",
   "card_page_url": "https://card.kbcard.com/",
   "issuable_flag": "1", "monthly_performance_min": "40만원"},
  {"card_seq": 4, "card_id": "3000551947", "org_code": "D1AAT30000",
   "card_name": "KB국민 가온 올포인트카드", "card_num": "9445-41**-****-2268",
   "card_member": "1", "card_type": "01", "is_trans_payable": "1", "is_cash_card": "0",
   "linked_bank_code": "004", "qd_card_id": "KB_00182_00", "qd_card_company": "국민카드",
   "card_image_url": "/card-images/KB_00182_00.png", "card_image_format": "가로형",
   "card_page_url": "https://card.kbcard.com/",
   "issuable_flag": "1", "monthly_performance_min": "없음"}
 ]
})json";

}  // namespace

const QStringList& APIManager::myCardIds() {
    static const QStringList ids = {QStringLiteral("SS_00554_00"), QStringLiteral("HN_00396_00"),
                                    QStringLiteral("KB_00102_00"), QStringLiteral("KB_00182_00")};
    return ids;
}

QString APIManager::myCardDataUrl() const {
    return myCardDataUrl_.isEmpty() ? DeploymentSettings::current().myCardDataUrl : myCardDataUrl_;
}

SharedJson APIManager::getMyCardList() const {
    Json response = Json::parse(kSampleMyCardList);
    const QUrl imageBase(myCardDataUrl());
    for (Json& element : response["result"]) {
        // Card faces come from the server of the documents.
        const std::string image = element.value("card_image_url", std::string());
        if (!image.empty() && image.front() == '/')
            element["card_image_url"] =
                imageBase.resolved(QUrl(QString::fromStdString(image))).toString().toStdString();
    }
    // Read like an answer of the back-end; the list is small.
    return SharedJson::parse(dumpCompact(response));
}

QUrl APIManager::myCardDocumentUrl(const QString& id) const {
    // Only the sample cards have a document; nothing else reaches the URL.
    if (!myCardIds().contains(id))
        throw ApiError(QStringLiteral("there is no my-card document for the card \"%1\"")
                           .arg(id)
                           .toStdString());
    QString base = myCardDataUrl();
    if (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return QUrl(base + QLatin1Char('/') + id + QStringLiteral(".json"));
}

}  // namespace quendra
