// The user's own cards: a built-in sample list and one monthly document per
// card, fetched by GET from the sample-document address and kept in the cache.
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QTimer>
#include <QUrl>

#include "app/logger_utils.h"
#include "backend/api_manager.h"
#include "backend/cache_manager.h"
#include "mycard/my_card_model.h"

namespace quendra {
namespace {

// In the back-end's my-card list format. Image paths are relative to the
// sample back-end that also serves the documents.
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
   "card_page_url": "https://www.samsungcard.com/personal/card/credit/UHPPCA0101M0.jsp?code=AAP1731",
   "issuable_flag": "1", "monthly_performance_min": "30만원"},
  {"card_seq": 2, "card_id": "2000384410", "org_code": "D1AAR20000",
   "card_name": "카카오페이 APEACH(어피치) 카드", "card_num": "4882-93**-****-0387",
   "card_member": "1", "card_type": "01", "is_trans_payable": "1", "is_cash_card": "0",
   "linked_bank_code": "081", "qd_card_id": "HN_00396_00", "qd_card_company": "하나카드",
   "card_image_url": "/card-images/HN_00396_00.png", "card_image_format": "가로형",
   "card_page_url": "https://www.hanacard.co.kr/OPI41000000D.web?CD_PD_SEQ=13822",
   "issuable_flag": "1", "monthly_performance_min": "30만원"},
  {"card_seq": 3, "card_id": "3000551902", "org_code": "D1AAT30000",
   "card_name": "BeV Ⅴ(베브 5)카드(포인트형)", "card_num": "9490-22**-****-7710",
   "card_member": "1", "card_type": "01", "is_trans_payable": "1", "is_cash_card": "0",
   "linked_bank_code": "004", "qd_card_id": "KB_00102_00", "qd_card_company": "국민카드",
   "card_image_url": "/card-images/KB_00102_00.png", "card_image_format": "가로형",
   "card_page_url": "https://card.kbcard.com/CRD/DVIEW/HCAMCXPRICAC0076?mainCC=a&cooperationcode=04203",
   "issuable_flag": "1", "monthly_performance_min": "40만원"},
  {"card_seq": 4, "card_id": "3000551947", "org_code": "D1AAT30000",
   "card_name": "KB국민 가온 올포인트카드", "card_num": "9445-41**-****-2268",
   "card_member": "1", "card_type": "01", "is_trans_payable": "1", "is_cash_card": "0",
   "linked_bank_code": "004", "qd_card_id": "KB_00182_00", "qd_card_company": "국민카드",
   "card_image_url": "/card-images/KB_00182_00.png", "card_image_format": "가로형",
   "card_page_url": "https://card.kbcard.com/CRD/DVIEW/HCAMCXPRICAC0076?mainCC=a&cooperationcode=09174",
   "issuable_flag": "1", "monthly_performance_min": "없음"}
 ]
})json";

bool isLoopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The document address must be https, or http on a loopback host.
QString checkedBase(const QString& base) {
    const QUrl url(base);
    if (!url.isValid() || url.host().isEmpty())
        throw ApiError("the my-card document address is not a valid URL");
    if (url.scheme() != QLatin1String("https") &&
        !(url.scheme() == QLatin1String("http") && isLoopback(url.host())))
        throw ApiError(QStringLiteral("the my-card document address must use https unless its "
                                      "host is a loopback address (host %1)")
                           .arg(url.host())
                           .toStdString());
    return base.endsWith(QLatin1Char('/')) ? base.chopped(1) : base;
}

Json readDocument(QNetworkReply* reply, bool timedOut, const QString& id) {
    const QString what = QStringLiteral("the my-card document of %1").arg(id);
    if (timedOut)
        throw ApiError(QStringLiteral("no answer within %1 seconds for %2")
                           .arg(APIManager::kTimeoutMs / 1000)
                           .arg(what)
                           .toStdString());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw ApiError(
            QStringLiteral("could not fetch %1: %2").arg(what, reply->errorString()).toStdString());
    // An error status is a failure, whatever its body says, and is never cached.
    if (status.toInt() < 200 || status.toInt() > 299)
        throw ApiError(QStringLiteral("the server answered HTTP %1 for %2")
                           .arg(status.toInt())
                           .arg(what)
                           .toStdString());
    if (reply->error() != QNetworkReply::NoError)
        throw ApiError(
            QStringLiteral("could not fetch %1: %2").arg(what, reply->errorString()).toStdString());
    const QByteArray bytes = reply->readAll();
    Json document = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw ApiError(QStringLiteral("%1 is not a JSON object").arg(what).toStdString());
    return document;
}

}  // namespace

const QStringList& APIManager::myCardIds() {
    static const QStringList ids = {QStringLiteral("SS_00554_00"), QStringLiteral("HN_00396_00"),
                                    QStringLiteral("KB_00102_00"), QStringLiteral("KB_00182_00")};
    return ids;
}

QString APIManager::myCardDataUrl() const {
    return myCardDataUrl_.isEmpty() ? DeploymentSettings::current().myCardDataUrl : myCardDataUrl_;
}

QFuture<QList<std::shared_ptr<MyCardModel>>> APIManager::getMyCardList() {
    using Result = QList<std::shared_ptr<MyCardModel>>;
    try {
        Json response = Json::parse(kSampleMyCardList);
        const QUrl imageBase(myCardDataUrl());
        Result cards;
        for (Json& element : response["result"]) {
            // Card faces come from the server of the documents.
            const std::string image = element.value("card_image_url", std::string());
            if (!image.empty() && image.front() == '/')
                element["card_image_url"] = imageBase.resolved(QUrl(QString::fromStdString(image)))
                                                .toString()
                                                .toStdString();
            auto card = MyCardModel::fromJson(element);
            LoggerUtils::shared().d(QStringLiteral("my card: %1 %2 (%3)")
                                        .arg(card->card.qdCardId, card->cardName, card->cardNum));
            cards.append(std::move(card));
        }
        return QtFuture::makeReadyFuture(cards);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<Result>(std::current_exception());
    }
}

QFuture<std::shared_ptr<MyCardModel>> APIManager::getMyCardDetail(
    std::shared_ptr<MyCardModel> card) {
    using Result = std::shared_ptr<MyCardModel>;
    try {
        if (!card) throw std::invalid_argument("getMyCardDetail needs a card");
        const QString id = card->card.qdCardId;
        if (!myCardIds().contains(id))
            throw ApiError(QStringLiteral("there is no my-card document for the card \"%1\"")
                               .arg(id)
                               .toStdString());
        const QUrl address(checkedBase(myCardDataUrl()) + QLatin1Char('/') + id +
                           QStringLiteral(".json"));
        const QString rawKey = QStringLiteral("my_card_detail_") + id;
        Json cached = CacheManager::shared().loadJSON(rawKey);
        if (hasValidClientCache(cached)) {
            card->updateDetailInfo(cached);
            return QtFuture::makeReadyFuture(card);
        }

        QNetworkRequest request(address);
        request.setSslConfiguration(sslConfiguration_);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        auto promise = std::make_shared<QPromise<Result>>();
        promise->start();
        QNetworkReply* reply = network().get(request);
        ++sentRequestCount_;

        auto timedOut = std::make_shared<bool>(false);
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
            *timedOut = true;
            LoggerUtils::shared().d("timeout");
            reply->abort();
        });
        timer->start(kTimeoutMs);

        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [reply, promise, timedOut, card, id, rawKey] {
                             reply->deleteLater();
                             try {
                                 Json document = readDocument(reply, *timedOut, id);
                                 // Only a document that reads is kept for the next 30 minutes.
                                 card->updateDetailInfo(document);
                                 CacheManager::shared().saveJSON(rawKey, document);
                                 promise->addResult(card);
                             } catch (...) {
                                 promise->setException(std::current_exception());
                             }
                             promise->finish();
                         });
        return promise->future();
    } catch (...) {
        return QtFuture::makeExceptionalFuture<Result>(std::current_exception());
    }
}

}  // namespace quendra
