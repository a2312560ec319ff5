// The side-by-side comparison of up to three cards: a table with one column
// per card and a fixed first column naming the rows; the best value of each
// comparable row is marked. Arrow keys move cell by cell, Delete removes the
// card of the current column, Ctrl+P prints.
#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWidget>

#include "card_compare_bloc.h"

class QPagedPaintDevice;
class QPainter;

namespace quendra {

class SpendingProfileSource;
class TitleBar;

// Paints the comparison on pages (printer or PDF): a title, then the rows.
void paintCompareTable(QPainter& painter, QPagedPaintDevice& device, const CompareTable& table);
// Writes the comparison as a PDF; false when the file could not be written.
bool writeComparePdf(const QString& path, const CompareTable& table);

// The card-picture cells of the table.
class ComparePictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

class CompareTableWidget : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kBestRole = Qt::UserRole + 1;
    static constexpr int kPictureUrlRole = Qt::UserRole + 2;
    static constexpr int kLandscapeRole = Qt::UserRole + 3;

    explicit CompareTableWidget(QWidget* parent = nullptr);
    void setTable(const CompareTable& table, const QList<CardModel>& cards);

signals:
    void removeRequested(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CardComparePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("카드 비교");

    CardComparePage(CardCompareBloc& bloc, SpendingProfileSource& spending, const QStringList& ids,
                    QWidget* parent = nullptr);

    CompareTableWidget* table() const { return table_; }
    TitleBar* titleBar() const { return titleBar_; }
    const QStringList& ids() const { return ids_; }
    // Opens the print dialog (Ctrl+P).
    void print();

private:
    void onState();
    void onSpending();

    CardCompareBloc& bloc_;
    SpendingProfileSource& spending_;
    QStringList ids_;
    TitleBar* titleBar_;
    QWidget* status_;
    CompareTableWidget* table_;
};

}  // namespace quendra
