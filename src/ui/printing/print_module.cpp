/*
 * Implements the print functions over QPrinter and exports them as a table under an unmangled C
 * name that a loader can look up.
 */
#include <QPrintDialog>
#include <QPrinter>

#include "print_module.h"

namespace {

QPagedPaintDevice* newPrinter() {
    return new QPrinter(QPrinter::HighResolution);
}

// Casts back to QPrinter so the right destructor runs; each of these functions expects a device
// made by newPrinter.
void deletePrinter(QPagedPaintDevice* printer) {
    delete static_cast<QPrinter*>(printer);
}

void setDocName(QPagedPaintDevice* printer, const QString& name) {
    static_cast<QPrinter*>(printer)->setDocName(name);
}

QDialog* newPrintDialog(QPagedPaintDevice* printer, QWidget* parent) {
    auto* dialog = new QPrintDialog(static_cast<QPrinter*>(printer), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

}  // namespace

extern "C" Q_DECL_EXPORT const quendra::PrintModule* quendra_print_module() {
    static const quendra::PrintModule module{&newPrinter, &deletePrinter, &setDocName,
                                             &newPrintDialog};
    return &module;
}
