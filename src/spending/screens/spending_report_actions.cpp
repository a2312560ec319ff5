/*
 * Turns the analysis shown on the expenses page into a CSV file, a printout or a PDF, and reports
 * each outcome in a snack bar on the page's window. Paths come from a replaceable chooser that
 * answers through a callback. Each file action therefore runs in two halves: the request here,
 * then the write once a path arrives. The second half is guarded by a QPointer, because this
 * object may be gone by then. Printing and the PDF both go through paint, which asks shownView for
 * the view each time it runs rather than holding one.
 */
#include "spending_report_actions.h"

#include <QBuffer>
#include <QFileDialog>
#include <QPdfWriter>
#include <QStandardPaths>

#include "snack_bar.h"
#include "spending_csv.h"
#include "spending_presenter.h"
#include "spending_report.h"
#include "whole_file_save.h"
#include "year_month.h"

namespace quendra {
namespace st = spending_texts;

namespace {

const QString kCsvFilter = QStringLiteral("CSV 파일 (*.csv)");
const QString kPdfFilter = QStringLiteral("PDF 파일 (*.pdf)");

// Suggested file names use the month's ISO text when the key parses as a valid YearMonth; a key
// that does not parse is used as it stands.
QString fileSafeMonth(const QString& yyyymm) {
    const YearMonth month = YearMonth::fromKey(yyyymm);
    return month.isValid() ? month.isoText() : yyyymm;
}

}  // namespace

SpendingReportActions::FileChooser SpendingReportActions::systemFileChooser() {
    return [](QWidget* parent, const QString& title, const QString& suggestedName,
              const QString& filter, std::function<void(const QString&)> done) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        auto* dialog =
            new QFileDialog(parent, title, folder + QLatin1Char('/') + suggestedName, filter);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // The dialog deletes itself when closed, so nothing here owns it; the connections below
        // use the dialog as their context and end with it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Shared between both handlers: once a file has been selected, a later rejected signal
        // does not call done a second time with an empty path.
        auto answered = std::make_shared<bool>(false);
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                         [done, answered](const QString& path) {
                             *answered = true;
                             done(path);
                         });
        QObject::connect(dialog, &QDialog::rejected, dialog, [done, answered] {
            if (!*answered) done(QString());
        });
        // open() returns at once; done runs later, from whichever signal the user's answer fires.
        dialog->open();
    };
}

SpendingReportActions::SpendingReportActions(QWidget* page,
                                             std::function<const SpendingView*()> shownView)
    : QObject(page), page_(page), shownView_(std::move(shownView)), chooser_(systemFileChooser()) {}

SpendingReportActions::~SpendingReportActions() = default;

void SpendingReportActions::setFileChooser(FileChooser chooser) {
    chooser_ = std::move(chooser);
}

void SpendingReportActions::showSnack(const QString& message) const {
    if (QWidget* host = page_->window()) SnackBarMessenger::of(host)->showSnackBar(message);
}

void SpendingReportActions::exportCsv(std::shared_ptr<const MonthSpending> month) {
    if (!month) return;
    // The answer can arrive after this object is destroyed; the QPointer lets the callback notice
    // that and do nothing.
    QPointer<SpendingReportActions> self(this);
    chooser_(page_, st::kCsvButton,
             QStringLiteral("지출분석_%1.csv").arg(fileSafeMonth(month->month)), kCsvFilter,
             [self, month](const QString& path) {
                 // An empty path means the user cancelled, so nothing is written and no snack bar
                 // appears.
                 if (!self || path.isEmpty()) return;
                 try {
                     // Any std::exception from building or saving ends up as the failure message
                     // followed by its text.
                     SpendingCsv::save(SpendingCsv::build(*month), path);
                     self->showSnack(st::kCsvSaved);
                 } catch (const std::exception& error) {
                     self->showSnack(st::kCsvFailed + QString::fromUtf8(error.what()));
                 }
             });
}

bool SpendingReportActions::paint(QPagedPaintDevice& device) const {
    const SpendingView* view = shownView_();
    return view && paintSpendingReport(device, *view);
}

void SpendingReportActions::print() {
    const SpendingView* view = shownView_();
    // With no view shown, printing does nothing, not even a snack bar.
    if (!view) return;
    printer_.print(
        page_, st::kTitle + QLatin1Char(' ') + view->monthHeading,
        [this](QPagedPaintDevice& printer) { return paint(printer); },
        [this] { showSnack(st::kPrintFailed); });
}

void SpendingReportActions::savePdf(const QString& yyyymm) {
    // Checked before asking for a path. The callback asks shownView again, because the page may
    // show another month, or none, by the time the user answers. With none, the title has no month
    // and paint returns false.
    if (!shownView_()) return;
    QPointer<SpendingReportActions> self(this);
    chooser_(page_, st::kPdfButton, QStringLiteral("지출분석_%1.pdf").arg(fileSafeMonth(yyyymm)),
             kPdfFilter, [self](const QString& path) {
                 if (!self || path.isEmpty()) return;
                 // Drawn in memory first: the file is then written whole or not at all.
                 QBuffer pdf;
                 pdf.open(QIODevice::WriteOnly);
                 bool painted = false;
                 {
                     // The writer lives only in this block, so it is destroyed before the buffer's
                     // bytes are read below.
                     QPdfWriter writer(&pdf);
                     const SpendingView* view = self->shownView_();
                     writer.setTitle(st::kTitle + QLatin1Char(' ') +
                                     (view ? view->monthHeading : QString()));
                     writer.setPageSize(QPageSize(QPageSize::A4));
                     painted = self->paint(writer);
                 }
                 // Either no view or the writer would not start; nothing is written to the chosen
                 // path.
                 if (!painted) {
                     self->showSnack(st::kPdfFailed);
                     return;
                 }
                 try {
                     saveWholeFile(pdf.data(), path);
                     self->showSnack(st::kPdfSaved);
                 } catch (const WholeFileSaveError& error) {
                     self->showSnack(st::kPdfFailed + QLatin1Char(' ') +
                                     QString::fromUtf8(error.what()));
                 }
             });
}

}  // namespace quendra
