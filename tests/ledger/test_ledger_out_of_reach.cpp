// Ledger files out of reach: a new ledger whose place cannot be written, and a ledger
// that cannot be read. Neither costs the user the ledger that is open or the way back
// to the one that cannot be read.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <functional>

#include "ledger_rows.h"
#include "store/data.h"
#include "store/qk_Input_fmx.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/file_faults.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using namespace testing_ledger;
using platform::MessageKind;
using testing_files::fileBytes;

// A single expense that the open ledger holds and that the mended unreadable ledger holds too, so
// a reread shows one grid row.
const Booking Rent{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "Miete"}, {"Aus", "500,00"}, {"ID", "7"}};

class LedgerOutOfReach : public MainWindowFixture {
protected:
    // Drops the first three characters of each reopen-menu entry, so the list can be compared with
    // plain paths.
    QStringList recentFiles() {
        QStringList files;
        for (const QAction* item : window().mnu_Reopen->actions())
            files.append(item->text().mid(3));
        return files;
    }
};

// --- "Neu" where no file can be written ---

struct NewCase {
    const char* name;
    QString relativePath;  // below HOME
    // Only a piece of the message, checked with contains, so just the cause-specific part has to
    // match.
    QString reason;
    // Optional; it runs before the command and sets up the fault below HOME.
    std::function<void(const QString& home)> prepare;
};

TEST_F(LedgerOutOfReach, NewThatCannotBeWrittenSaysWhyAndStaysOnTheOpenLedger) {
    ASSERT_TRUE(saveLedger(defaultLedgerPath(), {Rent}));
    writeSetting("Files", "Name1", defaultLedgerPath());
    ledger::TFrm_Main& w = createMainWindow();
    // Taken once before all cases, so each case can check that the rows, MaxID and the recent
    // files are untouched.
    const QStringList rows = store::BookingList->DataList;
    const qint64 maxId = store::MaxID;
    const QStringList recent = recentFiles();

    // For the link case the message must name the link's missing target, 2024, not the link. The
    // last case leaves the folder readable and enterable but not writable.
    const std::vector<NewCase> cases{
        {"missing folder", "fehlt/Neu.kvd", "Den Ordner „" + homeDir() + "/fehlt“ gibt es nicht.", {}},
        {"folder link leading to a missing folder", "aktuell/Neu.kvd",
         "Den Ordner „" + homeDir() + "/2024“ gibt es nicht.",
         [](const QString& home) { ASSERT_TRUE(QFile::link(home + "/2024", home + "/aktuell")); }},
        {"a file in the folder's place", "notiz.txt/Neu.kvd", "ist eine Datei, kein Ordner",
         [](const QString& home) { testing_files::writeBytes(home + "/notiz.txt", "Notiz\n"); }},
        {"folder without write permission", "gesperrt/Neu.kvd", "fehlt die Berechtigung, Dateien anzulegen",
         [](const QString& home) {
             ASSERT_TRUE(QDir(home).mkdir("gesperrt"));
             ASSERT_TRUE(QFile::setPermissions(home + "/gesperrt", QFile::ReadOwner | QFile::ExeOwner));
         }},
    };
    for (const NewCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            c.prepare(homeDir());
        const QString name = homeDir() + '/' + c.relativePath;
        // The input dialog is answered with the full path and OK.
        interaction().expectModal(
            [&](QDialog& dialog) {
                dynamic_cast<store::TqkInput&>(dialog).edInput->setText(name);
                return int(platform::mrOk);
            },
            "TqkInput");
        interaction().expectMessage(MessageKind::Error, "„" + name + "“ konnte nicht angelegt werden. ");
        {
            testing_files::FileModesApply asAUser;
            w.Neu1->trigger();
        }
        const QString shown = interaction().messageTexts().back();
        EXPECT_TRUE(shown.contains(c.reason)) << shown.toStdString();
        // The message closes by naming the ledger that stays open.
        EXPECT_TRUE(shown.endsWith("„" + defaultLedgerPath() + "“ bleibt geöffnet.")) << shown.toStdString();
        // No file appears at the new place. The open ledger, its single grid row, MaxID, the
        // recent files and the booking buttons stay as they were.
        EXPECT_FALSE(QFileInfo::exists(name));
        EXPECT_EQ(store::CurrentFileName, defaultLedgerPath());
        EXPECT_EQ(w.osb2->text(), defaultLedgerPath());
        EXPECT_EQ(store::BookingList->DataList, rows);
        EXPECT_EQ(w.sgBill->model()->rowCount(), 1);
        EXPECT_EQ(store::MaxID, maxId);
        EXPECT_EQ(recentFiles(), recent);
        EXPECT_TRUE(w.sbIn->isEnabled());
        EXPECT_FALSE(store::ChangesOnlyInMemory);
    }
    // The open ledger is still the one that is saved, and the one the next start opens.
    w.Speichern1->trigger();
    // After the failed cases a save still writes the open ledger, and it remains the last file for
    // the next start.
    EXPECT_TRUE(fileBytes(defaultLedgerPath()).contains("Miete"));
    closeMainWindow();
    EXPECT_EQ(readSetting("Optionen", "Lastfile"), defaultLedgerPath());
}

// --- A ledger that cannot be read ---

enum class Fault { NoReadPermission, FolderInItsPlace };
// The commands that reach the unreadable file: the start through Lastfile, Öffnen with a ledger
// open or after closing it, and the reopen menu.
enum class Way { Start, Oeffnen, OeffnenWithoutLedger, WiederOeffnen };

struct UnreadableCase {
    const char* name;
    Fault fault;
    Way way;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableLedger : public LedgerOutOfReach, public testing::WithParamInterface<UnreadableCase> {
protected:
    QString unreadable() const { return homeDir() + "/Konto.kvd"; }

    // Either removes every permission from a saved ledger, or puts a folder where the ledger file
    // would be.
    void makeUnreadable(Fault fault) {
        if (fault == Fault::NoReadPermission) {
            ASSERT_TRUE(saveLedger(unreadable(), {Rent}));
            ASSERT_TRUE(QFile::setPermissions(unreadable(), {}));
        } else {
            ASSERT_TRUE(QDir(homeDir()).mkdir("Konto.kvd"));
        }
    }

    // Undoes the fault; for the folder, it removes the folder and saves a ledger holding Rent in
    // its place.
    void mend(Fault fault) {
        if (fault == Fault::NoReadPermission) {
            ASSERT_TRUE(QFile::setPermissions(unreadable(), QFile::ReadOwner | QFile::WriteOwner));
        } else {
            ASSERT_TRUE(QDir(homeDir()).rmdir("Konto.kvd"));
            ASSERT_TRUE(saveLedger(unreadable(), {Rent}));
        }
    }

    // The command that reads the file, with what it asks before it reads.
    std::function<void()> reading(Way way) {
        // The expectations for the file dialog and the reopen entry are set here, before the
        // command is returned, so they are in place when it runs.
        switch (way) {
        case Way::Start: return [this] { createMainWindow(); };
        case Way::Oeffnen:
        case Way::OeffnenWithoutLedger:
            interaction().expectOpenFile(unreadable());
            return [this] { window().mnu_Open->trigger(); };
        case Way::WiederOeffnen:
            // Puts the unreadable file first in the reopen menu, which the returned command then
            // triggers.
            window().HandleReopenMenu(unreadable());
            return [this] { window().mnu_Reopen->actions().first()->trigger(); };
        }
        return {};
    }
};

TEST_P(UnreadableLedger, IsNamedAsUnreadableAndKeptToBeTriedAgain) {
    const UnreadableCase& c = GetParam();
    ASSERT_TRUE(saveLedger(defaultLedgerPath(), {{{"Beleg", "1"}, {"Buchungstext", "Brot"}, {"ID", "1"}}}));
    makeUnreadable(c.fault);
    if (c.way == Way::Start) {
        writeSetting("Optionen", "Lastfile", unreadable());
    } else {
        createMainWindow();
        if (c.way == Way::OeffnenWithoutLedger)
            window().Schliessen1->trigger();
    }
    const QString openBefore = store::CurrentFileName;
    // The rows are read only when BookingList is set; otherwise an empty list is compared.
    const QStringList rowsBefore = store::BookingList ? QStringList(store::BookingList->DataList) : QStringList();

    const std::function<void()> command = reading(c.way);
    interaction().expectMessage(MessageKind::Error, "Die Datei „" + unreadable() + "“ kann nicht gelesen werden. ");
    {
        testing_files::FileModesApply asAUser;
        command();
    }
    ASSERT_FALSE(interaction().messageTexts().isEmpty());
    const QString shown = interaction().messageTexts().back();
    // The reason in the message depends on the fault: a missing permission, or a folder in the
    // file's place.
    EXPECT_TRUE(shown.contains(c.fault == Fault::NoReadPermission ? "Berechtigung" : "Ordner")) << shown.toStdString();
    // The file must not be reported as having a wrong data format.
    EXPECT_FALSE(interaction().messageTexts().contains("Datei hat falsches Datenformat!"));
    // The file stays first in the recent files, so it can be tried again.
    EXPECT_EQ(recentFiles().value(0), unreadable());
    // At start nothing is open and booking is disabled; otherwise the ledger that was open keeps
    // its name and rows.
    if (c.way == Way::Start) {
        EXPECT_TRUE(store::CurrentFileName.isEmpty());
        EXPECT_FALSE(window().sbIn->isEnabled());
    } else {
        EXPECT_EQ(store::CurrentFileName, openBefore);
        EXPECT_EQ(QStringList(store::BookingList->DataList), rowsBefore);
    }

    // Kept where the next start looks: as the last file while no other ledger is open.
    closeMainWindow();
    EXPECT_EQ(readSetting("Files", "Name1"), unreadable());
    const bool noOtherLedger = c.way == Way::Start || c.way == Way::OeffnenWithoutLedger;
    // Lastfile names the unreadable file only when no other ledger was open; otherwise it keeps
    // the default ledger.
    EXPECT_EQ(readSetting("Optionen", "Lastfile"), noOtherLedger ? unreadable() : defaultLedgerPath());

    // Once mended it opens: at the next start, or from the recent files.
    mend(c.fault);
    createMainWindow();
    // Here the start opens the default ledger, so the mended file is reached through the first
    // reopen entry.
    if (!noOtherLedger)
        window().mnu_Reopen->actions().first()->trigger();
    EXPECT_EQ(store::CurrentFileName, unreadable());
    EXPECT_EQ(window().sgBill->model()->rowCount(), 1);
}

// Six cases are covered: all four ways for the missing permission, and the start and Öffnen for
// the folder. Each test is named after the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Faults, UnreadableLedger,
    testing::Values(UnreadableCase{"noPermissionAtStart", Fault::NoReadPermission, Way::Start},
                    UnreadableCase{"noPermissionOpened", Fault::NoReadPermission, Way::Oeffnen},
                    UnreadableCase{"noPermissionOpenedWithoutLedger", Fault::NoReadPermission, Way::OeffnenWithoutLedger},
                    UnreadableCase{"noPermissionReopened", Fault::NoReadPermission, Way::WiederOeffnen},
                    UnreadableCase{"folderAtStart", Fault::FolderInItsPlace, Way::Start},
                    UnreadableCase{"folderOpened", Fault::FolderInItsPlace, Way::Oeffnen}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

}  // namespace
