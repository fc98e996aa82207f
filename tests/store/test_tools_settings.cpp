/*
 * Tests the settings-file readers and writers against a file in a fresh temporary folder, set
 * through the global SettingsFile before each test. Sections and keys match without regard to
 * case, and values stay on one line. A write that fails keeps its values in memory for reads and
 * for the next write that succeeds.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "store/qk_tools_fmx.h"
#include "tests/support/test_files.h"

using namespace store;

namespace {

class ToolsSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        SettingsFile = tmp.path() + "/kv.cfg";
    }
    static QByteArray fileBytes() { return testing_files::fileBytes(SettingsFile); }
    QTemporaryDir tmp;
};

}  // namespace

TEST_F(ToolsSettings, EmptySectionOrIdentReadsEmptyNotDefault) {
    ASSERT_TRUE(WriteIniString("Design", "Menu", "Blau.style"));
    EXPECT_EQ(ReadIniString("", "Menu", "Vorgabe"), "");
    EXPECT_EQ(ReadIniString("Design", "", "Vorgabe"), "");
    EXPECT_EQ(ReadIniString("Design", "Fehlt", "Vorgabe"), "Vorgabe");
}

TEST_F(ToolsSettings, KeysMatchInOtherLetterCase) {
    // The U+0003 separators inside the value must come back intact.
    const QString persons = QString("Anna") + QChar(0x0003) + "Jörg" + QChar(0x0003);
    ASSERT_TRUE(WriteIniString("Personen", "Namen", persons));
    EXPECT_EQ(ReadIniString("PERSONEN", "namen", ""), persons);

    ASSERT_TRUE(WriteIniString("personen", "NAMEN", "Eva"));
    EXPECT_EQ(ReadIniString("Personen", "Namen", ""), "Eva");
    // Writing under another letter case replaces the existing key instead of adding a second line.
    EXPECT_EQ(fileBytes().toLower().count("namen="), 1);
}

TEST_F(ToolsSettings, LineBreaksNeverReachTheFile) {
    ASSERT_TRUE(WriteIniString("Main", "LastFile", "a\r\nb\nc\rd"));
    ASSERT_TRUE(WriteIniString("Main", "Next", "x"));
    // Each line break, with CR LF counted as one, becomes a single space. The later key must still
    // read back, so the value cannot have split the lines of the file.
    EXPECT_EQ(ReadIniString("Main", "LastFile", ""), "a b c d");
    EXPECT_EQ(ReadIniString("Main", "Next", ""), "x");
    EXPECT_FALSE(fileBytes().contains('\r'));
}

TEST_F(ToolsSettings, IntegersRoundTripAndFallBack) {
    ASSERT_TRUE(WriteIniInteger("HTML", "Zoom", -120));
    EXPECT_EQ(ReadIniInteger("html", "zoom", 7), -120);
    // A value that is not a whole integer reads as the default.
    ASSERT_TRUE(WriteIniString("HTML", "Zoom", "12a"));
    EXPECT_EQ(ReadIniInteger("HTML", "Zoom", 7), 7);
    EXPECT_EQ(ReadIniInteger("HTML", "Fehlt", 7), 7);
}

// A failed write is reported, not thrown; its values are read back and go into the file
// with the next write that succeeds.
TEST_F(ToolsSettings, FailedWriteIsReportedAndKeptForTheNextWrite) {
    const QString folder = tmp.path() + "/kv";
    testing_files::writeBytes(folder, "");  // a file where the settings folder should be
    SettingsFile = folder + "/kv.cfg";

    EXPECT_FALSE(WriteIniString("Main", "LastFile", "x"));
    EXPECT_FALSE(WriteIniInteger("Main", "Sort", 1));
    EXPECT_EQ(ReadIniString("Main", "LastFile", "fehlt"), "x");
    EXPECT_EQ(ReadIniInteger("Main", "Sort", 0), 1);

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteIniString("Main", "Next", "y"));
    // The file starts with a UTF-8 byte order mark, and keys appear in the order written, with the
    // kept values first.
    EXPECT_EQ(fileBytes(), "\xEF\xBB\xBF[Main]\nLastFile=x\nSort=1\nNext=y\n");
}
