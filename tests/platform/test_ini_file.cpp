/*
 * Tests IniFile, which reads a settings file when constructed, finds section and key names
 * regardless of case, and keeps writes in memory until updateFile. Each test writes raw bytes,
 * goes through IniFile and compares the resulting bytes exactly, so comments, lines without '='
 * and blank lines must survive a rewrite. A write that leaves a value unchanged does not mark the
 * file modified. A failed update reports false, keeps the old file contents, and keeps isModified
 * true.
 */
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "tests/support/file_faults.h"
#include "tests/support/test_files.h"

using namespace platform;

namespace {

using testing_files::fileBytes;
using testing_files::writeBytes;

TEST(IniFile, MatchesNamesIgnoringCaseAndKeepsEverythingElse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("kv.cfg");
    // Includes a comment line and a line without '=' ("fremd"); neither is a key, but both must be
    // written back.
    writeBytes(path, "; hand-written note\n[Design]\nMenu=Slate.style\nfremd\n\n[Windowpos]\nMain=1#2#3#4#0\n");

    IniFile ini(path);
    EXPECT_EQ(ini.readString("design", "MENU", "x"), QStringLiteral("Slate.style"));
    EXPECT_EQ(ini.readString("Design", "Missing", "x"), QStringLiteral("x"));
    EXPECT_EQ(ini.readString("Nosection", "Menu", "x"), QStringLiteral("x"));
    EXPECT_EQ(ini.readString("WINDOWPOS", "main", "x"), QStringLiteral("1#2#3#4#0"));

    ini.writeString("DESIGN", "menu", "Dark.style");     // replaced in place, stored name kept
    ini.writeString("design", "Neu", "1");               // new key at the end of its section
    ini.writeInteger("Optionen", "Zahl", -3);            // new section at the end
    ASSERT_TRUE(ini.updateFile());
    // The rewritten file begins with the bytes the writer adds, and the file written here has
    // none. Neu goes after "fremd" but before the blank line that closes Design. The new section
    // gets a blank line in front of it.
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBF; hand-written note\n[Design]\nMenu=Dark.style\nfremd\nNeu=1\n\n"
                                          "[Windowpos]\nMain=1#2#3#4#0\n\n[Optionen]\nZahl=-3\n"));
    IniFile again(path);
    EXPECT_EQ(again.readInteger("optionen", "zahl", 0), -3);
}

TEST(IniFile, ValuesCarryAnyUnicodeButNoLineBreaks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sub.cfg");
    // Control characters and non-Latin-1 text must round-trip unchanged.
    const QString persons = QStringLiteral("Anna\u0003Jörg\u0003€\u0003");
    {
        IniFile ini(path);
        ini.writeString("Personen", "Namen", persons);
        // CRLF, a lone CR and a lone LF each become one blank, so the value stays on one line.
        ini.writeString("Text", "Zeilen", "eins\r\nzwei\rdrei\nvier");
        // Names get the same treatment, so the section and key must be read back with blanks in
        // place of the breaks.
        ini.writeString("Sek\ntion", "Sch\r\nlüssel", "x");
        ASSERT_TRUE(ini.updateFile());
    }
    IniFile ini(path);
    EXPECT_EQ(ini.readString("Personen", "Namen", {}), persons);
    EXPECT_EQ(ini.readString("Text", "Zeilen", {}), QStringLiteral("eins zwei drei vier"));
    EXPECT_EQ(ini.readString("Sek tion", "Sch lüssel", {}), QStringLiteral("x"));
}

TEST(IniFile, TypedReadsFallBackToTheirDefault) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("missing.cfg"));  // a missing file reads as empty
    EXPECT_EQ(ini.readInteger("A", "n", 7), 7);
    // Both "zwölf" and "99999999999" are refused by readInteger, which then falls back to its
    // default; writeBool's value reads back as true.
    ini.writeString("A", "n", "zwölf");
    ini.writeString("A", "big", "99999999999");
    ini.writeBool("A", "b", true);
    EXPECT_EQ(ini.readInteger("A", "n", 7), 7);
    EXPECT_EQ(ini.readInteger("A", "big", 7), 7);
    EXPECT_TRUE(ini.readBool("A", "b", false));
    EXPECT_FALSE(ini.readBool("A", "missing", false));
}

TEST(IniFile, WritesOnlyWhenChangedAndReportsFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath("kv.cfg");
    writeBytes(path, "[A]\r\nk=v\r\n");  // CRLF and no BOM: a rewrite would change the bytes
    IniFile ini(path);
    // The key matches regardless of case and the value is the same, so nothing is marked changed
    // and updateFile succeeds without rewriting. This is why the CRLF bytes stay as they were.
    ini.writeString("a", "K", "v");  // same value: nothing changed
    EXPECT_FALSE(ini.isModified());
    EXPECT_TRUE(ini.updateFile());
    EXPECT_EQ(fileBytes(path), QByteArray("[A]\r\nk=v\r\n"));

    // "plain" is a regular file, so a path beneath it cannot be created. The failed update leaves
    // the change pending.
    writeBytes(dir.filePath("plain"), "x");
    IniFile unwritable(dir.filePath("plain") + "/kv.cfg");
    unwritable.writeString("A", "k", "v");
    EXPECT_FALSE(unwritable.updateFile());
    EXPECT_TRUE(unwritable.isModified());
}

TEST(IniFile, FullDiskFailsTheUpdateAndKeepsTheOldSettings) {
    for (const int valueLength : {2000, 100000}) {  // inside the write buffer and beyond it
        QTemporaryDir dir;
        const QString path = dir.filePath("kv.cfg");
        writeBytes(path, "[Design]\nMenu=Slate.style\n");
        IniFile ini(path);
        ini.writeString("Design", "Menu", QString(valueLength, u'x'));
        {
            // The limit lasts only for this scope, and 1024 bytes is smaller than either value.
            testing_files::FileSizeLimit fullDisk(1024);
            EXPECT_FALSE(ini.updateFile()) << valueLength;
        }
        EXPECT_EQ(fileBytes(path), QByteArray("[Design]\nMenu=Slate.style\n")) << valueLength;
        EXPECT_TRUE(ini.isModified());
    }
}

}  // namespace
