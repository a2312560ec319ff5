/*
 * Runs the which-card ranking from the command line. isRequested detects the option.
 * parseArguments turns the arguments into a shop and an optional amount, or into a one-line
 * reason. run loads the cards, builds an advisor and ranks the cards for the request. The outcome
 * comes back through a promise as an exit status with either the ranked lines or one message line.
 * Amount parsing and its limit come from WhichCardBloc, so the window and the command accept the
 * same amounts.
 */
#include "which_card_command.h"

#include <QCoreApplication>
#include <QPromise>

#include "common_utils.h"
#include "failure_text.h"
#include "which_card_bloc.h"

namespace quendra {
namespace {

// The value after option ("--amount 5000" or "--amount=5000"); none when absent.
std::optional<QString> valueOf(const QStringList& arguments, const QString& option, bool* missing) {
    // Only the first occurrence counts, in either the separate or the = form.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == option) {
            // An option with nothing after it, or followed by another "--" argument, sets missing;
            // "-5" is still taken as a value.
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
                *missing = true;
                return std::nullopt;
            }
            return arguments[i + 1];
        }
        // "--amount=" yields an empty value rather than missing, and parseAmount then refuses it.
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            return arguments[i].mid(option.size() + 1);
    }
    return std::nullopt;
}

}  // namespace

bool WhichCardCommand::isRequested(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument == QLatin1String(kOption) ||
            argument.startsWith(QLatin1String(kOption) + QLatin1Char('=')))
            return true;
    }
    return false;
}

std::optional<WhichCardCommand::Request> WhichCardCommand::parseArguments(
    const QStringList& arguments, QString* reason) {
    const auto refuse = [reason](const QString& text) {
        if (reason) *reason = oneLine(text);
        return std::nullopt;
    };
    bool missing = false;
    const auto shop = valueOf(arguments, QLatin1String(kOption), &missing);
    if (!shop || shop->trimmed().isEmpty())
        return refuse(QLatin1String(kOption) + QStringLiteral(" needs a shop name"));
    Request request{shop->trimmed(), std::nullopt};
    // Reset because looking up the shop may have set missing; otherwise a bare shop option would
    // be reported as a missing amount.
    missing = false;
    const auto amount = valueOf(arguments, QLatin1String(kAmountOption), &missing);
    if (missing) return refuse(QLatin1String(kAmountOption) + QStringLiteral(" needs an amount"));
    if (amount) {
        // The window's parser, so "15,000원" and "1만 5천원" are accepted here too.
        request.amount = WhichCardBloc::parseAmount(*amount);
        if (!request.amount)
            return refuse(QStringLiteral("\"%1\" is not an amount of won between 1 and %2")
                              .arg(*amount)
                              .arg(WhichCardBloc::kMaxAmount));
    }
    return request;
}

// Numbers the options in the answer's order and shows value(), which is earned plus stageGain. For
// example, earned 1,000 with stageGain 500 shows "+" followed by wonText(1500); a value of zero or
// less shows "0원".
QStringList WhichCardCommand::linesOf(const WhichCardAnswer& answer) {
    QStringList lines;
    int rank = 0;
    for (const WhichCardOption& option : answer.options) {
        lines << oneLine(QStringLiteral("%1. %2 (%3): %4")
                             .arg(++rank)
                             .arg(option.cardName,
                                  option.value() > 0 ? QStringLiteral("+") + wonText(option.value())
                                                     : QStringLiteral("0원"),
                                  option.line));
    }
    return lines;
}

WhichCardCommand::WhichCardCommand(std::function<QFuture<WhichCardData>()> load,
                                   MerchantClassFunction classOf, AdvisorConversions conversions)
    : load_(std::move(load)), classOf_(std::move(classOf)), conversions_(conversions) {}

QFuture<WhichCardCommand::Result> WhichCardCommand::run(const Request& request) {
    // Shared so the promise outlives run and the continuations can finish it; it is started before
    // its future is returned.
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    const auto finish = [promise](Result result) {
        result.message = oneLine(result.message);
        promise->addResult(std::move(result));
        promise->finish();
    };
    // The continuations run in the application object's thread, which needs a running event loop.
    QObject* context = QCoreApplication::instance();
    load_()
        .then(context,
              [this, request, finish](const WhichCardData& data) {
                  // A ranking that silently left a card out could name the wrong best card.
                  if (!data.unreadCards.isEmpty()) {
                      finish({kDocumentsUnreadable,
                              {},
                              QStringLiteral("cannot read the documents of: ") +
                                  data.unreadCards.join(QStringLiteral(", "))});
                      return;
                  }
                  // Unread documents are checked before the empty list, so a partial list is
                  // refused rather than reported as having no cards.
                  if (data.cards.empty()) {
                      finish({kNoData, {}, QStringLiteral("there are no cards")});
                      return;
                  }
                  const WhichCardAdvisor advisor(data.cards, data.history, classOf_, conversions_);
                  finish({kOk, linesOf(advisor.rank(request.shop, request.amount)), {}});
              })
        .onFailed(context, [finish](const std::exception& error) {
            // A failed card list gives the same status as unreadable documents, with the error
            // text in the message.
            finish(
                {kDocumentsUnreadable,
                 {},
                 QStringLiteral("cannot read the card list: ") + QString::fromUtf8(error.what())});
        });
    return promise->future();
}

}  // namespace quendra
