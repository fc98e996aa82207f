// A path that names no regular file (a named pipe, a device, a socket) or a large file
// that is no ledger, met by every command that reads or writes a ledger or the
// settings: refused before it is opened, named with what it is, and the window goes on.
// A command that blocked or read without end would never return.

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "ledger_rows.h"
#include "platform/regular_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using namespace testing_ledger;
using platform::MessageKind;

// This booking is saved to the default ledger before each case, and it must still be shown after
// the refused command.
const Booking Rent{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "Miete"}, {"Aus", "500,00"}, {"ID", "7"}};
// The middle of every "no regular file" message, between the quoted path and the kind.
const QString NoRegularFile = "“ ist keine gewöhnliche Datei, sondern ";

// LargeOtherFile is a regular file, refused by its content rather than by its kind.
enum class Odd { NamedPipe, Socket, EndlessDevice, EmptyDevice, LargeOtherFile };
enum class Way { Start, Oeffnen, WiederOeffnen, Neu, SpeichernUnter };

struct Case {
    const char* name;
    Odd odd;
    Way way;
};

// Lets gtest print a Case by its name instead of as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class PathOfNoLedger : public MainWindowFixture, public testing::WithParamInterface<Case> {
protected:
    // The odd path; a pipe, socket or large file is made in HOME.
    QString make(Odd odd) {
        // The pipe, the socket and the large file all use this path in HOME. The two devices are
        // system paths.
        const QString path = homeDir() + "/Konto.kvd";
        const QByteArray name = QFile::encodeName(path);
        switch (odd) {
        case Odd::NamedPipe: EXPECT_EQ(::mkfifo(name.constData(), 0600), 0); return path;
        case Odd::Socket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            // The address is zero-filled, so the copied path stays NUL-terminated as long as it is
            // shorter than sun_path.
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::copy(name.begin(), name.end(), address.sun_path);
            // bind creates the socket's entry in the file system. Closing the descriptor leaves
            // the entry in place with nobody listening.
            EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
            return path;
        }
        case Odd::EndlessDevice: return "/dev/zero";
        case Odd::EmptyDevice: return "/dev/null";
        case Odd::LargeOtherFile: {
            // A terabyte that takes no room: read whole it would exhaust any memory.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Beleg;Datum\n");
            EXPECT_TRUE(file.resize(qint64(1) << 40));
            return path;
        }
        }
        return {};
    }

    // Returns the closing words that name the kind. Both devices read "ein Gerät", and the large
    // file has none because its message is about the format.
    static QString what(Odd odd, const QString& path) {
        switch (odd) {
        case Odd::NamedPipe: return "„" + path + NoRegularFile + "eine benannte Pipe.";
        case Odd::Socket: return "„" + path + NoRegularFile + "ein Socket.";
        case Odd::EndlessDevice:
        case Odd::EmptyDevice: return "„" + path + NoRegularFile + "ein Gerät.";
        case Odd::LargeOtherFile: return {};
        }
        return {};
    }
};

TEST_P(PathOfNoLedger, IsRefusedBeforeItIsOpenedAndNamedWithWhatItIs) {
    const Case& c = GetParam();
    ASSERT_TRUE(saveLedger(defaultLedgerPath(), {Rent}));
    const QString path = make(c.odd);
    // The kind is taken before the command and compared at the end. A match shows the command
    // neither removed nor replaced the path.
    const platform::FileKind kind = platform::fileKind(path);
    const bool wrongFile = c.odd == Odd::LargeOtherFile;
    // The large file gets the format message. Every other kind gets the read refusal followed by
    // its kind.
    const QString readRefused = wrongFile ? QString("Datei hat falsches Datenformat!")
                                          : "Die Datei „" + path + "“ kann nicht gelesen werden. " + what(c.odd, path);

    if (c.way == Way::Start) {
        writeSetting("Optionen", "Lastfile", path);
        interaction().expectMessage(wrongFile ? MessageKind::Information : MessageKind::Error, readRefused);
        createMainWindow();
        EXPECT_TRUE(window().isVisible());
        // At start the refused path leaves no ledger open, but the window still appears with its
        // booking commands off.
        EXPECT_TRUE(store::CurrentFileName.isEmpty());
        EXPECT_FALSE(window().sbIn->isEnabled());
    } else {
        ledger::TFrm_Main& w = createMainWindow();
        switch (c.way) {
        case Way::Start: break;
        case Way::Oeffnen:
            // The file dialog's answer is scripted before the command is triggered.
            interaction().expectOpenFile(path);
            interaction().expectMessage(wrongFile ? MessageKind::Information : MessageKind::Error, readRefused);
            w.mnu_Open->trigger();
            break;
        case Way::WiederOeffnen:
            // This puts the path into the reopen menu, where the first item triggered below opens
            // it.
            w.HandleReopenMenu(path);
            interaction().expectMessage(MessageKind::Error, readRefused);
            w.mnu_Reopen->actions().first()->trigger();
            break;
        case Way::Neu:
            expectInput(path);
            interaction().expectMessage(MessageKind::Error, "Die neue Buchungsdatei „" + path
                                                                + "“ konnte nicht angelegt werden. " + what(c.odd, path));
            w.Neu1->trigger();
            break;
        case Way::SpeichernUnter:
            // Nothing there to replace: not asked, refused.
            interaction().expectSaveFile(path);
            interaction().expectMessage(MessageKind::Error,
                                        "Die Buchungsdatei konnte nicht gespeichert werden. " + what(c.odd, path));
            w.Speichernunter1->trigger();
            break;
        }
        // After every command other than start, the ledger opened before stays open, shows its
        // booking and has nothing pending in memory.
        EXPECT_EQ(store::CurrentFileName, defaultLedgerPath());
        EXPECT_TRUE(gridShows("Miete"));
        EXPECT_FALSE(store::ChangesOnlyInMemory);
    }
    EXPECT_EQ(platform::fileKind(path), kind);
    // No question, such as whether to replace a file, may be asked.
    EXPECT_TRUE(interaction().questions().empty());
}

// Each instance is named after its Case, for example "pipeSavedAs".
INSTANTIATE_TEST_SUITE_P(
    Paths, PathOfNoLedger,
    testing::Values(Case{"pipeAtStart", Odd::NamedPipe, Way::Start},
                    Case{"socketAtStart", Odd::Socket, Way::Start},
                    Case{"endlessDeviceAtStart", Odd::EndlessDevice, Way::Start},
                    Case{"emptyDeviceAtStart", Odd::EmptyDevice, Way::Start},
                    Case{"largeOtherFileAtStart", Odd::LargeOtherFile, Way::Start},
                    Case{"pipeOpened", Odd::NamedPipe, Way::Oeffnen},
                    Case{"endlessDeviceOpened", Odd::EndlessDevice, Way::Oeffnen},
                    Case{"largeOtherFileOpened", Odd::LargeOtherFile, Way::Oeffnen},
                    Case{"pipeReopened", Odd::NamedPipe, Way::WiederOeffnen},
                    Case{"emptyDeviceReopened", Odd::EmptyDevice, Way::WiederOeffnen},
                    Case{"pipeAsNewLedger", Odd::NamedPipe, Way::Neu},
                    Case{"socketAsNewLedger", Odd::Socket, Way::Neu},
                    Case{"pipeSavedAs", Odd::NamedPipe, Way::SpeichernUnter}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The settings file a pipe: the start names it and reads the defaults, the end says why
// nothing was kept.
TEST_F(MainWindowFixture, SettingsFileThatIsAPipeGivesTheDefaultsAndIsNotWritten) {
    // The pipe is made before the window, so the start meets it at the settings path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(store::SettingsFile).constData(), 0600), 0);
    const QString why = "„" + store::SettingsFile + NoRegularFile + "eine benannte Pipe.";
    // The start message is the kind text followed by the note that the defaults apply.
    interaction().expectMessage(MessageKind::Error, why + " Es gelten die Voreinstellungen.");
    ledger::TFrm_Main& w = createMainWindow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(store::CurrentFileName, defaultLedgerPath());
    // The close warns that the unreadable settings file is not overwritten.
    interaction().expectMessage(MessageKind::Warning, "Die Einstellungen konnten nicht gespeichert werden. Die Datei „"
                                                          + store::SettingsFile
                                                          + "“ kann nicht gelesen werden und wird daher nicht überschrieben. "
                                                          + why);
    closeMainWindow();
    // Afterwards the path is still a named pipe.
    EXPECT_EQ(platform::fileKind(store::SettingsFile), platform::FileKind::NamedPipe);
}

}  // namespace
