#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "store/data.h"
#include "tests/support/scripted_interaction.h"

using namespace store;

namespace {

const QString saveFailed = "Die Buchungsdatei konnte nicht gespeichert werden.";

class DataSave : public ::testing::Test {
protected:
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
    EXPECT_FALSE(SaveData(tmp.path() + "/fehlt/Kolvarent.kvd"));
    EXPECT_EQ(scripted->messageTexts(), QStringList{saveFailed});
}
