// Prints a document through the system's print dialog. The printer, and with
// it the settings the user last chose, is kept for the next print.
#pragma once

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QString;
class QWidget;

namespace quendra {

struct PrintModule;

class DocumentPrinter {
public:
    // Draws the document on the chosen printer; false when it could not.
    using Paint = std::function<bool(QPagedPaintDevice&)>;
    // Told when the document could not be printed.
    using Failed = std::function<void()>;

    DocumentPrinter();
    ~DocumentPrinter();
    DocumentPrinter(const DocumentPrinter&) = delete;
    DocumentPrinter& operator=(const DocumentPrinter&) = delete;

    // Opens the print dialog over `parent` without blocking; when the user
    // accepts, `paint` draws on the printer. `failed` is called when the
    // printing module is missing or `paint` returns false. The dialog is a
    // child of `parent`, which this printer must outlive.
    void print(QWidget* parent, const QString& docName, Paint paint, Failed failed);

private:
    struct PrinterDeleter {
        const PrintModule* module;
        void operator()(QPagedPaintDevice* printer) const;
    };
    std::unique_ptr<QPagedPaintDevice, PrinterDeleter> printer_;
};

}  // namespace quendra
