// The evaluation finds the period's bookings by binary search when the ledger lies in
// date order and by a full scan otherwise, with the same results either way; split
// bookings keep every working-list position; a remembered result never outlives a change.

#include <gtest/gtest.h>

#include "output/evaluation_cache.h"
#include "store/data.h"
#include "tests/ledger/ledger_rows.h"

namespace {

// E closes each field of a split part (person, text, category, amount) and S joins the parts, the
// layout bookSplit writes and the evaluation expands into working rows.
const QChar E(0x0005);
const QChar S(0x0006);
// Fixed reference day for every run: it goes into the query and into the LedgerDateOrder check,
// and a date written without a year, such as "15.6", takes its year, 2024.
const QDate Today(2024, 6, 15);

class EvaluationPeriodRowsTest : public ::testing::Test {
protected:
    // StdFieldNames is global and must be set before the ledger is built. Chosen-categories mode
    // with only "Auto" ticked (see listed) counts categories exactly "Auto", which is what book
    // and bookSplit use by default.
    void SetUp() override {
        store::StdFieldNames = testing_ledger::standardFieldNames();
        ledger = testing_ledger::emptyLedger();
        query.today = Today;
        query.categoryMode = output::ChosenCategoriesMode;
    }

    void book(const QString& beleg, const QString& datum, const QString& aus, const QString& category = "Auto") {
        testing_ledger::addRecord(*ledger, {{"Beleg", beleg}, {"Datum", datum}, {"Kategorie", category},
                                            {"Person", "Anna"}, {"Aus", aus}});
    }

    // The record's own Aus of 999,00 never appears in the results: only the expanded parts count,
    // one row per amount given.
    void bookSplit(const QString& beleg, const QString& datum, const QStringList& amounts) {
        QStringList parts;
        for (const QString& amount : amounts)
            parts << QString("Ben") + E + "Teil" + E + "Auto" + E + amount + E;
        testing_ledger::addRecord(*ledger, {{"Beleg", beleg}, {"Datum", datum}, {"Kategorie", "Splittbuchung"},
                                            {"Person", "Splitt"}, {"Aus", "999,00"}, {"Splittbuchung", parts.join(S)}});
    }

    // Results come back as "Beleg/amount" in the order runEvaluation returns them, so a change in
    // order fails a test as surely as a change in the set of rows.
    QStringList listed(const QDate& first, const QDate& last) {
        query.period = {first, last};
        output::CategoryEntries entries = output::chosenCategoryEntries({"Auto"});
        QStringList result;
        for (const output::ResultRow& row : output::runEvaluation(*ledger, entries, query).lines) {
            const output::ResultLine line = output::resultLine(*ledger, row);
            result << line.beleg + "/" + line.amount;
        }
        return result;
    }

    std::unique_ptr<store::TcsvList> ledger;
    output::EvaluationQuery query;
};

TEST_F(EvaluationPeriodRowsTest, PeriodBoundsGiveTheSameBookingsWhetherTheLedgerIsInDateOrderOrNot) {
    struct Booked {
        QString beleg, datum;
    };
    const std::vector<Booked> byDate = {
        {"A", "31.12.2023"}, {"B", "01.01.2024"}, {"C", "15.06.2024"}, {"D", "31.12.2024"}, {"E", "01.01.2025"}};
    // D comes before A here, so the ledger is out of date order and the evaluation takes the full
    // scan instead of the binary search.
    const std::vector<Booked> shuffled = {byDate[3], byDate[0], byDate[4], byDate[2], byDate[1]};
    struct Case {
        const char* what;
        QDate first, last;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"first and last day belong to the period", QDate(2024, 1, 1), QDate(2024, 12, 31),
         {"B/1,00", "C/1,00", "D/1,00"}},
        {"a single day", QDate(2024, 6, 15), QDate(2024, 6, 15), {"C/1,00"}},
        {"before every booking", QDate(2020, 1, 1), QDate(2020, 12, 31), {}},
        {"after every booking", QDate(2030, 1, 1), QDate(2030, 12, 31), {}},
        {"first day after the last", QDate(2024, 12, 31), QDate(2024, 1, 1), {}},
        {"around every booking", QDate(1990, 1, 1), QDate(2030, 1, 1),
         {"A/1,00", "B/1,00", "C/1,00", "D/1,00", "E/1,00"}},
    };
    for (const auto& [order, bookings, sorted] :
         {std::tuple("in date order", byDate, true), std::tuple("shuffled", shuffled, false)}) {
        // A fresh ledger for each order, since book only appends.
        ledger = testing_ledger::emptyLedger();
        for (const Booked& booked : bookings)
            book(booked.beleg, booked.datum, "1,00");
        // Confirms which search path the pass exercises; without this, both passes could take the
        // same path and the comparison would prove nothing.
        EXPECT_EQ(output::LedgerDateOrder(*ledger, Today).inDateOrder(), sorted) << order;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(order) + ": " + c.what);
            EXPECT_EQ(listed(c.first, c.last), c.expected);
        }
    }
}

TEST_F(EvaluationPeriodRowsTest, DatesWrittenShortOrWithoutAYearCountByTheDayTheyName) {
    book("A", "31.12.23", "1,00");
    book("B", "1.1.24", "2,00");
    book("C", "15.6", "3,00");  // the year of today
    book("D", "01.07.2024", "4,00");
    // The short and year-less dates must be read as dates for the order check too, or the binary
    // search would not be taken.
    ASSERT_TRUE(output::LedgerDateOrder(*ledger, Today).inDateOrder());
    EXPECT_EQ(listed(QDate(2024, 1, 1), QDate(2024, 6, 30)), QStringList({"B/2,00", "C/3,00"}));
}

TEST_F(EvaluationPeriodRowsTest, SplitPartsBeforeAndInThePeriodCountInTheWorkingPositionsOfOneDate) {
    // S1 counts as three working positions. If it counted as one, R6 and S7 would sit at positions
    // 6, 7 and 8 and R8 at 9, and the text order would give R6, S7/7,10, S7/7,20, R8 instead.
    bookSplit("S1", "01.03.2023", {"1,00", "2,00", "3,00"});  // working positions 0 to 2
    for (int i = 0; i < 5; ++i)
        book("X", "02.03.2023", "9,00");  // 3 to 7
    book("R6", "05.05.2024", "6,00");                       // 8
    bookSplit("S7", "05.05.2024", {"7,10", "7,20"});        // 9 and 10
    book("R8", "05.05.2024", "8,00");                       // 11
    ASSERT_TRUE(output::LedgerDateOrder(*ledger, Today).inDateOrder());

    // Bookings of one date follow the text order of their positions: 10, 11, 8, 9.
    EXPECT_EQ(listed(QDate(2024, 1, 1), QDate(2024, 12, 31)),
              QStringList({"S7/7,20", "R8/8,00", "R6/6,00", "S7/7,10"}));
}

TEST_F(EvaluationPeriodRowsTest, RememberedResultServesOnlyTheSameLedgerStateAndInputs) {
    book("1", "10.03.2024", "5,00");
    book("2", "11.03.2024", "7,00", "Essen");
    query.period = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
    query.categoryMode = output::AllMainCategories;
    output::CategoryEntries entries = output::mainCategoryEntries({"Auto", "Essen"});
    output::EvaluationCache cache;

    EXPECT_FALSE(cache.run(*ledger, entries, query).repeated);
    // Zeroing a sum does not stop reuse. The repeated run writes 500 back, so the entries' cents
    // are output, not part of what is remembered.
    entries[0].cents = 0;
    const auto again = cache.run(*ledger, entries, query);
    EXPECT_TRUE(again.repeated);
    // 5,00 on Auto plus 7,00 on Essen.
    EXPECT_EQ(again.result->totalCents, 1200);
    EXPECT_EQ(entries[0].cents, 500);  // the entries get their sums back

    struct Change {
        const char* what;
        std::function<void()> change;
        qint64 total;
    };
    // The changes build on one another: 6,00+7,00=1300, +1,00=1400, removing booking "3" gives
    // 1300, Essen off leaves 600, and no booking belongs to Ben, so 0.
    const std::vector<Change> changes = {
        {"an amount set in a row", [&] { ledger->sfc("Aus", "6,00", 0); }, 1300},
        {"a booking added", [&] { book("3", "12.03.2024", "1,00"); }, 1400},
        {"a booking deleted",
         [&] {
             // The third row is removed straight from DataList without any setter, so the cache
             // has to notice the changed ledger state by itself.
             ledger->DataList.removeAt(2);
              },
         1300},
        {"an entry switched off", [&] { entries[1].active = false; }, 600},
        {"another person", [&] { query.person = "Ben"; }, 0},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        const auto run = cache.run(*ledger, entries, query);
        EXPECT_FALSE(run.repeated);
        EXPECT_EQ(run.result->totalCents, c.total);
    }
}

}  // namespace
