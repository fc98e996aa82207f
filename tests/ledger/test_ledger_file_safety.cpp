// The main window when the ledger file is not as this program left it: changed by
// another program, on a full disk, cut short, or replaced by "Speichern unter"; and the
// questions that would replace a file.

#include <functional>
#include <gtest/gtest.h>

#include "ledger_rows.h"
#include "output/fExport.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/file_faults.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using namespace testing_ledger;
using testing_files::fileBytes;
using testing_files::writeBytes;

const QString ForeignChange =
    "Die Datei wurde seit dem Öffnen von einem anderen Programm geändert. Trotzdem überschreiben?";
const QString SaveFailed = "Die Buchungsdatei konnte nicht gespeichert werden.";

class LedgerFileSafety : public MainWindowFixture {
protected:
    void startWith(const std::vector<Booking>& bookings) {
        ASSERT_TRUE(saveLedger(defaultLedgerPath(), bookings));
        createMainWindow();
    }
};

const std::vector<Booking> OneBooking = {{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "Miete"},
                                         {"Aus", "500,00"}, {"ID", "2"}}};

TEST_F(LedgerFileSafety, BookingIntoALedgerChangedElsewhereAsksAndNoKeepsTheirBytes) {
    startWith(OneBooking);
    const QByteArray foreign = fileBytes(defaultLedgerPath()) + "1\b7\u00013\bvom Laptop\n";
    writeBytes(defaultLedgerPath(), foreign);

    expectExpense("Brot", "3,20");
    interaction().expectQuestion(false, ForeignChange, platform::QuestionIcon::Warning);
    interaction().expectMessage(platform::MessageKind::Information, "nicht gespeichert");
    window().sbOutClick();
    EXPECT_EQ(fileBytes(defaultLedgerPath()), foreign);
    EXPECT_TRUE(gridShows("Brot"));

    // Asked again at the next save; "Ja" writes this program's ledger.
    interaction().expectQuestion(true, ForeignChange, platform::QuestionIcon::Warning);
    window().Speichern1Click();
    EXPECT_TRUE(fileBytes(defaultLedgerPath()).contains("Brot"));
    EXPECT_FALSE(fileBytes(defaultLedgerPath()).contains("vom Laptop"));
}

// The last ledger was missing at start (a drive not yet mounted) and has come back since.
TEST_F(LedgerFileSafety, LedgerThatAppearsAfterAStartWithoutItIsNotOverwrittenUnasked) {
    const QString late = homeDir() + "/Spaet.kvd";
    writeSetting("Optionen", "Lastfile", late);
    createMainWindow();
    // Written as another program would, past this program's record of the file.
    const QString elsewhere = homeDir() + "/Laptop.kvd";
    ASSERT_TRUE(saveLedger(elsewhere, OneBooking));
    const QByteArray theirs = fileBytes(elsewhere);
    writeBytes(late, theirs);

    expectExpense("Brot", "3,20");
    interaction().expectQuestion(false, ForeignChange, platform::QuestionIcon::Warning);
    interaction().expectMessage(platform::MessageKind::Information, "nicht gespeichert");
    window().sbOutClick();
    EXPECT_EQ(fileBytes(late), theirs);
    EXPECT_TRUE(gridShows("Brot"));
}

TEST_F(LedgerFileSafety, BookingOnAFullDiskIsReportedAndKeptInTheGrid) {
    startWith(OneBooking);
    const QByteArray old = fileBytes(defaultLedgerPath());
    {
        testing_files::FileSizeLimit fullDisk(old.size() + 8);
        expectExpense("Brot", "3,20");
        interaction().expectMessage(platform::MessageKind::Error, SaveFailed);
        window().sbOutClick();
    }
    EXPECT_EQ(fileBytes(defaultLedgerPath()), old);
    EXPECT_TRUE(gridShows("Brot"));
}

TEST_F(LedgerFileSafety, CutOffLedgerIsNamedOnceAndStillOpens) {
    ASSERT_TRUE(saveLedger(defaultLedgerPath(), {OneBooking.front(),
                                                 {{"Beleg", "2"}, {"Datum", "02.06.2024"}, {"Buchungstext", "Strom"},
                                                  {"Aus", "80,00"}, {"ID", "3"}}}));
    QByteArray bytes = fileBytes(defaultLedgerPath());
    bytes.truncate(bytes.lastIndexOf("80,00"));
    writeBytes(defaultLedgerPath(), bytes);

    interaction().expectMessage(platform::MessageKind::Warning, "Beleg „2“");
    createMainWindow();
    EXPECT_TRUE(gridShows("Strom"));
    EXPECT_TRUE(gridShows("Miete"));
    EXPECT_EQ(interaction().messages().size(), 1u);
}

TEST_F(LedgerFileSafety, SaveAsOverAnotherLedgerAsksOnlyWhetherToReplaceIt) {
    startWith(OneBooking);
    const QString other = store::IncludeTrailingSlash(store::DataDir) + "Anderes.kvd";
    ASSERT_TRUE(saveLedger(other, {{{"Beleg", "9"}, {"Buchungstext", "alt"}}}));
    // Read once, then changed elsewhere: replacing it is still the user's choice alone.
    interaction().expectOpenFile(other);
    window().mnu_OpenClick();
    interaction().expectOpenFile(defaultLedgerPath());
    window().mnu_OpenClick();
    writeBytes(other, fileBytes(other) + "1\b10\n");

    interaction().expectSaveFile(other);
    interaction().expectQuestion(true, "existiert bereits");
    window().Speichernunter1Click();
    EXPECT_TRUE(fileBytes(other).contains("Miete"));
    EXPECT_EQ(store::CurrentFileName, other);
}

TEST_F(LedgerFileSafety, QuestionsWhoseJaReplacesAFileDefaultToNein) {
    startWith(OneBooking);
    const QString copy = store::IncludeTrailingSlash(store::DataDir) + "Kopie.kvd";
    const QString csv = store::IncludeTrailingSlash(store::DataDir) + "Export.csv";
    writeBytes(copy, "Kopie\n");
    writeBytes(csv, "alt\n");
    writeBytes(defaultLedgerPath(), fileBytes(defaultLedgerPath()) + "1\b7\n");  // changed elsewhere
    struct Case {
        const char* name;
        QString question;
        QString keptFile;
        std::function<void()> ask;
    };
    const std::vector<Case> cases{
        {"foreign change", ForeignChange, defaultLedgerPath(),
         [&] {
             interaction().expectQuestion(false, ForeignChange, platform::QuestionIcon::Warning);
             interaction().expectMessage(platform::MessageKind::Information, "nicht gespeichert");
             window().Speichern1->trigger();
         }},
        {"save as", "existiert bereits", copy,
         [&] {
             interaction().expectSaveFile(copy).expectQuestion(false, "existiert bereits");
             window().Speichernunter1->trigger();
         }},
        {"export", "existiert bereits", csv,
         [&] {
             interaction().expectModal(
                 [&](QDialog& shown) {
                     auto& dialog = dynamic_cast<output::TF_Export&>(shown);
                     dialog.edFile->setText(csv);
                     dialog.bnStart->click();
                     dialog.BitBtn2->click();
                     return ScriptedInteraction::resultOf(dialog);
                 },
                 "TF_Export");
             interaction().expectQuestion(false, "existiert bereits");
             window().Exportieren1->trigger();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray kept = fileBytes(c.keptFile);
        c.ask();
        ASSERT_FALSE(interaction().questions().empty());
        EXPECT_TRUE(interaction().questions().back().text.contains(c.question));
        EXPECT_EQ(interaction().questions().back().defaultButton, platform::DefaultButton::No);
        EXPECT_EQ(fileBytes(c.keptFile), kept);
    }
}

}  // namespace
