/*
 * Shows the first rows of a statement whose layout was not recognised and lets the user assign a
 * file column to each statement role. The preview table and every role's combo box share one
 * column count and one set of labels built from the header. Each combo change reruns check(),
 * which reads the current mapping() and enables the OK button only when every required role has a
 * column and no column is used twice. The caller reads mapping() after accept.
 */
#include "column_mapping_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quendra {
namespace {

// Labels are 1-based: column 2 with the header cell " Date " reads "3열: Date", and with a blank or
// absent header cell it is just "3열".
QString columnLabel(int column, const QStringList& header) {
    const QString name = column < header.size() ? header[column].trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("%1열").arg(column + 1)
                          : QStringLiteral("%1열: %2").arg(column + 1).arg(name);
}

}  // namespace

ColumnMappingDialog::ColumnMappingDialog(const StatementPreview& preview, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ColumnMappingDialog"));
    setWindowTitle(QStringLiteral("열 지정하기"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("\"%1\"의 열을 알아보지 못했어요. 각 항목이 어느 열에 있는지 골라 "
                       "주세요. 같은 모양의 파일은 다음부터 이 선택대로 읽어요.")
            .arg(preview.fileName),
        this);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    const QStringList header = preview.layout.headerCells(preview.table);
    const QList<QStringList> rows =
        preview.layout.previewRows(preview.table, StatementImporter::kPreviewRows);
    // The column count is the widest of the header and the preview rows: a 4-cell header over a
    // 6-cell row gives 6 columns, so every cell has a column and a label.
    int columns = int(header.size());
    for (const QStringList& row : rows) columns = std::max(columns, int(row.size()));

    table_ = new QTableWidget(int(rows.size()), columns, this);
    table_->setObjectName(QStringLiteral("MappingPreview"));
    table_->setAccessibleName(QStringLiteral("파일의 처음 몇 줄"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList labels;
    for (int c = 0; c < columns; ++c) labels << columnLabel(c, header);
    table_->setHorizontalHeaderLabels(labels);
    // Shorter rows leave their trailing cells empty.
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            table_->setItem(r, c, new QTableWidgetItem(rows[r][c]));  // shown as plain text
    }
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(table_, 1);

    auto* form = new QFormLayout;
    const QList<StatementColumn>& required = StatementLayout::requiredColumns();
    for (StatementColumn role : StatementLayout::allColumns()) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("Role_") + StatementLayout::columnKey(role));
        // Item 0 means no column and carries data -1; column c is item c+1 and carries data c.
        box->addItem(QStringLiteral("선택 안 함"), -1);
        for (int c = 0; c < columns; ++c) box->addItem(columnLabel(c, header), c);
        // Takes the preview's detected column for the role, or -1. findData gives -1 when that
        // column is not offered, and max(0, …) then falls back to "선택 안 함".
        const int current = preview.layout.columns.value(role, -1);
        box->setCurrentIndex(std::max(0, box->findData(current)));
        QString name = StatementLayout::columnName(role);
        if (required.contains(role)) name += QStringLiteral(" (필수)");
        box->setAccessibleName(name);
        form->addRow(name, box);
        choosers_.insert(role, box);
        connect(box, &QComboBox::currentIndexChanged, this, &ColumnMappingDialog::check);
    }
    layout->addLayout(form);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("MappingProblem"));
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("이대로 읽기"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 560);
    // Runs once after all choosers exist, so the OK button and the problem text match the
    // preselected columns before the user changes anything.
    check();
}

ColumnMapping ColumnMappingDialog::mapping() const {
    ColumnMapping mapping;
    for (auto it = choosers_.begin(); it != choosers_.end(); ++it) {
        // The -1 of "선택 안 함" leaves the role out of the mapping.
        const int column = it.value()->currentData().toInt();
        if (column >= 0) mapping.insert(it.key(), column);
    }
    return mapping;
}

void ColumnMappingDialog::check() {
    const ColumnMapping chosen = mapping();
    QStringList missing;
    for (StatementColumn role : StatementLayout::requiredColumns()) {
        if (!chosen.contains(role)) missing << StatementLayout::columnName(role);
    }
    QSet<int> used;
    bool twice = false;
    // Finds a column chosen for more than one role: two roles both on column 3 set twice.
    for (int column : chosen) {
        if (used.contains(column)) twice = true;
        used.insert(column);
    }
    QString problem;
    // Missing required roles are reported first; the duplicate message appears only once every
    // required role has a column.
    if (!missing.isEmpty()) {
        problem = QStringLiteral("꼭 필요한 항목의 열을 골라 주세요: ") +
                  missing.join(QStringLiteral(", "));
    } else if (twice) {
        problem = QStringLiteral("한 열을 두 항목에 고를 수 없어요.");
    }
    problem_->setText(problem);
    // An empty problem clears the label and is the only case in which OK is enabled.
    ok_->setEnabled(problem.isEmpty());
}

}  // namespace quendra
