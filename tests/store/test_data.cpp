/*
 * Checks that SaveData and TcsvList's own read and save keep the ledger on disk and in memory
 * consistent when saving succeeds, fails or meets a file changed by another program. SetUp gives
 * each case a fresh global BookingList with one row. Each case then saves into a temporary folder
 * and compares the bytes on disk and the dialog texts that ScriptedInteractionScope records. Every
 * message or question must be announced with expectMessage or expectQuestion before the call that
 * raises it. A failed or refused save must leave the old bytes on disk and the row in memory.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "store/data.h"
#include "tests/support/file_faults.h"
#include "tests/support/scripted_interaction.h"
#include "tests/support/test_files.h"

using namespace store;

namespace {

// Every save error starts with this sentence, and the reason is appended to it in the same
// message, as FailedWriteIsReportedAndReturnsFalse checks word for word.
const QString saveFailed = "Die Buchungsdatei konnte nicht gespeichert werden.";
const QString foreignChange =
    "Die Datei wurde seit dem Öffnen von einem anderen Programm geändert. Trotzdem überschreiben?";
const QString notSaved = "Die Änderung wurde nicht gespeichert";

using testing_files::fileBytes;
using testing_files::writeBytes;

class DataSave : public ::testing::Test {
protected:
    // Replaces the global BookingList with a list of two fields, Beleg and Datum, joined by
    // FieldSeparator, plus one row built with AddField. Every case therefore starts from exactly
    // one row, which the "stays in memory" checks count.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        BookingList = std::make_unique<TcsvList>();
        BookingList->NewcsvList(QStringList({"Beleg", "Datum"}).join(FieldSeparator));
        QString row;
        AddField(*BookingList, row, "Beleg", "1");
        AddField(*BookingList, row, "Datum", "01.02.2024");
        BookingList->DataList.append(row);
    }
    QTemporaryDir tmp;
};

}  // namespace

TEST_F(DataSave, WritesTheLedger) {
    ScriptedInteractionScope scripted;
    const QString file = tmp.path() + "/Kolvarent.kvd";
    // The file does not exist yet, and no message or question is announced, so the first save of a
    // new ledger is expected to go through without asking.
    EXPECT_TRUE(SaveData(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("01.02.2024"));
}

TEST_F(DataSave, EmptyFileNameFailsWithOneSentence) {
    ScriptedInteractionScope scripted;
    scripted->expectMessage(platform::MessageKind::Error, saveFailed);
    EXPECT_FALSE(SaveData(QString()));
    EXPECT_EQ(BookingList->DataList.size(), 1);  // the change stays in memory
}

TEST_F(DataSave, FailedWriteIsReportedAndReturnsFalse) {
    ScriptedInteractionScope scripted;
    scripted->expectMessage(platform::MessageKind::Error, saveFailed);
    // The folder "fehlt" is never created, so the write cannot even start and the expected text
    // joins saveFailed with the sentence naming that folder.
    EXPECT_FALSE(SaveData(tmp.path() + "/fehlt/Kolvarent.kvd"));
    // The reason follows in the words every failed write uses.
    EXPECT_EQ(scripted->messageTexts(), QStringList{saveFailed + " Den Ordner „" + tmp.path() + "/fehlt“ gibt es nicht."});
}

// The retry after 2 s fails as well: the disk is still full.
TEST_F(DataSave, FullDiskIsReportedAndKeepsTheOldLedger) {
    const QString file = tmp.path() + "/Kolvarent.kvd";
    const QByteArray old = QByteArray("@csv-trevanik-file\n@csv-fielddef\n@csv-datalist\n");
    // 60 rows fit inside the write buffer and 3000 go beyond it, so the full disk is met at the
    // final flush in one pass and during the writing in the other. The second pass starts padding
    // from the 60 rows the first one left.
    for (const int rows : {60, 3000}) {  // inside the write buffer and beyond it
        writeBytes(file, old);
        // Reading the file first makes it the ledger this program opened, so the only thing
        // between the save and the file is the full disk, not a question about a foreign change.
        ASSERT_TRUE(platform::readFileBytes(file));  // the ledger this program opened
        for (int i = BookingList->DataList.size(); i < rows; ++i)
            BookingList->DataList.append(BookingList->DataList.first());
        ScriptedInteractionScope scripted;
        scripted->expectMessage(platform::MessageKind::Error, saveFailed);
        {
            // The 1024-byte limit ends with this block, so fileBytes below reads the file without
            // it.
            testing_files::FileSizeLimit fullDisk(1024);
            EXPECT_FALSE(SaveData(file)) << rows;
        }
        EXPECT_EQ(fileBytes(file), old) << rows;
        EXPECT_EQ(BookingList->DataList.size(), rows);
    }
}

TEST_F(DataSave, LedgerChangedByAnotherProgramIsOverwrittenOnlyAfterYes) {
    const QByteArray foreign = "@csv-trevanik-file\n@csv-fielddef\n@csv-datalist\nvom anderen Rechner\n";
    for (const bool yes : {false, true}) {
        // Each answer gets its own file, so each pass starts from a ledger this program wrote
        // itself.
        const QString file = tmp.path() + (yes ? "/ja.kvd" : "/nein.kvd");
        ScriptedInteractionScope scripted;
        ASSERT_TRUE(SaveData(file));
        writeBytes(file, foreign);
        // On "no" the save also shows notSaved and returns false, and the foreign bytes stay. On
        // "yes" the file is overwritten with the row dated 01.02.2024.
        scripted->expectQuestion(yes, foreignChange, platform::QuestionIcon::Warning);
        if (!yes)
            scripted->expectMessage(platform::MessageKind::Information, notSaved);
        EXPECT_EQ(SaveData(file), yes);
        EXPECT_EQ(fileBytes(file).contains("01.02.2024"), yes);
        EXPECT_EQ(fileBytes(file) == foreign, !yes);
        EXPECT_EQ(BookingList->DataList.size(), 1);  // the change stays in memory
    }
}

TEST_F(DataSave, LedgerThatWasReadIsCheckedToo) {
    const QString file = tmp.path() + "/Kolvarent.kvd";
    ScriptedInteractionScope scripted;
    ASSERT_TRUE(SaveData(file));
    // After a read, a save of the unchanged file must not ask anything, so reading has to record
    // the file's state just as saving does.
    ASSERT_TRUE(BookingList->ReadcsvFile(file, QString()));
    EXPECT_TRUE(SaveData(file));  // unchanged on disk: no question

    // Another program puts a longer ledger in its place.
    writeBytes(file + ".tmp", fileBytes(file) + "1\b2\n");
    // Removing the file and renaming the longer copy into its place puts a different file under
    // the same name.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(file + ".tmp", file));
    scripted->expectQuestion(false, foreignChange, platform::QuestionIcon::Warning);
    scripted->expectMessage(platform::MessageKind::Information, notSaved);
    EXPECT_FALSE(SaveData(file));
}

// One byte that is not UTF-8 costs only its own line; every umlaut elsewhere survives
// a read and a save.
TEST_F(DataSave, BadByteKeepsEveryOtherLineThroughReadAndSave) {
    const QString file = tmp.path() + "/Kolvarent.kvd";
    // The header defines one field, Empfänger, with number 1, so each data line holds a single
    // value under that field.
    const QByteArray header = "\xEF\xBB\xBF@csv-trevanik-file\n@csv-fielddef\n"
                              "Feldname\bEmpf\xC3\xA4nger\x01Nr\b1\n@csv-datalist\n";
    writeBytes(file, header + "1\bM\xC3\xBCller\n1\bK\xE4se\n1\bB\xC3\xA4" "cker \xE2\x82\xAC\n");
    ASSERT_TRUE(BookingList->ReadcsvFile(file, QString()));
    EXPECT_EQ(BookingList->gfc("Empfänger", 0), QStringLiteral("Müller"));
    EXPECT_EQ(BookingList->gfc("Empfänger", 1), QStringLiteral("Käse"));
    EXPECT_EQ(BookingList->gfc("Empfänger", 2), QStringLiteral("Bäcker €"));
    EXPECT_EQ(BookingList->Fieldlist.size(), 1u);

    ScriptedInteractionScope scripted;
    ASSERT_TRUE(BookingList->SavecsvFile(file));
    // The line that held the lone byte comes back as Käse, written in the same encoding as the
    // other lines, while every other byte is identical to what was read.
    EXPECT_EQ(fileBytes(file), header + "1\bM\xC3\xBCller\n1\bK\xC3\xA4se\n1\bB\xC3\xA4" "cker \xE2\x82\xAC\n");
}
