/*
 * Lists the statement imports recorded for one card in a five-column table and lets the user undo
 * the selected one. imports_ holds the store's list in the table's row order, so the current row
 * indexes it directly, and reload() fetches both again from the store. askUndo opens a
 * non-blocking confirmation. Only after a Yes and a successful undoImport does the list reload and
 * importUndone fire.
 */
#include "import_list_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quendra {
namespace {

// Number cells are aligned right so that the counts line up.
QTableWidgetItem* item(const QString& text, bool number = false) {
    auto* cell = new QTableWidgetItem(text);  // plain text: file names are not markup
    if (number) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

}  // namespace

ImportListDialog::ImportListDialog(OwnCardStore& store, qint64 cardId, const QString& cardName,
                                   QWidget* parent)
    : QDialog(parent), store_(store), cardId_(cardId) {
    setObjectName(QStringLiteral("ImportListDialog"));
    setWindowTitle(QStringLiteral("가져온 이용내역"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(cardName, this);
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName(QStringLiteral("ImportTable"));
    table_->setAccessibleName(QStringLiteral("가져온 이용내역 목록"));
    table_->setHorizontalHeaderLabels({QStringLiteral("파일"), QStringLiteral("가져온 날"),
                                       QStringLiteral("추가"), QStringLiteral("중복 건너뜀"),
                                       QStringLiteral("읽지 못함")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    layout->addWidget(table_, 1);
    auto* buttons = new QDialogButtonBox(this);
    undo_ = buttons->addButton(QStringLiteral("선택한 가져오기 되돌리기"),
                               QDialogButtonBox::ActionRole);
    undo_->setObjectName(QStringLiteral("UndoImport"));
    buttons->addButton(QStringLiteral("닫기"), QDialogButtonBox::RejectRole);
    connect(undo_, &QPushButton::clicked, this, &ImportListDialog::askUndo);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first argument of currentCellChanged is the new row; the undo button is enabled only
    // while that row indexes imports_.
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row) { undo_->setEnabled(row >= 0 && row < imports_.size()); });
    layout->addWidget(buttons);
    resize(620, 360);
    reload();
}

void ImportListDialog::reload() {
    // Each reload replaces imports_ and resizes the table to match, so row r always shows
    // imports_[r]; a shorter list drops the trailing rows.
    imports_ = store_.imports(cardId_);
    table_->setRowCount(int(imports_.size()));
    for (int row = 0; row < imports_.size(); ++row) {
        const StatementImport& done = imports_[row];
        table_->setItem(row, 0, item(done.fileName));
        // The import time is shown in local time, to the minute.
        table_->setItem(
            row, 1,
            item(done.importedAt.toLocalTime().toString(QStringLiteral("yyyy.MM.dd HH:mm"))));
        table_->setItem(row, 2, item(QString::number(done.rowsAdded), true));
        table_->setItem(row, 3, item(QString::number(done.duplicatesSkipped), true));
        table_->setItem(row, 4, item(QString::number(done.rowsRefused), true));
    }
    // Selecting the first row keeps undo usable after the dialog opens and after each undo; with
    // no imports, undo is disabled.
    if (!imports_.isEmpty()) table_->setCurrentCell(0, 0);
    undo_->setEnabled(!imports_.isEmpty());
}

void ImportListDialog::askUndo() {
    const int row = table_->currentRow();
    if (row < 0 || row >= imports_.size()) return;
    // Copied before the box opens, and the answer handler keeps only its id, so a later reload
    // does not change which import is undone.
    const StatementImport chosen = imports_[row];
    confirmation_ = new QMessageBox(QMessageBox::Question, QStringLiteral("가져오기 되돌리기"),
                                    QStringLiteral("\"%1\"에서 가져온 %2건을 지울까요?")
                                        .arg(chosen.fileName)
                                        .arg(chosen.rowsAdded),
                                    QMessageBox::Yes | QMessageBox::No, this);
    confirmation_->setObjectName(QStringLiteral("UndoConfirmation"));
    confirmation_->setTextFormat(Qt::PlainText);
    // No is the default so that Enter does not delete.
    confirmation_->setDefaultButton(QMessageBox::No);
    // Deleted on close, which also resets the QPointer confirmation_ to null.
    confirmation_->setAttribute(Qt::WA_DeleteOnClose);
    connect(confirmation_, &QMessageBox::finished, this, [this, id = chosen.id](int result) {
        // Any answer but Yes, including closing the box, leaves the import in place.
        if (result != QMessageBox::Yes) return;
        try {
            store_.undoImport(id);
        } catch (const OwnCardStoreError& error) {
            // On failure the list is not reloaded and importUndone is not emitted; the error
            // appears in its own non-blocking box.
            auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("가져오기 되돌리기"),
                                        QStringLiteral("되돌리지 못했어요: ") + error.message(),
                                        QMessageBox::Ok, this);
            box->setTextFormat(Qt::PlainText);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
            return;
        }
        // Reloads before emitting, so the table already lacks the undone import when importUndone
        // is handled.
        reload();
        emit importUndone();
    });
    confirmation_->open();
}

}  // namespace quendra
