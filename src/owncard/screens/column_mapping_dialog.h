// The columns of a statement whose layout was not recognised: the first rows
// as the file holds them, and for each role the column that holds it. The
// choice is remembered for files of the same layout when the import lands.
#pragma once

#include <QDialog>
#include <QMap>

#include "statement_importer.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace quendra {

class ColumnMappingDialog : public QDialog {
    Q_OBJECT
public:
    explicit ColumnMappingDialog(const StatementPreview& preview, QWidget* parent = nullptr);

    // The role's chooser; its items are "선택 안 함" then the columns in order.
    QComboBox* chooser(StatementColumn role) const { return choosers_.value(role); }
    QTableWidget* previewTable() const { return table_; }
    QLabel* problem() const { return problem_; }
    QPushButton* okButton() const { return ok_; }
    // The roles chosen so far.
    ColumnMapping mapping() const;

private:
    void check();

    QMap<StatementColumn, QComboBox*> choosers_;
    QTableWidget* table_;
    QLabel* problem_;
    QPushButton* ok_;
};

}  // namespace quendra
