// Printing is a module of its own beside App: Qt's print support and what it
// brings cost every start memory and a library load, and only a print needs
// them. DocumentPrinter opens the module at the first print; the module hands
// over these functions.
#pragma once

class QDialog;
class QPagedPaintDevice;
class QString;
class QWidget;

namespace quendra {

struct PrintModule {
    // A printer at high resolution, owned by the caller.
    QPagedPaintDevice* (*newPrinter)();
    void (*deletePrinter)(QPagedPaintDevice* printer);
    void (*setDocName)(QPagedPaintDevice* printer, const QString& name);
    // The system's print dialog for the printer, not yet shown; it deletes
    // itself once closed.
    QDialog* (*newPrintDialog)(QPagedPaintDevice* printer, QWidget* parent);
};

// The module's one exported function: returns its functions.
inline constexpr const char* kPrintModuleEntry = "quendra_print_module";
using PrintModuleEntry = const PrintModule* (*)();

}  // namespace quendra
