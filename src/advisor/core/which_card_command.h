// `Quendra --which-card SHOP [--amount N]`: the user's cards ranked for a
// payment at the shop, one a line on stdout, without a window — for
// launchers and scripts. The cards and documents come through the same
// repositories and cache as the window's.
#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "advisor_conversions.h"
#include "which_card.h"
#include "which_card_source.h"

namespace quendra {

class WhichCardCommand {
public:
    // Exit statuses, as the app's other commands (3: the store cannot be opened).
    enum Status {
        kOk = 0,
        kBadArgument = 2,
        kDocumentsUnreadable = 4,
        kNoData = 5,
    };
    struct Request {
        QString shop;
        std::optional<qint64> amount;
    };
    struct Result {
        int status = kOk;
        QStringList lines;  // the ranked cards, when kOk
        QString message;    // one line, otherwise
    };

    static constexpr const char* kOption = "--which-card";
    static constexpr const char* kAmountOption = "--amount";

    static bool isRequested(const QStringList& arguments);
    // The shop and amount; a one-line reason when the shop is missing or the
    // amount is not a positive number of won.
    static std::optional<Request> parseArguments(const QStringList& arguments, QString* reason);
    // "1. 카드 (+1,500원): 카페 10% 할인 1,500원 · 남은 한도 1,500원"
    static QStringList linesOf(const WhichCardAnswer& answer);

    WhichCardCommand(std::function<QFuture<WhichCardData>()> load, MerchantClassFunction classOf,
                     AdvisorConversions conversions);

    QFuture<Result> run(const Request& request);

private:
    std::function<QFuture<WhichCardData>()> load_;
    MerchantClassFunction classOf_;
    AdvisorConversions conversions_;
};

}  // namespace quendra
