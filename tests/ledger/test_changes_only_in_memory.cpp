// A change whose save failed, that the user kept from a file another program had
// changed, or that another program wrote over after it was saved, lives only in memory:
// every command that would drop it asks first.

#include <QFile>
#include <gtest/gtest.h>

#include "ledger_rows.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/file_faults.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using namespace testing_ledger;
using platform::Answer;
using testing_files::fileBytes;
using testing_files::writeBytes;

const QString Question = "nur im Programm erhalten";

// The six ways of dropping the open ledger: run() triggers each one and wentOn() checks its
// outcome. CloseWindow and Beenden end the program, Schliessen leaves no ledger open, and Neu,
// Oeffnen and WiederOeffnen put another ledger in its place.
enum class Command { CloseWindow, Beenden, Neu, Oeffnen, WiederOeffnen, Schliessen };
// How the booking "Brot" came to be, or not to be, on disk. OverwrittenAfterSave: saved,
// then a second copy of the program saved its own booking over it. DeletedAfterSave:
// saved, then another program deleted the file. OnlyRead: nothing booked here while the
// second copy saved its booking.
enum class Entry { ForeignChangeKept, SaveFailed, SavedLater, OverwrittenAfterSave, DeletedAfterSave, OnlyRead };
// YesThenNoName: "Ja", then the save dialog is cancelled. NotAsked: the command must go
// on without a question.
enum class Reply { Yes, YesThenNoName, No, Cancel, NotAsked };

// One parameter set; name becomes the test's name through the lambda at the end and PrintTo.
struct Case {
    const char* name;
    Command command;
    Entry entry;
    Reply reply;
};

// Found by gtest through argument-dependent lookup, so a failing case is printed by its name
// rather than as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ChangesOnlyInMemory : public MainWindowFixture, public testing::WithParamInterface<Case> {
protected:
    // IncludeTrailingSlash puts exactly one separator between DataDir and the name.
    QString dataFile(const QString& name) const { return store::IncludeTrailingSlash(store::DataDir) + name; }
    // The ledger that Oeffnen and WiederOeffnen switch to; its single booking differs from the
    // default ledger's.
    QString otherLedger() const { return dataFile("Anderes.kvd"); }
    // The target of the save dialog when the reply is Yes; in every other case no file is written
    // there, so checking it for "Brot" fails.
    QString copyPath() const { return dataFile("Kopie.kvd"); }

    // Both ledgers are written before createMainWindow, so the window starts on the default ledger
    // with "Miete" already in it; the checks for a ledger that stays open rely on this.
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(saveLedger(defaultLedgerPath(), {{{"Beleg", "1"}, {"Datum", "01.06.2024"},
                                                     {"Buchungstext", "Miete"}, {"Aus", "500,00"}, {"ID", "2"}}}));
        ASSERT_TRUE(saveLedger(otherLedger(), {{{"Beleg", "1"}, {"Buchungstext", "anders"}, {"ID", "1"}}}));
        createMainWindow();
    }

    // Books "Brot" as a user would; the file is left as `entry` says.
    void bookBread(Entry entry) {
        // The second copy read the ledger at the start, as this one did.
        const QByteArray secondCopy = fileBytes(defaultLedgerPath()) + "1\b7\u00013\bvom Laptop\n";
        // These three entries let the program finish its own work first and only then change the
        // file behind its back.
        if (entry == Entry::OnlyRead || entry == Entry::OverwrittenAfterSave || entry == Entry::DeletedAfterSave) {
            // OnlyRead books nothing. The other two book "Brot", save it with sbOutClick and
            // assert it reached the disk, so the later deletion or overwrite is the only reason it
            // is gone.
            if (entry != Entry::OnlyRead) {
                expectExpense("Brot", "3,20");
                window().sbOutClick();
                ASSERT_TRUE(fileBytes(defaultLedgerPath()).contains("Brot"));
            }
            // The overwrite uses secondCopy, which was read before the booking and so lacks
            // "Brot", just as a second copy of the program would write it.
            if (entry == Entry::DeletedAfterSave)
                ASSERT_TRUE(QFile::remove(defaultLedgerPath()));
            else
                writeBytes(defaultLedgerPath(), secondCopy);
            // Returning here keeps these entries away from the save-failure path below.
            return;
        }
        // The remaining entries book "Brot" first, before the file is touched.
        expectExpense("Brot", "3,20");
        // The file is changed before the save. The warning about the other program's change is
        // answered with false, and an information message saying the change is kept only in memory
        // must follow.
        if (entry == Entry::ForeignChangeKept) {
            writeBytes(defaultLedgerPath(), fileBytes(defaultLedgerPath()) + "1\b7\u00013\bvom Laptop\n");
            interaction().expectQuestion(false, "anderen Programm", platform::QuestionIcon::Warning);
            interaction().expectMessage(platform::MessageKind::Information, "nur im Programm erhalten");
            window().sbOutClick();
            return;
        }
        {
            // Caps the ledger file at its current size plus 8 bytes, so the save is expected to
            // fail with an error message. The limit ends with this scope, before SavedLater saves
            // again.
            testing_files::FileSizeLimit fullDisk(fileBytes(defaultLedgerPath()).size() + 8);
            interaction().expectMessage(platform::MessageKind::Error, "konnte nicht gespeichert werden");
            window().sbOutClick();
        }
        // With the limit gone, Speichern1 writes "Brot" to the file, and after that no command may
        // ask the question.
        if (entry == Entry::SavedLater)
            window().Speichern1->trigger();
    }

    // What the command itself asks once it goes on.
    void scriptCommand(Command command) {
        // The name "Neu2024" leads wentOn to expect the current file to be
        // dataFile("Neu2024.kvd").
        if (command == Command::Neu)
            expectInput("Neu2024");
        // This is scripted only for replies after which the command goes on; after Cancel or an
        // empty file name no dialog of the command may appear.
        if (command == Command::Oeffnen)
            interaction().expectOpenFile(otherLedger());
    }

    void run(Command command) {
        ledger::TFrm_Main& w = window();
        switch (command) {
        case Command::CloseWindow: w.close(); break;
        case Command::Beenden: w.mBeenden->trigger(); break;
        case Command::Neu: w.Neu1->trigger(); break;
        case Command::Oeffnen: w.mnu_Open->trigger(); break;
        // Puts otherLedger into the reopen menu first, so the menu's first action is the one that
        // opens it.
        case Command::WiederOeffnen:
            w.HandleReopenMenu(otherLedger());
            w.mnu_Reopen->actions().first()->trigger();
            break;
        case Command::Schliessen: w.Schliessen1->trigger(); break;
        }
    }

    // The state each command leaves when it was carried out rather than stopped.
    bool wentOn(Command command) {
        switch (command) {
        case Command::CloseWindow:
        // Both commands that end the program count only when the window has shut down and is
        // hidden.
        case Command::Beenden: return window().isShutDown() && !window().isVisible();
        case Command::Neu: return store::CurrentFileName == dataFile("Neu2024.kvd");
        case Command::Oeffnen:
        case Command::WiederOeffnen: return store::CurrentFileName == otherLedger();
        case Command::Schliessen: return store::CurrentFileName.isEmpty();
        }
        // Reached only for a value outside the enum; it gives every path a return value.
        return false;
    }
};

TEST_P(ChangesOnlyInMemory, CommandsThatDropTheLedgerAskFirst) {
    const Case& c = GetParam();
    bookBread(c.entry);
    const QByteArray onDisk = fileBytes(defaultLedgerPath());
    // Only SavedLater leaves "Brot" on disk. The other entries failed to save it, lost it to
    // another program or never booked it; this snapshot must survive every reply unchanged.
    ASSERT_EQ(onDisk.contains("Brot"), c.entry == Entry::SavedLater);

    // The script follows the order of the dialogs: the yes/no/cancel question, then the save
    // dialog, then the command's own dialogs.
    switch (c.reply) {
    case Reply::Yes:
        // Yes saves the in-memory ledger under copyPath, so the default ledger file itself keeps
        // what the other program left.
        interaction().expectYesNoCancel(Answer::Yes, Question).expectSaveFile(copyPath());
        scriptCommand(c.command);
        break;
    // An empty name cancels the save dialog, and the command must then stop as it does for Cancel.
    case Reply::YesThenNoName: interaction().expectYesNoCancel(Answer::Yes, Question).expectSaveFile(""); break;
    case Reply::No:
        interaction().expectYesNoCancel(Answer::No, Question);
        scriptCommand(c.command);
        break;
    case Reply::Cancel: interaction().expectYesNoCancel(Answer::Cancel, Question); break;
    case Reply::NotAsked: scriptCommand(c.command); break;
    }
    run(c.command);

    // Cancel and a cancelled save keep the ledger open; every other reply lets the command finish.
    const bool stays = c.reply == Reply::Cancel || c.reply == Reply::YesThenNoName;
    EXPECT_EQ(wentOn(c.command), !stays);
    // No reply writes to the default ledger, not even Yes, which writes only to the copy.
    EXPECT_EQ(fileBytes(defaultLedgerPath()), onDisk);
    EXPECT_EQ(fileBytes(copyPath()).contains("Brot"), c.reply == Reply::Yes);
    // When the ledger stays open, the unsaved "Brot" must still be in the grid and the program
    // must still be running.
    if (stays) {
        EXPECT_EQ(store::CurrentFileName, defaultLedgerPath());
        EXPECT_TRUE(gridShows("Brot"));
        EXPECT_TRUE(window().isVisible());
        EXPECT_FALSE(window().isShutDown());
    }
    // The next start opens the file that holds the change, when one does.
    const bool closed = c.command == Command::CloseWindow || c.command == Command::Beenden;
    // After Yes the setting names the copy that holds "Brot", after No the default ledger; when
    // the program stays open, nothing is checked.
    if (closed && (c.reply == Reply::Yes || c.reply == Reply::No)) {
        EXPECT_EQ(readSetting("Optionen", "Lastfile"), c.reply == Reply::Yes ? copyPath() : defaultLedgerPath());
    }
}

// ForeignChangeKept is crossed with every command and every prompting reply. The other entries are
// sampled, and all commands appear for SavedLater.
INSTANTIATE_TEST_SUITE_P(
    Commands, ChangesOnlyInMemory,
    testing::Values(Case{"closeWindowYes", Command::CloseWindow, Entry::ForeignChangeKept, Reply::Yes},
                    Case{"closeWindowNo", Command::CloseWindow, Entry::ForeignChangeKept, Reply::No},
                    Case{"closeWindowCancel", Command::CloseWindow, Entry::ForeignChangeKept, Reply::Cancel},
                    Case{"beendenYes", Command::Beenden, Entry::ForeignChangeKept, Reply::Yes},
                    Case{"beendenNo", Command::Beenden, Entry::ForeignChangeKept, Reply::No},
                    Case{"beendenCancel", Command::Beenden, Entry::ForeignChangeKept, Reply::Cancel},
                    Case{"neuYes", Command::Neu, Entry::ForeignChangeKept, Reply::Yes},
                    Case{"neuNo", Command::Neu, Entry::ForeignChangeKept, Reply::No},
                    Case{"neuCancel", Command::Neu, Entry::ForeignChangeKept, Reply::Cancel},
                    Case{"oeffnenYes", Command::Oeffnen, Entry::ForeignChangeKept, Reply::Yes},
                    Case{"oeffnenNo", Command::Oeffnen, Entry::ForeignChangeKept, Reply::No},
                    Case{"oeffnenCancel", Command::Oeffnen, Entry::ForeignChangeKept, Reply::Cancel},
                    Case{"wiederOeffnenYes", Command::WiederOeffnen, Entry::ForeignChangeKept, Reply::Yes},
                    Case{"wiederOeffnenNo", Command::WiederOeffnen, Entry::ForeignChangeKept, Reply::No},
                    Case{"wiederOeffnenCancel", Command::WiederOeffnen, Entry::ForeignChangeKept, Reply::Cancel},
                    Case{"schliessenYes", Command::Schliessen, Entry::ForeignChangeKept, Reply::Yes},
                    Case{"schliessenNo", Command::Schliessen, Entry::ForeignChangeKept, Reply::No},
                    Case{"schliessenCancel", Command::Schliessen, Entry::ForeignChangeKept, Reply::Cancel},
                    Case{"closeWindowYesButNoName", Command::CloseWindow, Entry::ForeignChangeKept, Reply::YesThenNoName},
                    Case{"closeWindowAfterAFailedSaveYes", Command::CloseWindow, Entry::SaveFailed, Reply::Yes},
                    Case{"closeWindowAfterAFailedSaveCancel", Command::CloseWindow, Entry::SaveFailed, Reply::Cancel},
                    Case{"neuAfterAFailedSaveNo", Command::Neu, Entry::SaveFailed, Reply::No},
                    Case{"closeWindowOnceSaved", Command::CloseWindow, Entry::SavedLater, Reply::NotAsked},
                    Case{"beendenOnceSaved", Command::Beenden, Entry::SavedLater, Reply::NotAsked},
                    Case{"neuOnceSaved", Command::Neu, Entry::SavedLater, Reply::NotAsked},
                    Case{"oeffnenOnceSaved", Command::Oeffnen, Entry::SavedLater, Reply::NotAsked},
                    Case{"wiederOeffnenOnceSaved", Command::WiederOeffnen, Entry::SavedLater, Reply::NotAsked},
                    Case{"schliessenOnceSaved", Command::Schliessen, Entry::SavedLater, Reply::NotAsked},
                    Case{"closeWindowOverwrittenYes", Command::CloseWindow, Entry::OverwrittenAfterSave, Reply::Yes},
                    Case{"closeWindowOverwrittenNo", Command::CloseWindow, Entry::OverwrittenAfterSave, Reply::No},
                    Case{"closeWindowOverwrittenCancel", Command::CloseWindow, Entry::OverwrittenAfterSave, Reply::Cancel},
                    Case{"beendenOverwrittenCancel", Command::Beenden, Entry::OverwrittenAfterSave, Reply::Cancel},
                    Case{"neuOverwrittenNo", Command::Neu, Entry::OverwrittenAfterSave, Reply::No},
                    Case{"oeffnenOverwrittenCancel", Command::Oeffnen, Entry::OverwrittenAfterSave, Reply::Cancel},
                    Case{"wiederOeffnenOverwrittenYes", Command::WiederOeffnen, Entry::OverwrittenAfterSave, Reply::Yes},
                    Case{"schliessenOverwrittenNo", Command::Schliessen, Entry::OverwrittenAfterSave, Reply::No},
                    Case{"closeWindowDeletedYes", Command::CloseWindow, Entry::DeletedAfterSave, Reply::Yes},
                    Case{"beendenDeletedCancel", Command::Beenden, Entry::DeletedAfterSave, Reply::Cancel},
                    Case{"oeffnenDeletedNo", Command::Oeffnen, Entry::DeletedAfterSave, Reply::No},
                    Case{"schliessenDeletedCancel", Command::Schliessen, Entry::DeletedAfterSave, Reply::Cancel},
                    Case{"closeWindowAfterOnlyReading", Command::CloseWindow, Entry::OnlyRead, Reply::NotAsked},
                    Case{"schliessenAfterOnlyReading", Command::Schliessen, Entry::OnlyRead, Reply::NotAsked}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
