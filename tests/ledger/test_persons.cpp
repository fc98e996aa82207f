/*
 * Checks the text helpers for person names and the rename of a person across stored bookings.
 * Names become settings text with T after each one and are read back from it, and a typed name has
 * separator characters swapped for spaces. A rename rewrites field 10 and the person of each split
 * part in field 11, and returns how many bookings it changed.
 */
#include <gtest/gtest.h>

#include "ledger/persons.h"
#include "ledger_rows.h"
#include "store/qk_csv.h"

namespace {

using testing_ledger::standardLedger;
using testing_ledger::storedRow;

const QChar F(0x0001);
const QChar V(0x0008);
const QChar E(0x0005);
const QChar S(0x0006);
const QChar T(0x0003);  // after every person's name

// One split part as stored in field 11: person, text, category and amount, each closed by E; parts
// are joined with S.
QString part(const QString& person, const QString& amount) {
    return person + E + "Text" + E + "Essen:" + E + amount + E;
}

TEST(Persons, TextHasATerminatorAfterEveryName) {
    // An empty name still gets its own T, so {"Anna", "", "Ben"} gives Anna T T Ben T.
    EXPECT_EQ(ledger::personsTextFromNames({"Anna", "", "Ben"}), QString("Anna") + T + T + "Ben" + T);
    EXPECT_EQ(ledger::personNamesFromText(QString("Anna") + T + T + "Ben" + T), (QStringList{"Anna", "", "Ben"}));
    EXPECT_EQ(ledger::personsTextFromNames({}), "");
    EXPECT_TRUE(ledger::personNamesFromText("").isEmpty());
}

TEST(Persons, TypedNameLosesEverySeparator) {
    // Each of T, E, S, F and V becomes one space, the CR LF pair a single space, and outer spaces
    // are kept: "An"+T+"na" gives "An na".
    EXPECT_EQ(ledger::cleanPersonName(QString("An") + T + "na\r\nB" + E + S + F + V), "An na B    ");
    EXPECT_EQ(ledger::cleanPersonName("  Anna "), "  Anna ");
}

TEST(Persons, RenameRewritesExactMatchesInBookingsAndSplitParts) {
    store::TcsvList list = standardLedger();
    list.DataList << storedRow({{1, "1"}, {10, "Anna"}, {7, "5,00"}})
                  << storedRow({{1, "2"}, {10, "anna"}, {7, "6,00"}})
                  << storedRow({{1, "3"}, {10, "Splitt"}, {4, "Splittbuchung"},
                                {11, part("Anna", "1") + S + part("Ben", "2") + S + part("Anna", "3")}, {9, "8"}})
                  << storedRow({{1, "4"}, {10, "Splitt"}, {4, "Splittbuchung"}, {11, part("Ben", "4")}});
    const QStringList untouched = {list.DataList.at(1), list.DataList.at(3)};

    // Two bookings change, rows 0 and 2, though "Anna" occurs three times; "anna" differs in case
    // and stays.
    EXPECT_EQ(ledger::renamePersonInBookings(list, "Anna", "Berta"), 2);

    EXPECT_EQ(list.DataList.at(0), storedRow({{1, "1"}, {10, "Berta"}, {7, "5,00"}}));
    EXPECT_EQ(list.DataList.at(2),
              storedRow({{1, "3"}, {10, "Splitt"}, {4, "Splittbuchung"},
                         {11, part("Berta", "1") + S + part("Ben", "2") + S + part("Berta", "3")}, {9, "8"}}));
    EXPECT_EQ(QStringList({list.DataList.at(1), list.DataList.at(3)}), untouched);
}

TEST(Persons, RenamingAPersonCalledSplittLeavesSplitBookingsSplit) {
    store::TcsvList list = standardLedger();
    list.DataList << storedRow({{10, "Splitt"}, {4, "Splittbuchung"}, {11, part("Splitt", "1")}});
    // Only the split part's person changes; field 10 of the split booking keeps "Splitt".
    ledger::renamePersonInBookings(list, "Splitt", "Sam");
    EXPECT_EQ(list.DataList.at(0), storedRow({{10, "Splitt"}, {4, "Splittbuchung"}, {11, part("Sam", "1")}}));
}

}  // namespace
