/*
 * Checks the helpers that prepare a ledger file: the text of the opening-balance booking, the
 * highest ID found among the records, and how a field definition is added. Each test builds its
 * list in memory and compares the result with literal expectations.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ledger/booking_record.h"
#include "ledger/ledger_file_setup.h"
#include "ledger_rows.h"

namespace {

using namespace testing_ledger;

TEST(LedgerFileSetup, OpeningBookingRecordBytes)
{
    auto list = emptyLedger();
    // The argument 2 becomes the value of field 9, and the date is written as dd.MM.yyyy. In the
    // expected text each field is its number, U+0008 and its value, and fields are joined by
    // U+0001.
    const QString line = ledger::openingBookingLine(*list, 2, QDate(2024, 6, 15));
    const QString expected = QStringLiteral(
        "9\u00082" "\u00012\u000815.06.2024" "\u00018\u00080" "\u00015\u0008Selbst" "\u00011\u00081"
        "\u00013\u0008Dies Bearbeiten, um den Anfangsbestand festzulegen. Rechnen Sie Ihr Bargeld und ggfls. "
        "den Bestand Ihres Girokontos zusammen. Ist der Bestand negativ, wählen Sie \"Ausgabe\" als Buchungstyp."
        "\u00014\u0008Anfangsbestand" "\u00016\u00080");
    EXPECT_EQ(line, expected);
}

// One rule for the start-up scan and the booking dialog: a larger ID than any held
// raises MaxID, anything that is no integer or would overflow is skipped.
TEST(LedgerFileSetup, HighestIdNeverLowersAndSkipsWhatIsNoInteger)
{
    struct Case {
        std::initializer_list<const char*> ids;
        qint64 before;
        qint64 after;
    };
    // The second case shows the value is never lowered. The third shows that an empty ID, letters
    // and a comma are skipped. 2147483648 counts although it is past 32 bits, while the 20-digit
    // number is skipped, and even the largest qint64 is expected to be skipped.
    const Case cases[] = {
        {{"3", "10", "7"}, 1, 10},
        {{"3", "10"}, 50, 50},
        {{"", "abc", "4,5", "12"}, 1, 12},
        {{"2147483647"}, 1, 2147483647},
        {{"2147483648", "99999999999999999999", "5"}, 1, 2147483648},
        {{"9223372036854775807", "5"}, 1, 5},
    };
    for (const Case& c : cases) {
        auto list = emptyLedger();
        for (const char* id : c.ids)
            addRecord(*list, {{"ID", id}, {"Beleg", "1"}});
        EXPECT_EQ(ledger::highestId(*list, c.before), c.after) << c.after;
    }
}

TEST(LedgerFileSetup, MissingFieldIsDefinedInMemoryAndInTheHeader)
{
    store::TcsvList list;
    list.NewcsvList(QStringList{"Beleg", "Datum"}.join(store::FieldSeparator));
    list.OrgList.append("@csv-Section:Extra");
    list.OrgList.append("a=b");

    // A name that differs from Datum only in case counts as present, and an empty name is refused;
    // both return false.
    EXPECT_FALSE(ledger::addFieldDefinition(list, "datum"));
    EXPECT_FALSE(ledger::addFieldDefinition(list, ""));
    ASSERT_TRUE(ledger::addFieldDefinition(list, "Bildliste"));

    // The new field takes the next number, 3, and its line goes after the existing definitions but
    // before the Extra section.
    EXPECT_EQ(list.GetNrStr("Bildliste"), "3");
    EXPECT_EQ(list.OrgList, (QStringList{"@csv-trevanik-file", "@csv-fielddef",
                                         "Feldname\u0008Beleg\u0001Nr\u00081", "Feldname\u0008Datum\u0001Nr\u00082",
                                         "Feldname\u0008Bildliste\u0001Nr\u00083", "@csv-Section:Extra", "a=b"}));
}

TEST(LedgerFileSetup, NextFieldNumberSkipsNumbersThatAreNoIntegers)
{
    store::TcsvList list;
    list.AddFieldDef("Feldname\u0008A\u0001Nr\u00084");
    list.AddFieldDef("Feldname\u0008B\u0001Nr\u0008x9");
    // The number x9 is ignored, so the result is 4 + 1.
    EXPECT_EQ(ledger::nextFieldNumber(list), "5");
}

}  // namespace
