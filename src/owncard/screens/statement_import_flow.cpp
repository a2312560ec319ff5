/*
 * Runs one statement import as a chain of callbacks. start shows the progress dialog and reads the
 * file in the background, and watch waits for the read. previewRead then either asks for a column
 * mapping, whose remapped preview comes back through watch, or moves on to decideOnRefused. That
 * step asks about unreadable rows or goes straight to commit. Every path finishes in end, which
 * shows the closing message, emits finished and deletes the flow.
 */
#include "statement_import_flow.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QProgressDialog>

#include "column_mapping_dialog.h"
#include "owncard_log.h"
#include "refused_rows_dialog.h"

namespace quendra {

StatementImportFlow::StatementImportFlow(OwnCardStore& store, qint64 cardId, QString path,
                                         QWidget* window)
    : QObject(window),
      store_(store),
      importer_(store),
      cardId_(cardId),
      path_(std::move(path)),
      window_(window) {}

void StatementImportFlow::start() {
    progress_ =
        new QProgressDialog(QStringLiteral("\"%1\" 읽는 중…").arg(QFileInfo(path_).fileName()),
                            QString(), 0, 100, window_);
    progress_->setObjectName(QStringLiteral("ImportProgress"));
    progress_->setWindowTitle(QStringLiteral("이용내역 가져오기"));
    progress_->setWindowModality(Qt::WindowModal);
    // Reading cannot be stopped half-way; the dialog only shows how far it is.
    progress_->setCancelButton(nullptr);
    progress_->setMinimumDuration(0);
    // The dialog must not close or reset on reaching the maximum, because previewRead sets 100 and
    // the later steps hide and show it themselves.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setValue(0);
    watch(importer_.read(path_));
}

void StatementImportFlow::watch(QFuture<StatementPreview> future) {
    // The same setup serves the first read and each remap, so a remap also drives the progress
    // bar.
    auto* watcher = new QFutureWatcher<StatementPreview>(this);
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this, [this](int value) {
        if (progress_) progress_->setValue(value);
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // Deletion waits for the event loop, so the watcher's future is still readable below.
        watcher->deleteLater();
        QFuture<StatementPreview> done = watcher->future();
        try {
            // An error of the read surfaces from result(). A read error shows its own message, and
            // any other exception shows its what() text.
            previewRead(done.result());
        } catch (const StatementReadError& error) {
            end(Outcome::Failed, error.message());
        } catch (const std::exception& error) {
            end(Outcome::Failed,
                QStringLiteral("파일을 읽지 못했어요: ") + QString::fromUtf8(error.what()));
        }
    });
    watcher->setFuture(future);
}

void StatementImportFlow::previewRead(const StatementPreview& preview) {
    preview_ = preview;
    if (progress_) progress_->setValue(100);
    // A remapped preview comes back here too and is checked again.
    if (preview_.needsMapping()) {
        askForColumns();
        return;
    }
    decideOnRefused();
}

void StatementImportFlow::askForColumns() {
    if (progress_) progress_->hide();
    mapping_ = new ColumnMappingDialog(preview_, window_);
    mapping_->setAttribute(Qt::WA_DeleteOnClose);
    connect(mapping_, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted) {
            end(Outcome::Cancelled, QStringLiteral("가져오기를 취소했어요."));
            return;
        }
        // Deletion on close waits for the event loop, so mapping_ is still alive inside this slot.
        const ColumnMapping chosen = mapping_->mapping();
        if (progress_) progress_->show();
        watch(StatementImporter::remap(preview_, chosen));
    });
    mapping_->open();
}

void StatementImportFlow::decideOnRefused() {
    if (progress_) progress_->hide();
    const ParsedStatement& parsed = preview_.parsed;
    // A file with neither readable nor refused rows fails. One with only readable rows is
    // committed without asking.
    if (parsed.rows.isEmpty() && parsed.refused.isEmpty()) {
        end(Outcome::Failed,
            QStringLiteral("\"%1\"에 가져올 이용내역이 없어요.").arg(preview_.fileName));
        return;
    }
    if (parsed.refused.isEmpty()) {
        commit();
        return;
    }
    refused_ = new RefusedRowsDialog(preview_.fileName, parsed, window_);
    refused_->setAttribute(Qt::WA_DeleteOnClose);
    connect(refused_, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted) {
            commit();
        } else {
            end(Outcome::Cancelled,
                QStringLiteral("아무것도 가져오지 않았어요. 파일을 고친 뒤 다시 가져오세요."));
        }
    });
    refused_->open();
}

void StatementImportFlow::commit() {
    try {
        const StatementImport done = importer_.commit(cardId_, preview_);
        QString message =
            QStringLiteral("\"%1\": %2건을 가져왔어요.").arg(done.fileName).arg(done.rowsAdded);
        // Zero counts add no sentence. For example, 12 added, 3 duplicates and 2 refused rows give
        // the base sentence followed by both extra sentences.
        if (done.duplicatesSkipped > 0)
            message +=
                QStringLiteral(" 이미 있던 %1건은 건너뛰었어요.").arg(done.duplicatesSkipped);
        if (done.rowsRefused > 0)
            message += QStringLiteral(" 읽지 못한 %1줄은 빼고 가져왔어요.").arg(done.rowsRefused);
        end(Outcome::Imported, message);
    } catch (const OwnCardStoreError& error) {
        end(Outcome::Failed,
            QStringLiteral("저장하지 못해 아무것도 가져오지 않았어요: ") + error.message());
    } catch (const std::exception& error) {
        end(Outcome::Failed, QStringLiteral("저장하지 못해 아무것도 가져오지 않았어요: ") +
                                 QString::fromUtf8(error.what()));
    }
}

void StatementImportFlow::end(Outcome outcome, const QString& message) {
    qCDebug(lcOwnCard).noquote() << (QStringLiteral("statement import: ") + message);
    if (progress_) progress_->deleteLater();
    const bool failed = outcome == Outcome::Failed;
    message_ =
        new QMessageBox(failed ? QMessageBox::Warning : QMessageBox::Information,
                        QStringLiteral("이용내역 가져오기"), message, QMessageBox::Ok, window_);
    message_->setObjectName(QStringLiteral("ImportMessage"));
    // File names and reasons come from the file: never markup.
    message_->setTextFormat(Qt::PlainText);
    message_->setAttribute(Qt::WA_DeleteOnClose);
    message_->open();
    // The signal is emitted before the deferred self-deletion, so listeners may still call the
    // flow's getters.
    emit finished(outcome, message);
    deleteLater();
}

}  // namespace quendra
