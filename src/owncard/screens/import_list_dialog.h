// The statements imported into one card: file, date, rows added, duplicates
// skipped and rows refused, in the order imported; one import can be undone as a whole
// after a confirmation.
#pragma once

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>

#include "own_card_store.h"

class QPushButton;
class QTableWidget;

namespace quendra {

class ImportListDialog : public QDialog {
    Q_OBJECT
public:
    ImportListDialog(OwnCardStore& store, qint64 cardId, const QString& cardName,
                     QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QPushButton* undoButton() const { return undo_; }
    // The question before an undo, while it is open.
    QMessageBox* confirmation() const { return confirmation_; }
    const QList<StatementImport>& imports() const { return imports_; }

    // Asks whether to undo the selected import.
    void askUndo();

signals:
    // An import was undone: its approvals are gone.
    void importUndone();

private:
    void reload();

    OwnCardStore& store_;
    qint64 cardId_;
    QTableWidget* table_;
    QPushButton* undo_;
    QList<StatementImport> imports_;
    QPointer<QMessageBox> confirmation_;
};

}  // namespace quendra
