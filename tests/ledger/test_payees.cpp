/*
 * Checks how ledger::loadPayees and ledger::savePayees move store::PayeeList to and from the payee
 * file under store::DataDir, using a temporary data folder and a separate working folder. A
 * missing file makes loading fail with an empty list until a copy sits in the working folder,
 * which is then copied byte for byte. Saving writes a UTF-8 byte order mark and one line per
 * payee; a failed save reports an error and leaves the list as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ledger/payees.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/scripted_interaction.h"
#include "tests/support/test_files.h"

namespace {

using testing_files::fileBytes;
using testing_files::writeBytes;

class PayeeFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("data");
        QDir(dir.path()).mkpath("cwd");
        store::DataDir = dir.filePath("data");
        store::PayeeList.clear();
        oldCurrent = QDir::currentPath();
        QDir::setCurrent(dir.filePath("cwd"));
    }
    // The working folder is process-wide, so each test puts the old one back.
    void TearDown() override { QDir::setCurrent(oldCurrent); }

    QTemporaryDir dir;
    QString oldCurrent;
};

TEST_F(PayeeFile, LoadKeepsFileOrderAndCopiesFromCurrentFolderWhenMissing) {
    EXPECT_FALSE(ledger::loadPayees());
    EXPECT_TRUE(store::PayeeList.isEmpty());

    // The leading byte order mark is dropped, the empty line is kept as "" and the final newline
    // adds no entry.
    writeBytes(dir.filePath("cwd/Empfaenger.dat"), "\xEF\xBB\xBFZahnarzt\nBäckerei\n\nAmt\n");
    ASSERT_TRUE(ledger::loadPayees());
    EXPECT_EQ(store::PayeeList, (QStringList{"Zahnarzt", QString::fromUtf8("Bäckerei"), "", "Amt"}));
    EXPECT_EQ(fileBytes(ledger::payeeFilePath()), fileBytes(dir.filePath("cwd/Empfaenger.dat")));
}

TEST_F(PayeeFile, SaveWritesOneCleanLineEachAndReportsFailure) {
    // CR and LF each turn into one space, so "Stadt\r\nwerke" is saved as "Stadt  werke".
    store::PayeeList = {"Zahnarzt", "Stadt\r\nwerke", QString::fromUtf8("Bäckerei")};
    ASSERT_TRUE(ledger::savePayees());
    EXPECT_EQ(fileBytes(ledger::payeeFilePath()),
              QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Zahnarzt\nStadt  werke\nBäckerei\n").toUtf8());

    store::DataDir = ledger::payeeFilePath();  // a file where the folder should be
    ScriptedInteractionScope scripted;
    scripted->expectMessage(platform::MessageKind::Error, "konnte nicht gespeichert werden");
    EXPECT_FALSE(ledger::savePayees());
    EXPECT_EQ(store::PayeeList.size(), 3);
}

}  // namespace
