// What the expenses page does with the month it shows besides drawing it:
// CSV export, printing and a PDF, each to a file or printer the user picks,
// with a snack bar that says how it went.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "document_printer.h"

class QPagedPaintDevice;
class QWidget;

namespace quendra {

struct MonthSpending;
struct SpendingView;

class SpendingReportActions : public QObject {
    Q_OBJECT
public:
    // Asks the user for a file to write; `done` gets its path, or an empty
    // text when the user cancelled. Tests put in one that answers at once.
    using FileChooser =
        std::function<void(QWidget* parent, const QString& title, const QString& suggestedName,
                           const QString& filter, std::function<void(const QString&)> done)>;
    // The system's save dialog, opened without blocking.
    static FileChooser systemFileChooser();

    // `page` holds the dialogs and names the window of the snack bar;
    // `shownView` gives the analysis on the page now, or nullptr while none is.
    SpendingReportActions(QWidget* page, std::function<const SpendingView*()> shownView);
    ~SpendingReportActions() override;

    void setFileChooser(FileChooser chooser);

    void exportCsv(std::shared_ptr<const MonthSpending> month);
    void print();
    // `yyyymm` names the suggested file.
    void savePdf(const QString& yyyymm);

    // Paints the analysis shown, page after page; false when there is none or
    // the device would not start.
    bool paint(QPagedPaintDevice& device) const;

private:
    void showSnack(const QString& message) const;

    QWidget* page_;
    std::function<const SpendingView*()> shownView_;
    FileChooser chooser_;
    DocumentPrinter printer_;
};

}  // namespace quendra
