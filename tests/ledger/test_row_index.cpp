/*
 * Checks the sort keys of ledger records and the row indexes built on them. An index lists rows in
 * the order platform::compareText gives their keys, with equal keys in descending row order. The
 * ways of keeping an index current (adding a row, dropping one, reordering by date) must match a
 * rebuild. The date order comes from dateOrder and dateOrderOfSortedRows, both tested against the
 * "Datum" index.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ledger/row_index_build.h"
#include "ledger/sort_keys.h"
#include "ledger_rows.h"
#include "platform/collation.h"

namespace {

using namespace testing_ledger;

// One expected key: the field asked for, the one record in the ledger and the key it must give.
struct KeyCase {
    const char* field;
    std::initializer_list<Field> record;
    const char* key;
};

TEST(SortKeys, KeyOfEachKindOfField)
{
    // A date key is the date as yyyymmdd followed by the receipt zero-padded to eight characters,
    // so 05.03.2021 and 17 give 20210305 then 00000017. Amounts pad to twelve characters, and the
    // negative -3,10 keys as a minus, then 99999999,99 minus 3,10, which is 99999996,89. Receipts
    // longer than eight characters stay whole.
    const KeyCase cases[] = {
        {"Datum", {{"Datum", "05.03.2021"}, {"Beleg", "17"}}, "2021030500000017"},
        {"Datum", {{"Beleg", "4"}}, "00000004"},  // undated
        {"Aus", {{"Aus", "12,50"}}, "000000012,50"},
        {"Bestand", {{"Bestand", "-3,10"}}, "-99999996,89"},
        {"Ein", {}, "000000000000"},
        {"Beleg", {{"Beleg", "A7"}}, "000000A7"},
        {"Beleg", {{"Beleg", "1234567890"}}, "1234567890"},
        {"Kategorie", {{"Kategorie", "Wohnen:Miete"}}, "Wohnen:Miete"},
    };
    for (const KeyCase& c : cases) {
        auto list = emptyLedger();
        addRecord(*list, c.record);
        EXPECT_EQ(ledger::recordSortKey(*list, c.field, 0), QString(c.key)) << c.field << " " << c.key;
    }
}

TEST(SortKeys, DateSortKeyTakesWhatShortTextsHold)
{
    // Short dates give what they hold, their parts reversed: "31.12." gives 1231.
    EXPECT_EQ(ledger::dateSortKey("31.12.1999"), "19991231");
    EXPECT_EQ(ledger::dateSortKey("31.12."), "1231");
    EXPECT_EQ(ledger::dateSortKey("3"), "3");
    EXPECT_EQ(ledger::dateSortKey(""), "");
}

// The rows in index order, the form every comparison below uses.
QList<qint64> rowsOf(const store::TRowIndex& index)
{
    QList<qint64> rows;
    for (const store::RowIndexEntry& entry : index.entries)
        rows.append(entry.row);
    return rows;
}

TEST(RowIndex, EqualKeysStandInReverseOrderOfInsertion)
{
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "5"}, {"Kategorie", "miete"}});   // 0
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "5"}, {"Kategorie", "Auto"}});    // 1
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "5"}, {"Kategorie", "Miete"}});   // 2
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "5"}, {"Kategorie", "Zins"}});    // 3

    store::TRowIndex byDate;
    ledger::buildRowIndex(byDate, *list, "Datum");
    // Row 1 holds the earliest date; rows 0, 2 and 3 share one key and stand 3, 2, 0.
    EXPECT_EQ(rowsOf(byDate), (QList<qint64>{1, 3, 2, 0}));

    store::TRowIndex byCategory;
    ledger::buildRowIndex(byCategory, *list, "Kategorie");
    EXPECT_EQ(rowsOf(byCategory), (QList<qint64>{1, 2, 0, 3}));  // miete and Miete are equal

    // One more equal key goes before all of them, as a rebuild would put it.
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "5"}, {"Kategorie", "MIETE"}});
    // Row 4 goes before rows 2 and 0, the older rows with its key, matching where a rebuild puts
    // it.
    ledger::addToRowIndex(byCategory, *list, "Kategorie", 4);
    EXPECT_EQ(rowsOf(byCategory), (QList<qint64>{1, 4, 2, 0, 3}));
    store::TRowIndex rebuilt;
    ledger::buildRowIndex(rebuilt, *list, "Kategorie");
    EXPECT_EQ(rowsOf(rebuilt), rowsOf(byCategory));
}

// Whatever way the index is sorted, its order is the collation's, ties in reverse.
TEST(RowIndex, OrderAgreesWithTheCollationForEveryKindOfKey)
{
    const struct {
        const char* field;
        QStringList values;
    } cases[] = {
        {"Beleg", {"12345678", "123456789", "9", "", "0", "1234567890", "9"}},
        {"Beleg", {"12345678", "123456789", "9", "A7", "a7", "", "0", "1234567890", "9"}},
        {"Bestand", {"-3,10", "12,50", "-0,50", ",5", "-,5", "1", "12,50"}},
        {"Buchungstext", {"Zins", "Äpfel", "apfel", "Apfel", "", "-x", "10", "9", "Zins"}},
    };
    for (const auto& c : cases) {
        auto list = emptyLedger();
        for (const QString& value : c.values)
            addRecord(*list, {{c.field, value}});
        store::TRowIndex index;
        ledger::buildRowIndex(index, *list, c.field);
        // Every record appears once in the index.
        ASSERT_EQ(index.count(), c.values.size());
        // The key of the row at a given index position.
        const auto keyAt = [&](qint64 position) { return ledger::recordSortKey(*list, c.field, index.rowAt(position)); };
        for (qint64 i = 1; i < index.count(); ++i) {
            // Neighbouring keys must never fall out of order, and for equal keys the earlier
            // position holds the higher row.
            const int order = platform::compareText(keyAt(i - 1), keyAt(i));
            EXPECT_LE(order, 0) << c.field << " " << keyAt(i - 1).toStdString() << " / " << keyAt(i).toStdString();
            if (order == 0)
                EXPECT_GT(index.rowAt(i - 1), index.rowAt(i)) << c.field;
        }
    }

    // Dates with receipt numbers longer than the packed part of a key.
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "123456789"}});
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "12345678"}});
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "123456789"}});
    store::TRowIndex index;
    ledger::buildRowIndex(index, *list, "Datum");
    // The key with receipt 12345678 is a prefix of the one with 123456789, so row 1 comes first;
    // the equal rows 0 and 2 stand reversed.
    EXPECT_EQ(rowsOf(index), (QList<qint64>{1, 2, 0}));
}

TEST(RowIndex, UndatedBookingComesFirstByDate)
{
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "01.01.2000"}, {"Beleg", "1"}});
    addRecord(*list, {{"Beleg", "4"}});
    store::TRowIndex index;
    ledger::buildRowIndex(index, *list, "Datum");
    // The undated booking's key is just its padded receipt, 00000004, which sorts before
    // 2000010100000001.
    EXPECT_EQ(rowsOf(index), (QList<qint64>{1, 0}));
    EXPECT_EQ(ledger::recordSortKey(*list, "Datum", index.rowAt(0)), "00000004");
}

TEST(RowIndex, DateOrderSwapsEqualRecordsOnEveryRun)
{
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "3"}, {"Buchungstext", "A"}});
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "3"}, {"Buchungstext", "B"}});
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "9"}, {"Buchungstext", "C"}});

    const auto texts = [&] {
        QStringList result;
        for (qint64 row = 0; row < list->DataList.size(); ++row)
            result.append(list->gfc("Buchungstext", row));
        return result;
    };
    // Reordering puts C, with the earlier date, first; A and B share a key, so the reversed tie
    // order swaps them on each run.
    list->DataList = ledger::reorderedRows(list->DataList, ledger::dateOrder(*list));
    EXPECT_EQ(texts(), (QStringList{"C", "B", "A"}));
    list->DataList = ledger::reorderedRows(list->DataList, ledger::dateOrder(*list));
    EXPECT_EQ(texts(), (QStringList{"C", "A", "B"}));
}

// The date order is read without key texts when it can be; either way it is the
// order of the "Datum" index.
TEST(RowIndex, DateOrderIsTheOrderOfTheDateIndex)
{
    const std::vector<std::vector<std::pair<QString, QString>>> ledgers = {
        {{"02.01.2024", "5"}, {"01.01.2024", "5"}, {"02.01.2024", "5"}, {"", "4"}, {"02.01.2024", "12345678"}},
        {{"02.01.2024", "5"}, {"01.01.2024", "123456789"}, {"02.01.2024", "5"}, {"01.01.2024", "9"}},
        {{"02.01.2024", "A"}, {"01.01.2024", "5"}, {"02.01.2024", "a"}, {"1.1.24", "5"}},
    };
    // The ledgers include an undated record, receipts longer than eight characters, receipts
    // differing only in case and a short date.
    for (const auto& records : ledgers) {
        auto list = emptyLedger();
        for (const auto& [date, receipt] : records)
            addRecord(*list, {{"Datum", date}, {"Beleg", receipt}});
        store::TRowIndex index;
        ledger::buildRowIndex(index, *list, "Datum");
        const std::vector<qint64> order = ledger::dateOrder(*list);
        EXPECT_EQ(QList<qint64>(order.cbegin(), order.cend()), rowsOf(index));
    }
}

// Rows put into date order hold equal keys in runs; the order found without sorting
// must be the sort's own, tie order included. Rows not in date order get the sort.
TEST(RowIndex, DateOrderOfSortedRowsIsTheSortsOrderAndVisitsEachRecordOnce)
{
    // The fourth ledger holds receipts with leading zeros, an empty and a negative receipt, and
    // the date 31.02.2024; the last ledger is empty.
    const std::vector<std::vector<std::pair<QString, QString>>> ledgers = {
        {{"02.01.2024", "5"}, {"01.01.2024", "5"}, {"02.01.2024", "5"}, {"", "4"}, {"02.01.2024", "5"},
         {"", "4"}, {"01.01.2024", "7"}},
        {{"02.01.2024", "5"}, {"01.01.2024", "123456789"}, {"02.01.2024", "5"}, {"01.01.2024", "123456789"}},
        {{"02.01.2024", "A"}, {"01.01.2024", "5"}, {"02.01.2024", "a"}, {"1.1.24", "5"}, {"02.01.2024", "A"}},
        {{"02.01.2024", "007"}, {"02.01.2024", "7"}, {"02.01.2024", ""}, {"02.01.2024", "00000000"},
         {"01.01.2024", "99999999"}, {"02.01.2024", "-1"}, {"31.02.2024", "1"}},
        {},
    };
    for (const auto& records : ledgers) {
        auto list = emptyLedger();
        for (const auto& [date, receipt] : records)
            addRecord(*list, {{"Datum", date}, {"Beleg", receipt}});
        // Each ledger is tried first in its own row order, then after being put into date order.
        for (const bool sorted : {false, true}) {
            if (sorted)
                list->DataList = ledger::reorderedRows(list->DataList, ledger::dateOrder(*list));
            // Counts the callback's calls per row; every row must be visited exactly once.
            std::vector<int> visits(size_t(list->DataList.size()), 0);
            const std::vector<qint64> order =
                ledger::dateOrderOfSortedRows(*list, [&](qint64 row) { ++visits[size_t(row)]; });
            EXPECT_EQ(order, ledger::dateOrder(*list)) << records.size() << (sorted ? " sorted" : " unsorted");
            EXPECT_TRUE(std::all_of(visits.cbegin(), visits.cend(), [](int count) { return count == 1; }));
        }
    }
}

TEST(RowIndex, GridRowMapsToIndexPositionByDirection)
{
    // Ascending, a grid row is its own index position; descending, it is count minus 1 minus row,
    // so row 0 of 10 maps to 9.
    EXPECT_EQ(store::indexPosition(0, 10, true), 0);
    EXPECT_EQ(store::indexPosition(0, 10, false), 9);
    EXPECT_EQ(store::indexPosition(9, 10, false), 0);
    EXPECT_EQ(store::indexPosition(3, 10, true), 3);
}

}  // namespace

namespace {

// The index kept in step with a deletion, or with the records put into date order, is
// the index a rebuild gives, for every field and every deleted record; equal keys included.
TEST(RowIndex, IndexKeptInStepIsTheRebuiltOne)
{
    // Rows 0 and 2 share date, receipt and amount, rows 1 and 3 share a category and lack an
    // amount, and row 3 is undated, so every field checked has ties.
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "5"}, {"Kategorie", "miete"}, {"Aus", "3,00"}});
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "2"}, {"Kategorie", "Auto"}, {"Ein", "9,00"}});
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "5"}, {"Kategorie", "Miete"}, {"Aus", "3,00"}});
    addRecord(*list, {{"Beleg", "4"}, {"Kategorie", "Auto"}});
    addRecord(*list, {{"Datum", "31.12.2023"}, {"Beleg", "1"}, {"Kategorie", "Essen"}, {"Aus", "1,00"}});
    for (const char* field : {"Datum", "Kategorie", "Aus", "Beleg"}) {
        SCOPED_TRACE(field);
        store::TRowIndex index;
        ledger::buildRowIndex(index, *list, field);
        for (qint64 row = 0; row < list->DataList.size(); ++row) {
            SCOPED_TRACE(row);
            // The rebuilt index numbers rows in the shortened list, so indexWithoutRecord must
            // drop the row and move each later row down by one.
            store::TcsvList without = testing_ledger::standardLedger();
            QStringList rows = list->DataList;
            rows.removeAt(row);
            without.DataList = rows;
            store::TRowIndex rebuilt;
            ledger::buildRowIndex(rebuilt, without, field);
            EXPECT_EQ(rowsOf(ledger::indexWithoutRecord(index, row)), rowsOf(rebuilt));
        }
    }
    // Put into date order, the date index follows its records: it now reads 0, 1, 2, ...
    store::TRowIndex byDate;
    ledger::buildRowIndex(byDate, *list, "Datum");
    const std::vector<qint64> order = ledger::dateOrder(*list);
    // The order given is the index's own, so moving each entry to its row's new place leaves every
    // position equal to its row.
    const store::TRowIndex moved = ledger::reorderedIndex(byDate, order);
    ASSERT_EQ(moved.count(), list->DataList.size());
    for (qint64 position = 0; position < moved.count(); ++position)
        EXPECT_EQ(moved.rowAt(position), position);
}

}  // namespace
