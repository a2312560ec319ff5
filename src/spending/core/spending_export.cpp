/*
 * Runs the headless spending export. isRequested and parseArguments turn the command line into a
 * Request. run loads the card list, then asks for every card's document, and only after the last
 * one answers does it analyse the month and write the CSV. A shared Progress object ties these
 * asynchronous steps together, and each outcome the code handles ends in finish, which adds one
 * Result to the promise and finishes it.
 */
#include "spending_export.h"

#include <QCoreApplication>
#include <QPromise>
#include <QRegularExpression>

#include "failure_text.h"
#include "merchant_category.h"
#include "my_card_model.h"
#include "my_card_repository.h"
#include "spending_analysis.h"
#include "spending_csv.h"
#include "year_month.h"

namespace quendra {
namespace {

// Shared by the continuations through a shared_ptr, so it outlives run's return; failed holds
// "name (reason)" texts, and pending counts the documents that have not yet answered.
struct Progress {
    QPromise<SpendingExport::Result> promise;
    QList<MyCardPtr> cards;
    QStringList failed;
    qsizetype pending = 0;
};

}  // namespace

bool SpendingExport::isRequested(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        // Matches the bare option and the "--export-spending=..." form, but not a longer word such
        // as "--export-spendingX".
        if (argument == QLatin1String(kOption) ||
            argument.startsWith(QLatin1String(kOption) + QLatin1Char('=')))
            return true;
    }
    return false;
}

std::optional<SpendingExport::Request> SpendingExport::parseArguments(const QStringList& arguments,
                                                                      QString* reason) {
    const QString option = QLatin1String(kOption);
    QStringList values;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == option) {
            // The two arguments after the option, or fewer at the end of the list:
            // [--export-spending, 2026-09, out.csv] gives [2026-09, out.csv]. Only the first
            // occurrence is read.
            values = arguments.mid(i + 1, 2);
            break;
        }
        if (arguments[i].startsWith(option + QLatin1Char('='))) {
            // "--export-spending=2026-09 out.csv" gives ["2026-09", "out.csv"]; an empty value
            // after "=" later fails parseMonth.
            values = QStringList{arguments[i].mid(option.size() + 1)} + arguments.mid(i + 1, 1);
            break;
        }
    }
    // reason may be null, in which case only the empty result reports the refusal.
    const auto refuse = [reason](const QString& text) {
        if (reason) *reason = text;
        return std::nullopt;
    };
    // Reached when the option is absent or is the last argument.
    if (values.isEmpty())
        return refuse(option + QStringLiteral(" needs a month (YYYY-MM) and a file"));
    const auto month = parseMonth(values[0]);
    if (!month)
        return refuse(
            QStringLiteral("\"%1\" is not a month of the form YYYY-MM").arg(oneLine(values[0])));
    // A path beginning with "--" is taken to be another option, not the file.
    if (values.size() < 2 || values[1].isEmpty() || values[1].startsWith(QLatin1String("--")))
        return refuse(option + QStringLiteral(" needs a file after the month"));
    return Request{*month, values[1]};
}

std::optional<QString> SpendingExport::parseMonth(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const auto match = form.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const int month = match.captured(2).toInt();
    // "2026-13" and "2026-00" are refused, while any four-digit year passes; "2026-09" gives
    // "202609".
    if (month < 1 || month > 12) return std::nullopt;
    return match.captured(1) + match.captured(2);
}

SpendingExport::SpendingExport(std::shared_ptr<MyCardRepository> repository,
                               std::shared_ptr<const MerchantCategoryTable> categories)
    : repository_(std::move(repository)), categories_(std::move(categories)) {}

QFuture<SpendingExport::Result> SpendingExport::run(const Request& request) {
    auto progress = std::make_shared<Progress>();
    progress->promise.start();
    // Every continuation runs with the application object as its context.
    QObject* context = QCoreApplication::instance();
    const auto finish = [progress](Result result) {
        // Results are flattened to one line here, as Result's message promises.
        result.message = oneLine(result.message);
        progress->promise.addResult(result);
        progress->promise.finish();
    };
    const auto write = [progress, request, categories = categories_, finish] {
        // One unreadable document fails the whole export before any analysis: "cannot read the
        // documents of: A (reason), B (reason)", and no file is written.
        if (!progress->failed.isEmpty()) {
            finish({kDocumentsUnreadable, QStringLiteral("cannot read the documents of: ") +
                                              progress->failed.join(", ")});
            return;
        }
        try {
            const SpendingAnalysis analysis(progress->cards);
            const MonthSpending month = analysis.analyseMonth(request.month, *categories);
            if (month.approvals.empty()) {
                finish({kNoData, QStringLiteral("no spending recorded for ") +
                                     YearMonth::fromKey(request.month).isoText()});
                return;
            }
            // The handlers below are tried in order: SpendingCsvError maps to kWriteFailed, and
            // any other std::exception, such as one from the analysis, maps to
            // kDocumentsUnreadable.
            SpendingCsv::save(SpendingCsv::build(month), request.path);
            finish({kOk, {}});
        } catch (const SpendingCsvError& error) {
            finish({kWriteFailed, QString::fromUtf8(error.what())});
        } catch (const std::exception& error) {
            finish({kDocumentsUnreadable, QString::fromUtf8(error.what())});
        }
    };
    repository_->loadMyCard()
        .then(context,
              [this, context, progress, write, finish](const QList<MyCardPtr>& cards) {
                  progress->cards = cards;
                  // The countdown is set to the card count before any document is requested, so an
                  // early answer cannot bring it to zero too soon.
                  progress->pending = cards.size();
                  // With no cards, write is never called; the export ends here with kNoData.
                  if (cards.isEmpty()) {
                      finish({kNoData, QStringLiteral("there are no cards")});
                      return;
                  }
                  for (const MyCardPtr& card : cards) {
                      repository_->readDetailInfo(card, context)
                          .then(context, [progress, write, card](const QString& failure) {
                              // A non-empty failure text marks the card as failed; an empty one
                              // means its document was read.
                              if (!failure.isEmpty())
                                  progress->failed << card->cardName + QStringLiteral(" (") +
                                                          failure + QLatin1Char(')');
                              // With three cards, the third answer takes pending from 1 to 0 and
                              // runs write once.
                              if (--progress->pending == 0) write();
                          });
                  }
              })
        .onFailed(context, [finish] {
            // Reached when loading the card list fails or the continuation above throws; the
            // message comes from currentFailureText.
            finish({kDocumentsUnreadable,
                    QStringLiteral("cannot read the card list: ") + currentFailureText()});
        });
    // The future is returned at once; the result arrives once finish runs.
    return progress->promise.future();
}

}  // namespace quendra
