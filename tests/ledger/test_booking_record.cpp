/*
 * Tests how a booking dialog's input becomes one stored ledger line, and how receipt numbers and
 * IDs are counted from the rows already stored. `buildBookingRecord` makes a new line from a
 * `BookingInput`, a balance in cents and an ID. `rebuildBookingRecord` does the same for an edited
 * booking and keeps the old row's fields that the input does not cover. `storedRow` writes the
 * expected line from field numbers and values, using the separators `F` and `V`. Amounts are
 * rounded to cents half to even; text that is no amount throws `platform::ConversionError`.
 */
#include <gtest/gtest.h>

#include "ledger/booking_record.h"
#include "ledger_rows.h"
#include "platform/guard.h"
#include "store/qk_csv.h"

namespace {

using testing_ledger::standardLedger;
using testing_ledger::storedRow;

const QChar F(0x0001);  // between fields
const QChar V(0x0008);  // between number and value

// An income whose text holds both line-break kinds; each break, even "\r\n", becomes one blank in
// the stored text.
ledger::BookingInput income() {
    ledger::BookingInput in;
    in.beleg = "7";
    in.date = QDate(2021, 3, 5);
    in.text = "Miete\nJanuar\r\nRest";
    in.payee = "Vermieter";
    in.person = "Anna";
    in.mainCategory = "Wohnen";
    in.subCategory = "Miete";
    in.amountText = "1234,567";
    in.income = true;
    return in;
}

// The balance passed as 10000 cents is 100,00. Adding the rounded income 1234,57 gives the stored
// 1334,57, and the ID "42" goes to field 9.
TEST(BookingRecord, NewIncomeHasTheFieldsInOrderOnOneLine) {
    const store::TcsvList list = standardLedger();
    EXPECT_EQ(ledger::buildBookingRecord(list, income(), 10000, "42"),
              storedRow({{1, "7"}, {2, "05.03.2021"}, {3, "Miete Januar Rest"}, {5, "Vermieter"}, {10, "Anna"},
                         {4, "Wohnen:Miete"}, {6, "1234,57"}, {8, "1334,57"}, {9, "42"}}));
}

TEST(BookingRecord, NewExpenseLeavesEmptyValuesOut) {
    const store::TcsvList list = standardLedger();
    ledger::BookingInput in;
    in.date = QDate(2021, 12, 31);
    in.text = "Brot";
    in.subCategory = "Bäcker";  // without a main category the ":" stays
    // "3,5" is stored as "3,50". With a balance of 0 the expense leaves "-3,50".
    in.amountText = "3,5";
    EXPECT_EQ(ledger::buildBookingRecord(list, in, 0, ""),
              storedRow({{2, "31.12.2021"}, {3, "Brot"}, {4, ":Bäcker"}, {7, "3,50"}, {8, "-3,50"}}));
}

TEST(BookingRecord, SeparatorsTypedIntoAFieldBecomeBlanks) {
    const store::TcsvList list = standardLedger();
    ledger::BookingInput in = income();
    in.text = QString("a") + F + "b" + V + "c";
    in.payee = QString("x") + F + "y";
    const QString line = ledger::buildBookingRecord(list, in, 0, "1");
    // Nine fields are stored, so 8 field separators and one number separator per field. Any
    // separator left in the typed text would raise these counts.
    EXPECT_EQ(line.count(F), 8);
    EXPECT_EQ(line.count(V), 9);
    EXPECT_EQ(list.GetStr(line, "Buchungstext"), "a b c");
    EXPECT_EQ(list.GetStr(line, "Empfänger"), "x y");
}

// Old fields 12, 13 and 99 are kept after the dialog's own fields. The old 6 ("10,00") and 10
// ("Ben") disappear because the input now gives an expense and no person.
TEST(BookingRecord, EditKeepsTheFieldsTheDialogDoesNotOwn) {
    const store::TcsvList list = standardLedger();
    const QString old = storedRow({{12, "7"}, {1, "3"}, {6, "10,00"}, {13, "a.png"}, {9, "5"}, {10, "Ben"},
                                   {99, "fremd"}});
    ledger::BookingInput in = income();
    in.income = false;  // an income turned into an expense loses its "Ein"
    in.person.clear();
    EXPECT_EQ(ledger::rebuildBookingRecord(list, old, in, 0, "5"),
              storedRow({{1, "7"}, {2, "05.03.2021"}, {3, "Miete Januar Rest"}, {5, "Vermieter"},
                         {4, "Wohnen:Miete"}, {7, "1234,57"}, {8, "-1234,57"}, {9, "5"}, {12, "7"}, {13, "a.png"},
                         {99, "fremd"}}));
}

// One row of the amount table, named for the generated test name.
struct AmountCase {
    const char* name;
    const char* typed;
    const char* stored;  // nullptr: refused
};

class BookingAmount : public testing::TestWithParam<AmountCase> {};

// "1,015" stored as "1,02" shows decimal rounding; the nearest double to 1.015 lies just below it.
TEST_P(BookingAmount, IsRoundedToCentsHalfToEvenOrRefused) {
    const store::TcsvList list = standardLedger();
    ledger::BookingInput in = income();
    in.amountText = GetParam().typed;
    if (!GetParam().stored) {
        EXPECT_THROW(ledger::buildBookingRecord(list, in, 0, "1"), platform::ConversionError);
        return;
    }
    EXPECT_EQ(list.GetStr(ledger::buildBookingRecord(list, in, 0, "1"), "Ein"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Table, BookingAmount,
                         testing::Values(AmountCase{"ThreeDecimals", "1234,567", "1234,57"},
                                         AmountCase{"HalfDownToEven", "0,125", "0,12"},
                                         AmountCase{"HalfUpToEven", "0,375", "0,38"},
                                         AmountCase{"HalfUpNotBinary", "1,015", "1,02"},
                                         AmountCase{"MinusStays", "-5", "-5,00"},
                                         AmountCase{"FullStop", "12.50", nullptr},
                                         AmountCase{"Letters", "abc", nullptr},
                                         AmountCase{"Empty", "", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The error text quotes exactly what was typed.
TEST(BookingRecord, RefusedAmountNamesTheTextInTheMessage) {
    const store::TcsvList list = standardLedger();
    ledger::BookingInput in = income();
    in.amountText = "abc";
    try {
        ledger::buildBookingRecord(list, in, 0, "1");
        FAIL() << "no error";
    } catch (const platform::ConversionError& e) {
        EXPECT_EQ(e.text(), "'abc' ist kein gültiger Gleitkommawert.");
    }
}

// Only "7" counts, so the result is 7 + 1. The letters, the row without field 1, "-20" and the two
// values at or beyond the 64-bit limit do not raise it.
TEST(BookingNumbers, NextBelegNrSkipsWhatIsNoCountableInteger) {
    store::TcsvList list = standardLedger();
    EXPECT_EQ(ledger::NextBelegNr(list), 1);
    list.DataList << storedRow({{1, "A-12"}}) << storedRow({{3, "ohne Beleg"}}) << storedRow({{1, "7"}})
                  << storedRow({{1, "-20"}}) << storedRow({{1, "9223372036854775807"}})
                  << storedRow({{1, "99999999999999999999"}});
    EXPECT_EQ(ledger::NextBelegNr(list), 8);
}

// Only "12" counts among the field-9 values. The second argument acts as a floor, so 50 is
// returned over 12.
TEST(BookingNumbers, HighestIdNeverOverflowsAndNeverShrinks) {
    store::TcsvList list = standardLedger();
    list.DataList << storedRow({{9, "x"}}) << storedRow({{9, "12"}}) << storedRow({{9, "9223372036854775807"}})
                  << storedRow({{9, "99999999999999999999"}}) << storedRow({{1, "1"}});
    EXPECT_EQ(ledger::highestId(list, 1), 12);
    EXPECT_EQ(ledger::highestId(list, 50), 50);
}

}  // namespace
