// Noticing that another program changed a file since this one read or wrote it.

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "platform/file_stamp.h"
#include "platform/text_file.h"
#include "tests/support/test_files.h"

using namespace platform;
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

TEST(FileStamp, AFileNeverReadOrWrittenOrForgottenCountsAsUnchanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("fremd.kvd");
    writeBytes(path, "fremd\n");
    EXPECT_FALSE(changedOnDisk(path));

    ASSERT_TRUE(readTextLines(path));
    writeBytes(path, "ganz anders\n");
    EXPECT_TRUE(changedOnDisk(path));
    forgetFileStamp(path);
    EXPECT_FALSE(changedOnDisk(path));
}

}  // namespace
