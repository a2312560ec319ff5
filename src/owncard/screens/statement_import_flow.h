// One statement file into one of the user's cards, in the window: the file is
// read off the window thread with a progress dialog, the columns are chosen
// when the layout is uncertain, refused rows are shown for the user to decide,
// and only then is the store written, in one transaction. Deletes itself once
// it has finished.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include "column_mapping_dialog.h"
#include "refused_rows_dialog.h"
#include "statement_importer.h"

class QWidget;

namespace quendra {

class StatementImportFlow : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Imported, Cancelled, Failed };

    StatementImportFlow(OwnCardStore& store, qint64 cardId, QString path, QWidget* window);

    void start();

    // The dialogs of the step under way (null outside it).
    QProgressDialog* progressDialog() const { return progress_; }
    ColumnMappingDialog* mappingDialog() const { return mapping_; }
    RefusedRowsDialog* refusedDialog() const { return refused_; }
    // The closing word: what was added, or why nothing was.
    QMessageBox* messageBox() const { return message_; }

signals:
    // Once the store is written or the import given up; the closing word is shown.
    void finished(Outcome outcome, const QString& message);

private:
    void watch(QFuture<StatementPreview> future);
    void previewRead(const StatementPreview& preview);
    void askForColumns();
    void decideOnRefused();
    void commit();
    void end(Outcome outcome, const QString& message);

    OwnCardStore& store_;
    StatementImporter importer_;
    qint64 cardId_;
    QString path_;
    QPointer<QWidget> window_;
    StatementPreview preview_;
    QPointer<QProgressDialog> progress_;
    QPointer<ColumnMappingDialog> mapping_;
    QPointer<RefusedRowsDialog> refused_;
    QPointer<QMessageBox> message_;
};

}  // namespace quendra
