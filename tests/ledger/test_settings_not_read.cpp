// A settings file the start could not read holds settings this run never saw: the start
// names it and the defaults apply; should the user mend the file while the program
// runs, the exit still writes none of those defaults over it and says so.

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/read_limit.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/file_faults.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using platform::MessageKind;
using testing_files::fileBytes;
using testing_files::writeBytes;

const QByteArray UsersSettings = "[Optionen]\nLastfile=/daten/Haushalt.kvd\nWaehrung=CHF\n";

TEST_F(MainWindowFixture, ASettingsFileNotReadAtStartIsNotWrittenOverOnceMended) {
    const QString path = store::SettingsFile;
    const QByteArray name = QFile::encodeName(path);
    const struct {
        const char* what;
        std::function<void()> spoil;
        QString why;  // the reason the start gives
    } cases[] = {
        {"no permission",
         [&] {
             writeBytes(path, UsersSettings);
             ASSERT_TRUE(QFile::setPermissions(path, {}));
         },
         "Es fehlt die Berechtigung, sie zu lesen."},
        {"too large",
         [&] {
             writeBytes(path, UsersSettings);
             ASSERT_TRUE(QFile::resize(path, platform::ListFileLimit + 1));
         },
         "zu groß, um gelesen zu werden."},
        {"named pipe", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); },
         "„" + path + "“ ist keine gewöhnliche Datei, sondern eine benannte Pipe."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeMainWindow();
        QFile::remove(path);
        testing_files::FileModesApply asAUser;
        c.spoil();
        interaction().expectMessage(MessageKind::Error,
                                    "Die Datei „" + path + "“ kann nicht gelesen werden und wird daher nicht überschrieben.");
        createMainWindow();
        const QString told = interaction().messageTexts().last();
        EXPECT_TRUE(told.contains(c.why + " Es gelten die Voreinstellungen.")) << told.toStdString();
        EXPECT_EQ(store::CurrencySymbol, "€");

        // The user mends the file while the program runs.
        ASSERT_TRUE(QFile::remove(path));
        writeBytes(path, UsersSettings);
        interaction().expectMessage(MessageKind::Warning, "Die Einstellungen konnten nicht gespeichert werden. Die Datei „"
                                                              + path + "“ konnte zuvor nicht gelesen werden.");
        closeMainWindow();
        EXPECT_EQ(fileBytes(path), UsersSettings);
        EXPECT_EQ(interaction().pendingSteps(), 0u);
    }
}

}  // namespace
