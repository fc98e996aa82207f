// The main window when the ledger file is not as this program left it: changed by
// another program, on a full disk, cut short, or replaced by "Speichern unter"; and the
// questions that would replace a file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "ledger_rows.h"
#include "output/fExport.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/failing_call.h"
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

// "Speichern unter" onto another name of the open ledger saves the open ledger: after
// another program changed it, the same question comes first, whatever the spelling.
TEST_F(LedgerFileSafety, SaveAsUnderAnyNameOfTheLedgerAsksAboutAnotherProgramsChange) {
    startWith(OneBooking);
    const QString ledger = defaultLedgerPath();
    const QString link = homeDir() + "/verweis.kvd";
    const QString chain = homeDir() + "/kette.kvd";
    ASSERT_TRUE(QFile::link(ledger, link));
    ASSERT_TRUE(QFile::link(link, chain));
    const QByteArray foreign = fileBytes(ledger) + "1\b7\u00013\bvom Laptop\n";
    writeBytes(ledger, foreign);
    expectExpense("Brot", "3,20");
    interaction().expectQuestion(false, ForeignChange, platform::QuestionIcon::Warning);
    interaction().expectMessage(platform::MessageKind::Information, "nicht gespeichert");
    window().sbOutClick();

    const QString names[] = {ledger, link, chain, QFileInfo(ledger).absolutePath() + "/../Kolvarent/./Kolvarent.kvd"};
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        interaction().expectSaveFile(name).expectQuestion(true, "existiert bereits");
        interaction().expectQuestion(false, ForeignChange, platform::QuestionIcon::Warning);
        interaction().expectMessage(platform::MessageKind::Information, "nicht gespeichert");
        window().Speichernunter1->trigger();
        EXPECT_TRUE(interaction().questions().back().text.contains("Mit „Ja“ gehen die Änderungen des anderen "
                                                                   "Programms verloren."));
        EXPECT_EQ(fileBytes(ledger), foreign);
        EXPECT_EQ(store::CurrentFileName, ledger);
        EXPECT_TRUE(store::ChangesOnlyInMemory);
    }

    // "Ja" writes through the chain; the links stay links.
    interaction().expectSaveFile(chain).expectQuestion(true, "existiert bereits");
    interaction().expectQuestion(true, ForeignChange, platform::QuestionIcon::Warning);
    window().Speichernunter1->trigger();
    EXPECT_TRUE(fileBytes(ledger).contains("Brot"));
    EXPECT_FALSE(fileBytes(ledger).contains("vom Laptop"));
    EXPECT_TRUE(QFileInfo(link).isSymLink() && QFileInfo(chain).isSymLink());
    EXPECT_EQ(store::CurrentFileName, chain);
    EXPECT_FALSE(store::ChangesOnlyInMemory);

    // Under its new name the file keeps its record: a change from outside is still seen.
    writeBytes(ledger, fileBytes(ledger) + "1\b8\u00013\bvom Tablet\n");
    expectExpense("Milch", "1,10");
    interaction().expectQuestion(false, ForeignChange, platform::QuestionIcon::Warning);
    interaction().expectMessage(platform::MessageKind::Information, "nicht gespeichert");
    window().sbOutClick();
}

// A ledger begun at start under the name of a missing file is no new file for "Neu",
// also when reached through a chain of links.
TEST_F(LedgerFileSafety, NewThroughLinksToTheLedgerNotYetWrittenIsRefused) {
    const QString late = homeDir() + "/Spaet.kvd";
    writeSetting("Optionen", "Lastfile", late);
    createMainWindow();
    ASSERT_TRUE(QFile::link(late, homeDir() + "/zweiter.kvd"));
    ASSERT_TRUE(QFile::link(homeDir() + "/zweiter.kvd", homeDir() + "/erster.kvd"));
    expectInput(homeDir() + "/erster.kvd");
    interaction().expectMessage(platform::MessageKind::Information, "führt zur geöffneten Buchungsdatei");
    window().Neu1->trigger();
    EXPECT_FALSE(QFileInfo::exists(late));
    EXPECT_EQ(store::CurrentFileName, late);
}

struct SaveFault {
    const char* name;
    QString target;  // below HOME
    std::function<void(const QString& home)> prepare;
    QString reason;  // %1: HOME
};

// Every failed write of the ledger says why, in the words "Neu" uses, and the ledger
// stays open under its name.
TEST_F(LedgerFileSafety, FailedSaveOfTheLedgerSaysWhy) {
    startWith(OneBooking);
    const SaveFault faults[] = {
        {"full disk", "Kopie.kvd", {}, "Die Datei ließ sich nicht vollständig auf den Datenträger schreiben."},
        {"folder as target", "Ordner.kvd", [](const QString& h) { QDir(h).mkdir("Ordner.kvd"); },
         "„%1/Ordner.kvd“ ist ein Ordner, keine Datei."},
        {"read-only folder", "gesperrt/Kopie.kvd",
         [](const QString& h) {
             QDir(h).mkdir("gesperrt");
             QFile::setPermissions(h + "/gesperrt", QFile::ReadOwner | QFile::ExeOwner);
         },
         "Im Ordner „%1/gesperrt“ fehlt die Berechtigung, Dateien anzulegen."},
    };
    for (const SaveFault& f : faults) {
        SCOPED_TRACE(f.name);
        if (f.prepare)
            f.prepare(homeDir());
        const QString reason = f.reason.contains("%1") ? f.reason.arg(homeDir()) : f.reason;
        interaction().expectSaveFile(homeDir() + '/' + f.target);
        interaction().expectMessage(platform::MessageKind::Error, SaveFailed + ' ' + reason);
        {
            testing_files::FileModesApply asAUser;
            testing_files::FileSizeLimit fullDisk(64);
            window().Speichernunter1->trigger();
        }
        EXPECT_EQ(store::CurrentFileName, defaultLedgerPath());
        EXPECT_EQ(interaction().messageTexts().back(), SaveFailed + ' ' + reason);
    }
    // A booking on a full disk says the same.
    {
        testing_files::FileSizeLimit fullDisk(64);
        expectExpense("Brot", "3,20");
        interaction().expectMessage(platform::MessageKind::Error,
                                    SaveFailed + " Die Datei ließ sich nicht vollständig auf den Datenträger schreiben.");
        window().sbOutClick();
    }
}

// In a folder that takes no new file the ledger is written in place. With calls failing
// there for the whole save, the file keeps the old bytes or takes the new ones; where even
// the old ones cannot be put back, the message says so and the bookings stay in memory.
// Either way the next booking writes the file without taking the failed save for
// another program's change.
TEST_F(LedgerFileSafety, AFailedSaveInPlaceKeepsTheOldBytesOrSaysTheFileMayBeDamaged) {
    using testing_files::Call;
    const QString reason = SaveFailed + " Der Datenträger meldet einen Schreibfehler.";
    const struct {
        const char* name;
        std::vector<std::pair<Call, int>> failing;
        bool shorter;  // a booking deleted, else one added
        QString message;  // none: saved
    } cases[] = {
        {"no resize, file longer", {{Call::Ftruncate, EIO}}, false, {}},
        {"no resize, file shorter", {{Call::Ftruncate, EIO}}, true, reason},
        {"no flush, no resize",
         {{Call::Fsync, EIO}, {Call::Ftruncate, EIO}},
         false,
         reason + " Auch der alte Inhalt ließ sich nicht zurückschreiben: die Datei „%1“ ist womöglich beschädigt. "
                  "Die Buchungen bleiben im Programm erhalten; speichern Sie sie bitte mit „Speichern unter...“ an "
                  "einem anderen Ort."},
    };
    startWith({OneBooking[0], {{"Beleg", "2"}, {"Datum", "02.06.2024"}, {"Buchungstext", "Strom"},
                               {"Aus", "40,00"}, {"ID", "3"}}});
    const QString ledger = defaultLedgerPath();
    // The user the folder guard acts as must reach the ledger's folder inside HOME.
    ASSERT_TRUE(QFile::setPermissions(homeDir(), QFile::permissions(homeDir()) | QFile::ExeGroup | QFile::ExeOther));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = fileBytes(ledger);
        if (c.shorter) {
            interaction().expectQuestion(true, "Wollen Sie die gewählte Buchung wirklich löschen?");
        } else {
            expectExpense("Brot", "3,20");
        }
        if (!c.message.isEmpty())
            interaction().expectMessage(platform::MessageKind::Error,
                                        c.message.contains("%1") ? c.message.arg(ledger) : c.message);
        {
            testing_files::ReadOnlyFolder folder(QFileInfo(ledger).absolutePath(), ledger);
            std::vector<std::unique_ptr<testing_files::FailingCall>> failing;
            for (const auto& [call, error] : c.failing)
                failing.push_back(std::make_unique<testing_files::FailingCall>(call, error));
            c.shorter ? window().sbDeleteClick() : window().sbOutClick();
        }
        const bool damaged = c.message.contains("beschädigt");
        if (c.message.isEmpty())
            EXPECT_EQ(fileBytes(ledger), store::BookingList->fileBytes());
        else if (!damaged)
            EXPECT_EQ(fileBytes(ledger), before);
        EXPECT_EQ(store::ChangesOnlyInMemory, !c.message.isEmpty());

        expectExpense("Wasser", "1,00");
        window().sbOutClick();  // no question: the file holds this program's own write
        EXPECT_EQ(fileBytes(ledger), store::BookingList->fileBytes());
        EXPECT_FALSE(store::ChangesOnlyInMemory);
    }
}

// The retry after 2 seconds that puts the old bytes back and flushes them leaves the file
// whole: the message no longer says it may be damaged.
TEST_F(LedgerFileSafety, AFileTheRetryPutBackWholeIsNotCalledDamaged) {
    using testing_files::Call;
    startWith(OneBooking);
    const QString ledger = defaultLedgerPath();
    const QByteArray before = fileBytes(ledger);
    ASSERT_TRUE(QFile::setPermissions(homeDir(), QFile::permissions(homeDir()) | QFile::ExeGroup | QFile::ExeOther));
    expectExpense("Brot", "3,20");
    // The first try's restore is not flushed either; the retry's is.
    interaction().expectMessage(platform::MessageKind::Error, SaveFailed + " Der Datenträger meldet einen Schreibfehler.");
    {
        testing_files::ReadOnlyFolder folder(QFileInfo(ledger).absolutePath(), ledger);
        testing_files::FailingCall fsync(Call::Fsync, EIO, 3);
        window().sbOutClick();
        EXPECT_EQ(fsync.failed(), 3);
    }
    EXPECT_EQ(interaction().messageTexts().back(), SaveFailed + " Der Datenträger meldet einen Schreibfehler.");
    EXPECT_EQ(fileBytes(ledger), before);
    EXPECT_TRUE(store::ChangesOnlyInMemory);

    expectExpense("Wasser", "1,00");
    window().sbOutClick();  // no question: the file holds this program's own bytes
    EXPECT_EQ(fileBytes(ledger), store::BookingList->fileBytes());
    EXPECT_FALSE(store::ChangesOnlyInMemory);
}

}  // namespace
