// The main window's print command: the period dialog, then the preview.

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ledger_rows.h"
#include "output/fDrucken.h"
#include "output/fPreview.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"

namespace {

using namespace testing_ledger;

// Each test saves a ledger, starts the window and scripts the dialogs the print command opens; the
// scripted interaction matches each modal by its class name.
class MainPrintTest : public MainWindowFixture {
protected:
    // The default ledger with one booking per date, then the window on it.
    void startWith(const QStringList& dates) {
        // Starts from an empty ledger and adds one Miete booking of 500,00 per date, numbered from
        // 1 in list order.
        auto list = emptyLedger();
        for (int i = 0; i < dates.size(); ++i)
            addRecord(*list, {{QStringLiteral("Beleg"), QString::number(i + 1)},
                              {QStringLiteral("Datum"), dates.at(i)},
                              {QStringLiteral("Buchungstext"), QStringLiteral("Miete")},
                              {QStringLiteral("Aus"), QStringLiteral("500,00")}});
        // ASSERT_TRUE in a void helper ends only this helper on failure; the test body still runs.
        ASSERT_TRUE(list->SavecsvFile(store::IncludeTrailingSlash(store::DataDir) + QStringLiteral("Kolvarent.kvd")));
        createMainWindow();
    }

    // The period dialog: checks what it shows, sets from..to and answers OK.
    void scriptPeriod(const QDate& from, const QDate& to) {
        interaction().expectModal(
            [from, to](QDialog& dialog) {
                // The reference cast throws if a different dialog came up, which fails the test.
                auto& period = dynamic_cast<output::TF_Drucken&>(dialog);
                EXPECT_EQ(period.windowTitle(), QStringLiteral("Buchungsliste drucken..."));
                EXPECT_EQ(period.dtVon->date(), QDate(2024, 1, 1)) << "the year of the program start";
                EXPECT_EQ(period.dtBis->date(), QDate(2024, 12, 31));
                period.dtVon->setDate(from);
                period.dtBis->setDate(to);
                // OK is clicked only after both dates are set, so the dialog's result carries the
                // chosen period.
                period.bnOK->click();
                return ScriptedInteraction::resultOf(dialog);
            },
            QStringLiteral("TF_Drucken"));
    }
};

TEST_F(MainPrintTest, PrintsThePeriodsBookingsThroughThePreview) {
    // Only the two March bookings fall in 01.03 to 31.03, and they fit on one preview page.
    startWith({QStringLiteral("05.02.2024"), QStringLiteral("10.03.2024"), QStringLiteral("20.03.2024")});
    scriptPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const QString pdf = homeDir() + QStringLiteral("/liste.pdf");
    interaction().expectModal(
        [](QDialog& dialog) {
            auto& preview = dynamic_cast<output::TF_Preview&>(dialog);
            EXPECT_EQ(preview.PreviewPageCount, 1);
            // Print is clicked first and opens the scripted print dialog; ESC then closes the
            // preview.
            preview.bnPrint->click();
            preview.bnESC->click();
            return ScriptedInteraction::resultOf(dialog);
        },
        QStringLiteral("TF_Preview"));
    // The print dialog is accepted and the printer redirected to a PDF file, so printing leaves a
    // file to check.
    interaction().expectPrintDialog(true, [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });

    window().sbPrint->click();

    EXPECT_TRUE(QFile::exists(pdf));
    // The chosen period stays in store after printing.
    EXPECT_EQ(store::PrintFromDate.date(), QDate(2024, 3, 1));
    EXPECT_EQ(store::PrintToDate.date(), QDate(2024, 3, 31));
}

TEST_F(MainPrintTest, CancelledPeriodDialogKeepsThePeriodAndOpensNoPreview) {
    startWith({QStringLiteral("10.03.2024")});
    // Esc cancels the period dialog, and no preview is scripted after it.
    interaction().expectModalClick(QStringLiteral("bnESC"), QStringLiteral("TF_Drucken"));
    // The menu action opens the same period dialog as the print button.
    window().Drucken1->trigger();
    EXPECT_EQ(store::PrintFromDate.date(), QDate(2024, 1, 1));
    EXPECT_EQ(store::PrintToDate.date(), QDate(2024, 12, 31));
}

TEST_F(MainPrintTest, ClosedLedgerPrintsNothingAfterThePeriodDialog) {
    startWith({QStringLiteral("10.03.2024")});
    // Closes the ledger before printing, leaving nothing to print.
    window().Schliessen1Click();
    scriptPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    window().sbPrintClick();  // no preview is scripted: showing one fails the test
}

TEST_F(MainPrintTest, ABookingDateThatIsNoDateEndsInAnErrorBoxInsteadOfAPreview) {
    // The second booking's date cannot be parsed; the error message quotes that text.
    startWith({QStringLiteral("10.03.2024"), QStringLiteral("kein Datum")});
    scriptPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // The message must be of kind Error and have exactly this text.
    interaction().expectMessage(platform::MessageKind::Error, QStringLiteral("'kein Datum' ist kein gültiges Datum."));
    window().sbPrint->click();
}

}  // namespace
