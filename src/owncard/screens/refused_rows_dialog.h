// Rows of a statement that could not be read, each with its line and the
// reason; the user imports the rest or nothing.
#pragma once

#include <QDialog>

#include "statement_parser.h"

class QListWidget;
class QPushButton;

namespace quendra {

class RefusedRowsDialog : public QDialog {
    Q_OBJECT
public:
    RefusedRowsDialog(const QString& fileName, const ParsedStatement& parsed,
                      QWidget* parent = nullptr);

    QListWidget* rows() const { return rows_; }
    QPushButton* importRestButton() const { return importRest_; }
    QPushButton* importNothingButton() const { return nothing_; }

    // "16행: 금액을 읽을 수 없어요 …"
    static QString rowText(const RefusedRow& row);

private:
    QListWidget* rows_;
    QPushButton* importRest_;
    QPushButton* nothing_;
};

}  // namespace quendra
