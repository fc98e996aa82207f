/*
 * Tests how initTools derives the program name and the resources, config and data folders from the
 * executable path and HOME. It also checks that initData creates the data folder and takes the
 * clock, and that HomeDir falls back to the account record. The tests change HOME and
 * XDG_CONFIG_HOME for the process without restoring them.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/scripted_interaction.h"

using namespace store;

TEST(ToolsFolders, FollowHomeAndExecutablePath) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString home = tmp.path() + "/home/u";
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_CONFIG_HOME");

    initTools(tmp.path() + "/opt/app/bin/kv");

    EXPECT_EQ(ExeDir, tmp.path() + "/opt/app/bin");
    EXPECT_EQ(ProgramName, "kv");
    // Resources sits beside the bin folder, one level above the folder of the executable.
    EXPECT_EQ(ResourcesDir, tmp.path() + "/opt/app/Resources");
    EXPECT_EQ(ConfigDir, home + "/.config");
    // With XDG_CONFIG_HOME unset, the config folder is .config under HOME, and settings go in a
    // subfolder named after the program.
    EXPECT_EQ(SettingsFile, home + "/.config/kv/kv.cfg");
    EXPECT_TRUE(QFileInfo(home + "/.config/kv").isDir());
    EXPECT_FALSE(QFileInfo::exists(SettingsFile));  // made by the first written setting
    EXPECT_EQ(DataDir, home + "/Documents/Kolvarent");
}

TEST(ToolsFolders, InitDataCreatesDataFolderAndTakesTheClock) {
    QTemporaryDir tmp;
    qputenv("HOME", tmp.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    ScriptedInteractionScope scripted;
    const QDateTime now(QDate(2023, 3, 4), QTime(5, 6));
    scripted->setNow(now);

    initTools(tmp.path() + "/bin/Kolvarent");
    initData();

    EXPECT_TRUE(QFileInfo(tmp.path() + "/Documents/Kolvarent").isDir());
    EXPECT_EQ(DefaultBookingDate, now);
    // The field names are held as one string joined with U+0001.
    EXPECT_EQ(StdFieldNames.split(QChar(0x0001)),
              QStringList({"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus", "Bestand",
                           "ID", "Person", "Splittbuchung", "Datalink", "Bildliste"}));
}

TEST(ToolsFolders, HomeFromAccountRecordWithoutHomeVariable) {
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    qunsetenv("HOME");
    EXPECT_EQ(HomeDir(), QString::fromLocal8Bit(account->pw_dir));
    qputenv("HOME", "");
    EXPECT_EQ(HomeDir(), QString::fromLocal8Bit(account->pw_dir));
}
