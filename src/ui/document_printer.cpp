/*
 * Loads the print module once and prints through it. The printer is made by the module on the
 * first print and kept for later prints, and the module that made it also deletes it. Paint and
 * failed are moved into the dialog's accepted handler, so they run only when the user accepts,
 * apart from failed, which also runs at once when the module cannot be loaded.
 */
#include "document_printer.h"

#include <QDialog>
#include <QString>

#include "print_module.h"
#include "runtime_module.h"

namespace quendra {
namespace {

// The static initialiser runs only on the first call. A missing module, entry point or module
// object leaves null, and every later call returns that same null.
const PrintModule* printModule() {
    static const PrintModule* loaded = [] {
        const auto entry = reinterpret_cast<PrintModuleEntry>(
            resolveModuleEntry(QStringLiteral(QUENDRA_PRINT_MODULE_FILE), kPrintModuleEntry));
        return entry ? entry() : nullptr;
    }();
    return loaded;
}

}  // namespace

void DocumentPrinter::PrinterDeleter::operator()(QPagedPaintDevice* printer) const {
    module->deletePrinter(printer);
}

// printer_ stays null, with a deleter holding no module, until print() replaces it with a printer
// whose deleter holds the module that made it.
DocumentPrinter::DocumentPrinter() : printer_(nullptr, PrinterDeleter{nullptr}) {}

DocumentPrinter::~DocumentPrinter() = default;

void DocumentPrinter::print(QWidget* parent, const QString& docName, Paint paint, Failed failed) {
    const PrintModule* module = printModule();
    if (!module) {
        if (failed) failed();
        return;
    }
    // Made only on the first print and reused after that, so each dialog opens with the settings
    // chosen last time.
    if (!printer_)
        printer_ = std::unique_ptr<QPagedPaintDevice, PrinterDeleter>(module->newPrinter(),
                                                                      PrinterDeleter{module});
    module->setDocName(printer_.get(), docName);
    QDialog* dialog = module->newPrintDialog(printer_.get(), parent);
    // parent is the connection's context, so the handler is dropped when parent is destroyed.
    // Until then it uses this through printer_.
    QObject::connect(dialog, &QDialog::accepted, parent,
                     [this, paint = std::move(paint), failed = std::move(failed)] {
                         if (!printer_ || !paint(*printer_)) {
                             if (failed) failed();
                         }
                     });
    dialog->open();
}

}  // namespace quendra
