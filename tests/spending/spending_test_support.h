// The four sample documents read as the expenses tab reads them, and the same
// documents summed by hand from their JSON, without the code under test.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <map>
#include <stdexcept>

#include "api_manager.h"
#include "my_card_model.h"
#include "support/sample_data.h"

namespace quendra::testing {

inline QByteArray sampleDocument(const QString& id) {
    return sampleDocumentBytes(id);
}

// A card named after its id whose document has been read whole.
inline MyCardPtr sampleCard(const QString& id) {
    const QByteArray bytes = sampleDocument(id);
    auto card = MyCardModel::convenient(id);
    card->cardName = id;
    card->updateDetailInfo(SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
    card->isDetailInfoLoaded = true;
    return card;
}

inline QList<MyCardPtr> sampleCards() {
    QList<MyCardPtr> cards;
    for (const QString& id : APIManager::myCardIds()) cards << sampleCard(id);
    return cards;
}

// Every sample merchant and the category a user would expect for it.
inline const std::map<QString, QString>& expectedSampleCategories() {
    static const std::map<QString, QString> categories = {
        {"11번가", "쇼핑"},
        {"CGV 용산아이파크몰", "영화/문화"},
        {"CU 선릉역점", "마트/편의점"},
        {"GS25 역삼점", "마트/편의점"},
        {"GS25 판교역점", "마트/편의점"},
        {"GS칼텍스 삼성로주유소", "주유"},
        {"G마켓", "쇼핑"},
        {"KT 통신요금", "통신"},
        {"SK에너지 역삼주유소", "주유"},
        {"SSG.COM", "쇼핑"},
        {"교보문고 광화문점", "교육"},
        {"넷플릭스", "영화/문화"},
        {"다이소 역삼점", "쇼핑"},
        {"롯데마트 서울역점", "마트/편의점"},
        {"롯데마트 서울역점 취소", "마트/편의점"},
        {"롯데시네마 월드타워", "영화/문화"},
        {"배달의민족", "외식"},
        {"서울교통공사", "교통"},
        {"세븐일레븐 테헤란점", "마트/편의점"},
        {"스타벅스 강남R점", "커피/간식"},
        {"올리브영 강남본점", "쇼핑"},
        {"요기요", "외식"},
        {"유튜브 프리미엄", "영화/문화"},
        {"유튜브 프리미엄 부분환불", "영화/문화"},
        {"이디야커피 대치점", "커피/간식"},
        {"이마트 성수점", "마트/편의점"},
        {"카카오T", "교통"},
        {"코레일", "교통"},
        {"쿠팡", "쇼핑"},
        {"쿠팡이츠", "외식"},
        {"투썸플레이스 삼성점", "커피/간식"},
        {"홈플러스 잠실점", "마트/편의점"},
    };
    return categories;
}

// One approval as the JSON gives it, counted once per tran_id in its card's month.
struct RawApproval {
    QString cardId;
    QString merchant;
    qint64 approved = 0;
    qint64 included = 0;
    QString reason;
    QString time;
};

// month -> the approvals of every card, read straight from the JSON.
inline std::map<QString, std::vector<RawApproval>> readRawApprovals() {
    std::map<QString, std::vector<RawApproval>> months;
    for (const QString& id : APIManager::myCardIds()) {
        const QJsonObject root = QJsonDocument::fromJson(sampleDocument(id)).object();
        const QJsonArray perf = root["result"]
                                    .toObject()["perf_result"]
                                    .toObject()["monthly_perf_calc_result_list"]
                                    .toArray();
        for (const QJsonValue& monthValue : perf) {
            const QJsonObject month = monthValue.toObject();
            const QString key = month["perf_yyyymm"].toString();
            auto& list = months[key];
            QSet<QString> seen;
            for (const QJsonValue& p : month["perf_calc_result_list"].toArray()) {
                for (const QJsonValue& a : p.toObject()["card_approval_details"].toArray()) {
                    const QJsonObject approval = a.toObject();
                    const QString tranId = approval["tran_id"].toString();
                    if (!tranId.isEmpty() && seen.contains(tranId)) continue;
                    seen.insert(tranId);
                    list.push_back({id, approval["merchant_name"].toString(),
                                    approval["approved_amt"].toInteger(),
                                    approval["perf_included_amt"].toInteger(),
                                    approval["perf_exclusion_reason"].toString(),
                                    approval["approved_dtime"].toString()});
                }
            }
        }
    }
    return months;
}

inline const std::map<QString, std::vector<RawApproval>>& rawApprovalsByMonth() {
    static const auto months = readRawApprovals();
    return months;
}

}  // namespace quendra::testing
