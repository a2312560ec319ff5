// One of the user's own cards, with its month-by-month performance and benefit
// data and the month currently selected. One object per card, shared by the
// my-cards controller, the detail controllers and the screens.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "card_model.h"
#include "common_utils.h"
#include "my_card_benefit_model.h"
#include "my_card_json.h"
#include "my_card_performance_model.h"

namespace quendra {

class MyCardModel {
public:
    QString cardId;
    QString cardName;
    QString cardNum;  // middle digits masked by "*"
    // The user's own card in the local store (0: a card of the sample list).
    // Its months are computed from its imported approvals, not read from the
    // issuer's documents, so its figures are estimates ("추정").
    qint64 ownCardId = 0;
    CardModel card = CardModel::getEmptyCard();  // the same object read as a catalogue card
    QString year = QStringLiteral("2021");
    QString month = QStringLiteral("9");  // no leading zero
    // The month was chosen by the user, not by a read: a later read keeps it.
    bool isMonthPicked = false;
    bool isLoadingDetailInfo = false;
    bool isDetailInfoLoaded = false;
    // The last detail load failed; stays until the card's detail is asked for again.
    bool isDetailInfoFailed = false;
    std::map<QString, MyCardMonthlyPerformancePtr> monthlyPerformances;
    std::map<QString, MyCardMonthlyBenefitPtr> monthlyBenefits;
    QStringList yearMonthKeys;  // months with both records, newest first
    // Counts the reads of the detail: two reads of the same month are told apart by it.
    quint64 detailVersion = 0;
    CurrencyFormat currencyFormat;

    // A card of the my-card list; throws MyCardFormatError for a malformed
    // element. Its catalogue card keeps the element (and so the parsed list).
    static std::shared_ptr<MyCardModel> fromJson(const SharedJson& json);
    // A card that has not been read yet.
    static std::shared_ptr<MyCardModel> convenient(const QString& id);

    bool isOwnCard() const { return ownCardId != 0; }

    // Fills the monthly maps from a detail response and selects the newest month
    // that has both records, unless the user picked a month that has them.
    // Throws when no month has both.
    void updateDetailInfo(MyCardElement json);
    // The user's choice of month.
    void pickMonth(const QString& pickedYear, const QString& pickedMonth);

    static std::pair<int, int> getYearMonthFromYYYYMMKey(const QString& key);
    // The key of the selected month; none when year or month is not a number.
    std::optional<QString> getSelectedYearMonthKey() const;

    MyCardMonthlyPerformancePtr getMonthlyPerformanceModel() const;
    MyCardMonthlyBenefitPtr getMonthlyBenefitModel() const;
    bool hasValidData() const;
    qint64 getPerformanceStageNo() const;
    std::vector<MyCardBenefitStagePtr> getBenefitStages() const;
    bool inLastPerformanceStage() const;
    qint64 getAdmittedPerformanceMoneyAmount() const;
    QString getFormattedAdmittedPerformanceMoneyAmount() const;
    QString getFormattedApprovalMoneyAmount() const;
    QString getFormattedMoneyLeftToMeetNextStage() const;

private:
    MyCardPerformancePtr firstPerformance() const;
};
using MyCardPtr = std::shared_ptr<MyCardModel>;

}  // namespace quendra
