/*
 * Drives one DocumentPrinter through three print calls over a shown page widget, closing the print
 * dialog it opens each time with the case's answer. The paint lambda records the device it is
 * handed and returns the case's success flag, and the failure lambda counts reports. Counts carry
 * over between cases, so the expected totals grow: 0 paints after the cancel, 1 after the first
 * accept, and 2 paints with 1 failure after the failing accept.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QPagedPaintDevice>
#include <QWidget>

#include "document_printer.h"

using namespace quendra;

namespace {

// The dialog the printer opened over `page`, still shown.
QDialog* openDialog(QWidget& page) {
    for (QDialog* dialog : page.findChildren<QDialog*>()) {
        if (dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// The print module is opened from beside the program, the system's dialog
// shown, and what the user does with it decides what is drawn.
TEST(DocumentPrinter, DrawsOnTheChosenPrinterOnlyWhenTheUserAccepts) {
    QWidget page;
    page.show();
    DocumentPrinter printer;
    QList<QPagedPaintDevice*> painted;
    int failures = 0;

    struct Case {
        const char* name;
        int answer;
        bool paints;
        qsizetype paintedAfter;
        int failuresAfter;
    };
    const Case cases[] = {
        {"cancelled: nothing drawn, nothing told", QDialog::Rejected, true, 0, 0},
        {"accepted, drawn", QDialog::Accepted, true, 1, 0},
        {"accepted, the drawing fails: told", QDialog::Accepted, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.print(
            &page, QStringLiteral("지출분석 2026년 9월"),
            [&](QPagedPaintDevice& device) {
                painted << &device;
                return c.paints;
            },
            [&] { ++failures; });
        QDialog* dialog = openDialog(page);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->metaObject()->className(), "QPrintDialog");
        EXPECT_NE(dialog->windowModality(), Qt::NonModal) << "it does not block the event loop";
        dialog->done(c.answer);
        // Runs the deletions posted with deleteLater now, before the lookup below, instead of
        // waiting for an event loop that this test never enters.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(openDialog(page), nullptr) << "the closed dialog is gone";
        EXPECT_EQ(painted.size(), c.paintedAfter);
        EXPECT_EQ(failures, c.failuresAfter);
    }
    ASSERT_EQ(painted.size(), 2);
    // Both accepted cases were handed the same device address, so print reuses one printer object
    // across calls.
    EXPECT_EQ(painted[0], painted[1]) << "the printer, with the user's choices, is kept";
}

}  // namespace
