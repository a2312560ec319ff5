// The side-by-side comparison of up to three cards: a table with one column
// per card and a fixed first column naming the rows; the best value of each
// comparable row is marked. Arrow keys move cell by cell, Delete removes the
// card of the current column, Ctrl+P prints.
#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWidget>

#include "advisor_conversions.h"
#include "card_compare_bloc.h"
#include "document_printer.h"
#include "screen_services.h"

class QPagedPaintDevice;
class QPainter;

namespace quendra {

class SpendingProfileSource;
class TitleBar;

// Paints the comparison on pages (printer or PDF): a title, then the rows, the
// best values marked in `accent` (the theme's primary colour).
void paintCompareTable(QPainter& painter, QPagedPaintDevice& device, const CompareTable& table,
                       const QColor& accent);
// Writes the comparison as a PDF; false when the file could not be written.
bool writeComparePdf(const QString& path, const CompareTable& table, const QColor& accent);

// The card-picture cells of the table.
class ComparePictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Fetches the pictures through images.
    explicit ComparePictureDelegate(NetworkImageService& images, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), images_(images) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    NetworkImageService& images_;
};

class CompareTableWidget : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kBestRole = Qt::UserRole + 1;
    static constexpr int kPictureUrlRole = Qt::UserRole + 2;
    static constexpr int kLandscapeRole = Qt::UserRole + 3;

    explicit CompareTableWidget(const ScreenServices& services, QWidget* parent = nullptr);
    void setTable(const CompareTable& table, const QList<CardModel>& cards);

signals:
    void removeRequested(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScreenServices services_;
};

class CardComparePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("카드 비교");

    // The conversions are read whenever the user's spending changes.
    CardComparePage(CardCompareBloc& bloc, SpendingProfileSource& spending,
                    const ScreenServices& services, AdvisorConversionSettings conversions,
                    const QStringList& ids, QWidget* parent = nullptr);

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
    ScreenServices services_;
    AdvisorConversionSettings conversions_;
    QStringList ids_;
    TitleBar* titleBar_;
    QWidget* status_;
    CompareTableWidget* table_;
    DocumentPrinter printer_;
};

}  // namespace quendra
