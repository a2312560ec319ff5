/*
 * Runs a statement import from command-line arguments without a window. isRequested spots the
 * option, and parseArguments turns the arguments into a Request or a reason for refusing. run then
 * opens the own-card store, reads the file on a worker through StatementImporter, and stops on an
 * uncertain layout or on refused rows. Otherwise it finds the card in the store or asks the
 * catalogue for it and adds it, then commits. Each outcome is reported through Run::finish as a
 * status code and a one-line message on the returned future, and the continuations run in the
 * application object's context.
 */
#include "statement_import_command.h"

#include <QCoreApplication>
#include <QPromise>

#include "card_model.h"
#include "card_repository.h"
#include "failure_text.h"
#include "own_card_store.h"
#include "statement_importer.h"

namespace quendra {
namespace {

// Only the first three refused rows are named in the message; any beyond them are only counted.
constexpr int kRefusalsNamed = 3;

// State shared by one run's continuations through a shared_ptr. Each lambda captures it, so the
// promise, the store opened for this run and the read preview stay alive after run() has returned,
// until the last continuation is done.
struct Run {
    QPromise<StatementImportCommand::Result> promise;
    std::unique_ptr<OwnCardStore> store;
    StatementPreview preview;

    // Adds the run's Result and finishes the promise; oneLine keeps the message to a single line,
    // since the Result promises one.
    void finish(int status, const QString& message) {
        promise.addResult(StatementImportCommand::Result{status, oneLine(message)});
        promise.finish();
    }
};

QString refusals(const QList<RefusedRow>& refused) {
    QStringList named;
    for (qsizetype i = 0; i < refused.size() && i < kRefusalsNamed; ++i)
        named << QStringLiteral("line %1: %2").arg(refused[i].line).arg(refused[i].reason);
    if (refused.size() > kRefusalsNamed)
        named << QStringLiteral("%1 more").arg(refused.size() - kRefusalsNamed);
    return named.join(QStringLiteral("; "));
}

}  // namespace

// Matches the option itself or its "=value" form, so "--import-statement=a.xlsx" counts but a
// longer option such as "--import-statementX" does not.
bool StatementImportCommand::isRequested(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (argument == QLatin1String(kOption) ||
            argument.startsWith(QLatin1String(kOption) + QLatin1Char('=')))
            return true;
    return false;
}

// Arguments that are not one of the three options are ignored. A repeated option keeps its last
// value, and the card id comes back trimmed.
std::optional<StatementImportCommand::Request> StatementImportCommand::parseArguments(
    const QStringList& arguments, QString* reason) {
    // The reason is written only when the caller passed somewhere to put it.
    const auto refuse = [reason](const QString& text) {
        if (reason) *reason = text;
        return std::nullopt;
    };
    Request request;
    // Accepts "option=value" or "option value". A following argument that starts with "--" is not
    // taken as the value, so "--card --skip-unreadable" leaves cardId empty and still lets the
    // loop see the skip option. Returns true whenever the argument was this option; i is advanced
    // past a value that was consumed.
    const auto valueOf = [&](qsizetype& i, const QString& option, QString* value) {
        if (arguments[i].startsWith(option + QLatin1Char('='))) {
            *value = arguments[i].mid(option.size() + 1);
            return true;
        }
        if (arguments[i] != option) return false;
        if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
            *value = arguments[++i];
        return true;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (valueOf(i, QLatin1String(kOption), &request.path)) continue;
        if (valueOf(i, QLatin1String(kCardOption), &request.cardId)) continue;
        // The skip option takes no value; "--skip-unreadable=yes" is not recognised.
        if (arguments[i] == QLatin1String(kSkipOption)) request.skipUnreadable = true;
    }
    // "--import-statement=" with nothing after it also ends here, because the value is empty.
    if (request.path.isEmpty())
        return refuse(QLatin1String(kOption) + QStringLiteral(" needs a statement file"));
    // A card id made only of spaces counts as missing.
    if (request.cardId.trimmed().isEmpty())
        return refuse(QLatin1String(kOption) +
                      QStringLiteral(" needs --card and the card's catalogue id"));
    request.cardId = request.cardId.trimmed();
    return request;
}

StatementImportCommand::StatementImportCommand(std::shared_ptr<CardRepository> catalogue,
                                               QString documentsDirectory)
    : catalogue_(std::move(catalogue)), directory_(std::move(documentsDirectory)) {}

// Nothing here blocks. Reading and the catalogue lookup continue in continuations, and the caller
// learns the outcome only from the returned future.
QFuture<StatementImportCommand::Result> StatementImportCommand::run(const Request& request) {
    auto run = std::make_shared<Run>();
    run->promise.start();
    QFuture<Result> future = run->promise.future();
    try {
        // If the store cannot be opened, the future is returned already finished with
        // kStoreUnreadable, and no file is read.
        run->store = std::make_unique<OwnCardStore>(directory_);
    } catch (const OwnCardStoreError& error) {
        run->finish(kStoreUnreadable,
                    QStringLiteral("the own-card store cannot be opened: ") + error.message());
        return future;
    }
    // Continuations run in the application object's context, so they need its event loop running;
    // the store is touched there and not on the reader's worker thread.
    QObject* context = QCoreApplication::instance();
    // Commits the preview held in Run into the given card and reports its counts. Any
    // std::exception from the commit becomes kWriteFailed with the text "nothing was imported".
    const auto commit = [run, request](const OwnCard& card) {
        try {
            StatementImporter importer(*run->store);
            const StatementImport done = importer.commit(card.id, run->preview);
            run->finish(kOk, QStringLiteral("%1 imported into %2: %3 added, %4 already there, "
                                            "%5 unreadable")
                                 .arg(run->preview.fileName, card.name)
                                 .arg(done.rowsAdded)
                                 .arg(done.duplicatesSkipped)
                                 .arg(done.rowsRefused));
        } catch (const std::exception& error) {
            run->finish(kWriteFailed,
                        QStringLiteral("nothing was imported: ") + QString::fromUtf8(error.what()));
        }
    };
    // read copies the store's remembered mappings before it starts its worker, so this temporary
    // importer is not needed after the statement ends.
    StatementImporter(*run->store)
        .read(request.path)
        .then(context,
              [this, context, run, request, commit](const StatementPreview& preview) {
                  run->preview = preview;
                  // Columns cannot be chosen without a window, so an uncertain layout stops the
                  // run; the message names the required roles that have no column.
                  if (preview.needsMapping()) {
                      QStringList missing;
                      for (StatementColumn column : preview.layout.missingColumns())
                          missing << StatementLayout::columnName(column);
                      run->finish(kColumnsUncertain,
                                  QStringLiteral("the columns of %1 are not recognised (no %2); "
                                                 "import it in the app to choose them")
                                      .arg(preview.fileName, missing.join(QStringLiteral(", "))));
                      return;
                  }
                  const auto& refused = preview.parsed.refused;
                  // A single refused row stops the whole import unless --skip-unreadable was
                  // given; with it, refused rows are only counted in the summary.
                  if (!refused.isEmpty() && !request.skipUnreadable) {
                      run->finish(kRowsRefused,
                                  QStringLiteral("%1 row(s) of %2 cannot be read (%3); nothing was "
                                                 "imported; add %4 to import the rest")
                                      .arg(refused.size())
                                      .arg(preview.fileName, refusals(refused),
                                           QLatin1String(kSkipOption)));
                      return;
                  }
                  // A card the user already holds under this catalogue id is used directly, and
                  // the catalogue is not asked.
                  if (const auto held = run->store->cardByCatalogId(request.cardId)) {
                      commit(*held);
                      return;
                  }
                  // Otherwise the catalogue supplies the card. Its answer must carry the same id
                  // and a non-blank name before the card is added to the store.
                  catalogue_->getCardDetailById(request.cardId)
                      .then(context,
                            [run, request, commit](const CardModel& found) {
                                // An answer for another id, or one without a name, is treated as
                                // no such card.
                                if (found.qdCardId != request.cardId ||
                                    found.qdCardName.trimmed().isEmpty()) {
                                    run->finish(kCardUnknown,
                                                QStringLiteral("there is no card %1 in the "
                                                               "catalogue")
                                                    .arg(request.cardId));
                                    return;
                                }
                                try {
                                    // addCard can throw as well; that failure is reported as
                                    // kWriteFailed and commit is not reached.
                                    commit(run->store->addCard(found.qdCardId,
                                                               found.qdCardName.trimmed()));
                                } catch (const std::exception& error) {
                                    run->finish(kWriteFailed, QString::fromUtf8(error.what()));
                                }
                            })
                      .onFailed(context, [run, request] {
                          // Any failure of the catalogue request itself is reported as an unknown
                          // card, with the failure's text appended.
                          run->finish(kCardUnknown,
                                      QStringLiteral("card %1 cannot be found in the catalogue: %2")
                                          .arg(request.cardId, currentFailureText()));
                      });
              })
        .onFailed(
            context,
            [run, request](const StatementReadError& error) {
                // A StatementReadError already carries a message meant for the user.
                run->finish(
                    kFileUnreadable,
                    QStringLiteral("%1 cannot be imported: %2").arg(request.path, error.message()));
            })
        .onFailed(context, [run, request] {
            // Any other exception, from the reader or thrown inside the first continuation, also
            // ends as kFileUnreadable.
            run->finish(kFileUnreadable, QStringLiteral("%1 cannot be imported: %2")
                                             .arg(request.path, currentFailureText()));
        });
    // This returns before any continuation has run; the result arrives later through the future.
    return future;
}

}  // namespace quendra
