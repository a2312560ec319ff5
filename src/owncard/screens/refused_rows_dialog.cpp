/*
 * Shows the rows of a statement that could not be read and lets the user import the readable rest
 * or nothing. The caller reads the choice from the dialog's result, where Accepted means import
 * the rest.
 */
#include "refused_rows_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendra {

QString RefusedRowsDialog::rowText(const RefusedRow& row) {
    // Puts the row's line number first and its reason after it, as one list entry.
    return QStringLiteral("%1행: %2").arg(row.line).arg(row.reason);
}

RefusedRowsDialog::RefusedRowsDialog(const QString& fileName, const ParsedStatement& parsed,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RefusedRowsDialog"));
    setWindowTitle(QStringLiteral("읽지 못한 줄이 있어요"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("\"%1\"에서 %2줄을 읽지 못했어요. 나머지 %3건만 "
                                            "가져올까요?")
                                 .arg(fileName)
                                 .arg(parsed.refused.size())
                                 .arg(parsed.rows.size()),
                             this);
    // The file name comes from the user's file, so it is shown as plain text and never as markup.
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    rows_ = new QListWidget(this);
    rows_->setObjectName(QStringLiteral("RefusedRows"));
    rows_->setAccessibleName(QStringLiteral("읽지 못한 줄"));
    for (const RefusedRow& row : parsed.refused) rows_->addItem(rowText(row));
    layout->addWidget(rows_, 1);
    auto* buttons = new QDialogButtonBox(this);
    importRest_ = buttons->addButton(QStringLiteral("나머지 %1건 가져오기").arg(parsed.rows.size()),
                                     QDialogButtonBox::AcceptRole);
    // With no readable rows there is nothing to import, so only the reject button stays usable.
    importRest_->setEnabled(!parsed.rows.isEmpty());
    nothing_ = buttons->addButton(QStringLiteral("가져오지 않기"), QDialogButtonBox::RejectRole);
    // Enter chooses importing nothing, so a slip of the key writes no part of the statement.
    nothing_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 360);
}

}  // namespace quendra
