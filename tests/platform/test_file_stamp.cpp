// Noticing that another program changed a file since this one read or wrote it.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/file_stamp.h"
#include "platform/text_file.h"
#include "tests/support/test_files.h"

using namespace platform;
using testing_files::fileBytes;
using testing_files::writeBytes;

namespace {

// Moves the file's modification time, so size and time alone cannot decide.
void shiftModificationTime(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime time = file.fileTime(QFileDevice::FileModificationTime);
    ASSERT_TRUE(file.setFileTime(time.addSecs(5), QFileDevice::FileModificationTime));
}

struct ForeignAction {
    const char* name;
    std::function<void(const QString& path)> act;
    bool changed;
};

TEST(FileStamp, TellsAForeignChangeFromAMereTouch) {
    const ForeignAction actions[] = {
        {"nothing", [](const QString&) {}, false},
        {"longer", [](const QString& p) { writeBytes(p, "Zeile 1\nZeile 2\nZeile 3\n"); }, true},
        {"same length, other bytes",
         [](const QString& p) {
             writeBytes(p, "Zeile 1\nZeile X\n");
             shiftModificationTime(p);
         },
         true},
        {"touched", [](const QString& p) { shiftModificationTime(p); }, false},
        {"deleted", [](const QString& p) { QFile::remove(p); }, false},
    };
    for (const auto& [name, act, changed] : actions) {
        for (const bool byWrite : {false, true}) {
            QTemporaryDir dir;
            const QString path = dir.filePath("k.kvd");
            if (byWrite) {
                ASSERT_TRUE(writeTextLines(path, {"Zeile 1", "Zeile 2"}));
            } else {
                writeBytes(path, "Zeile 1\nZeile 2\n");
                ASSERT_TRUE(readTextLines(path));
            }
            act(path);
            EXPECT_EQ(changedOnDisk(path), changed) << name << (byWrite ? " after a write" : " after a read");
            EXPECT_EQ(changedOnDisk(path), changed) << name << " asked again";
        }
    }
}

// A file this program never read or wrote holds what another program put there, until
// the user agrees to replace it as it stands.
TEST(FileStamp, AFileNeverReadOrWrittenCountsAsChangedUntilAgreedTo) {
    QTemporaryDir dir;
    const QString path = dir.filePath("fremd.kvd");
    writeBytes(path, "fremd\n");
    EXPECT_TRUE(changedOnDisk(path));
    agreeToReplace(path);
    EXPECT_FALSE(changedOnDisk(path));
    writeBytes(path, "ganz anders\n");
    EXPECT_TRUE(changedOnDisk(path));
    EXPECT_FALSE(changedOnDisk(dir.filePath("neu.kvd"))) << "no file there: nothing to lose";
}

// The record belongs to the file, whatever name leads to it: a name that now leads to
// another file finds no record of its own there.
TEST(FileStamp, ANameLeadingToAnotherFileCountsAsChanged) {
    const struct {
        const char* name;
        std::function<void(const QDir& dir)> act;
        const char* asked;  // the name a save would write to
        bool changed;
    } cases[] = {
        {"the link pointed at another ledger",
         [](const QDir& d) {
             QFile::remove(d.filePath("aktuell.kvd"));
             ASSERT_TRUE(QFile::link("2027.kvd", d.filePath("aktuell.kvd")));
         },
         "aktuell.kvd", true},
        {"the link replaced by a regular file",
         [](const QDir& d) {
             QFile::remove(d.filePath("aktuell.kvd"));
             writeBytes(d.filePath("aktuell.kvd"), "Zeile 2027\n");
         },
         "aktuell.kvd", true},
        {"the ledger replaced by a copy of its bytes",
         [](const QDir& d) {
             writeBytes(d.filePath("kopie"), fileBytes(d.filePath("2026.kvd")));
             ASSERT_TRUE(QFile::remove(d.filePath("2026.kvd")));
             ASSERT_TRUE(QFile::rename(d.filePath("kopie"), d.filePath("2026.kvd")));
         },
         "aktuell.kvd", false},
        {"the link pointed at another ledger this program read before",
         [](const QDir& d) {
             ASSERT_TRUE(readTextLines(d.filePath("2027.kvd")));
             QFile::remove(d.filePath("aktuell.kvd"));
             ASSERT_TRUE(QFile::link("2027.kvd", d.filePath("aktuell.kvd")));
         },
         "aktuell.kvd", true},
        {"a ledger this program read before moved onto the name",
         [](const QDir& d) {
             ASSERT_TRUE(readTextLines(d.filePath("2027.kvd")));
             ASSERT_TRUE(QFile::remove(d.filePath("2026.kvd")));
             ASSERT_TRUE(QFile::rename(d.filePath("2027.kvd"), d.filePath("2026.kvd")));
         },
         "aktuell.kvd", true},
        {"the ledger changed in place, seen through a hard link",
         [](const QDir& d) { writeBytes(d.filePath("2026.kvd"), "Zeile 2026 geändert\n"); },
         "zweitname.kvd", true},
    };
    for (const auto& c : cases) {
        QTemporaryDir temporary;
        const QDir dir(temporary.path());
        writeBytes(dir.filePath("2027.kvd"), "Zeile 2027\n");
        writeBytes(dir.filePath("2026.kvd"), "Zeile 2026\n");
        ASSERT_TRUE(QFile::link("2026.kvd", dir.filePath("aktuell.kvd")));
        ASSERT_TRUE(readTextLines(dir.filePath("aktuell.kvd")));  // the ledger opened by its link
        ASSERT_EQ(::link(QFile::encodeName(dir.filePath("2026.kvd")).constData(),
                         QFile::encodeName(dir.filePath("zweitname.kvd")).constData()),
                  0);
        EXPECT_FALSE(changedOnDisk(dir.filePath("aktuell.kvd"))) << c.name << " before";
        EXPECT_FALSE(changedOnDisk(dir.filePath("zweitname.kvd"))) << c.name << " before";

        c.act(dir);
        EXPECT_EQ(changedOnDisk(dir.filePath(c.asked)), c.changed) << c.name;
    }
}

// Leaving a ledger asks only when what was written is gone: a link pointed elsewhere
// leaves the bookings in the file they were written to.
TEST(FileStamp, WhatWasWrittenThroughALinkIsLookedForWhereItWasWritten) {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    writeBytes(dir.filePath("2027.kvd"), "Zeile 2027\n");
    ASSERT_TRUE(writeTextLines(dir.filePath("2026.kvd"), {"Zeile 2026"}));
    ASSERT_TRUE(QFile::link("2026.kvd", dir.filePath("aktuell.kvd")));
    ASSERT_TRUE(writeTextLines(dir.filePath("aktuell.kvd"), {"Zeile 2026", "Strom"}));
    EXPECT_FALSE(changedSinceWritten(dir.filePath("aktuell.kvd")));

    ASSERT_TRUE(QFile::remove(dir.filePath("aktuell.kvd")));
    ASSERT_TRUE(QFile::link("2027.kvd", dir.filePath("aktuell.kvd")));
    EXPECT_FALSE(changedSinceWritten(dir.filePath("aktuell.kvd"))) << "2026.kvd still holds it";
    EXPECT_TRUE(changedOnDisk(dir.filePath("aktuell.kvd"))) << "but a save there would lose 2027";

    writeBytes(dir.filePath("2026.kvd"), "überschrieben\n");
    EXPECT_TRUE(changedSinceWritten(dir.filePath("aktuell.kvd")));
}

// A name is kept as it was given, its folders unresolved: when another program points a
// folder link at another ledger's folder, the name leads to another file, even one this
// program read under its own name.
TEST(FileStamp, AFolderLinkPointedAtAnotherLedgersFolderCountsAsChanged) {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    ASSERT_TRUE(dir.mkdir("2026") && dir.mkdir("2027"));
    writeBytes(dir.filePath("2026/Kolvarent.kvd"), "Zeile 2026\n");
    writeBytes(dir.filePath("2027/Kolvarent.kvd"), "Zeile 2027\n");
    ASSERT_TRUE(QFile::link(dir.filePath("2026"), dir.filePath("aktuell")));
    ASSERT_TRUE(readTextLines(dir.filePath("2027/Kolvarent.kvd")));
    ASSERT_TRUE(writeTextLines(dir.filePath("aktuell/Kolvarent.kvd"), {"Zeile 2026", "Strom"}));
    EXPECT_FALSE(changedOnDisk(dir.filePath("aktuell/Kolvarent.kvd")));

    ASSERT_TRUE(QFile::remove(dir.filePath("aktuell")));
    ASSERT_TRUE(QFile::link(dir.filePath("2027"), dir.filePath("aktuell")));
    EXPECT_TRUE(changedOnDisk(dir.filePath("aktuell/Kolvarent.kvd"))) << "a save there would lose 2027";
    EXPECT_TRUE(changedOnDisk(dir.filePath("./aktuell/../aktuell/Kolvarent.kvd"))) << "another spelling of the name";
    EXPECT_FALSE(changedOnDisk(dir.filePath("2027/Kolvarent.kvd")));
    EXPECT_FALSE(changedSinceWritten(dir.filePath("aktuell/Kolvarent.kvd"))) << "2026 still holds it";
}

}  // namespace
