// The evaluation run: periods, sums in cents by category, person and total, the
// matching bookings in date order, and what the chart gets.

#include <gtest/gtest.h>

#include "output/evaluation.h"
#include "store/data.h"
#include "tests/ledger/ledger_rows.h"

namespace {

// E ends each value of a split part, S ends each part, and B stands for a line break inside a
// text.
const QChar E(0x0005);
const QChar S(0x0006);
const QChar B(0x0002);
// A fixed today, so every period is computed from 15.06.2024 and not from the clock.
const QDate Today(2024, 6, 15);

TEST(EvaluationPeriodTest, EachTimeChoiceGivesItsFirstAndLastDay) {
    const output::Period custom{QDate(2023, 3, 1), QDate(2023, 3, 9)};
    struct Case {
        QString text;
        QDate today, first, last;
    };
    // Worked cases: "Ganzer Zeitraum" runs from 01.01.1990 to the day after today, 16.06.2024.
    // "Aktueller Monat" in February 2024 ends on the 29th. "Letzter Monat" in January moves back
    // into December of the year before.
    const std::vector<Case> cases = {
        {"Ganzer Zeitraum", Today, QDate(1990, 1, 1), QDate(2024, 6, 16)},
        {"Aktuelles Jahr", Today, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {"Letztes Jahr", Today, QDate(2023, 1, 1), QDate(2023, 12, 31)},
        // 365 days before 31.12. of a leap year is still in that year.
        {"Letztes Jahr", QDate(2024, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {"Aktueller Monat", QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"Letzter Monat", Today, QDate(2024, 5, 1), QDate(2024, 5, 31)},
        {"Letzter Monat", QDate(2024, 1, 20), QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {"1. Quartal", Today, QDate(2024, 1, 1), QDate(2024, 3, 31)},
        {"2. Quartal", Today, QDate(2024, 4, 1), QDate(2024, 6, 30)},
        {"3. Quartal", Today, QDate(2024, 7, 1), QDate(2024, 9, 30)},
        {"4. Quartal", Today, QDate(2024, 10, 1), QDate(2024, 12, 31)},
        {"Zeitraum...", Today, custom.first, custom.last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + " on " + c.today.toString()).toStdString());
        // custom is only expected back for "Zeitraum..."; every other choice is derived from
        // today.
        const output::Period period = output::periodFor(c.text, c.today, custom);
        EXPECT_EQ(period.first, c.first);
        EXPECT_EQ(period.last, c.last);
    }
}

class EvaluationRunTest : public ::testing::Test {
protected:
    // By default each run covers 2024, knows the persons Anna and Ben, and uses the same fixed
    // today.
    void SetUp() override {
        store::StdFieldNames = testing_ledger::standardFieldNames();
        ledger = testing_ledger::emptyLedger();
        query.period = output::periodFor("Aktuelles Jahr", Today, {});
        query.personNames = {"Anna", "Ben"};
        query.today = Today;
    }

    void book(const QString& datum, const QString& category, const QString& person, const QString& ein,
              const QString& aus, const QString& text = "Text") {
        // Beleg is the booking's position counted from 1, so the third booking booked gets Beleg
        // "3".
        testing_ledger::addRecord(*ledger, {{"Beleg", QString::number(ledger->DataList.size() + 1)},
                                            {"Datum", datum},
                                            {"Buchungstext", text},
                                            {"Kategorie", category},
                                            {"Person", person},
                                            {"Ein", ein},
                                            {"Aus", aus}});
    }

    // The lines as the result list shows them.
    std::vector<output::ResultLine> shown(const std::vector<output::ResultRow>& rows) const {
        std::vector<output::ResultLine> lines;
        for (const output::ResultRow& row : rows)
            lines.push_back(output::resultLine(*ledger, row));
        return lines;
    }
    // Gives each shown line as "Beleg/amount", e.g. "3/3,00", or "2/" when the amount is no
    // number.
    QStringList names(const std::vector<output::ResultRow>& rows) const {
        QStringList result;
        for (const auto& line : shown(rows))
            result << line.beleg + "/" + line.amount;
        return result;
    }

    std::unique_ptr<store::TcsvList> ledger;
    output::EvaluationQuery query;
};

// Expenses of everybody: Auto = 10 + 20 + 1225 (Auto:Öl from the split) = 1255, and Essen = 123450
// + 1775 = 125225. Anna gets 10 + 1225 = 1235, while her "abc" counts 0 but is listed. Ben gets 20
// + 123450 + 1775 = 125245. There are six lines: four plain bookings and one line per split part.
// The two bookings outside 2024 count nowhere.
TEST_F(EvaluationRunTest, SumsExpensesOrIncomeOfThePeriodByCategoryAndPerson) {
    book("10.03.2024", "Auto:Tank", "Anna", "", "0,10");
    book("11.03.2024", "Auto", "Ben", "", "0,20");
    book("12.03.2024", "Essen", "Ben", "", "1.234,50");
    book("31.12.2023", "Auto", "Anna", "", "99,00");  // outside the period
    book("01.01.2025", "Auto", "Anna", "", "98,00");  // outside the period
    book("15.03.2024", "Gehalt", "Anna", "2500,00", "");
    book("16.03.2024", "Essen", "Anna", "", "abc");  // no number: listed, counts 0
    testing_ledger::addRecord(*ledger, {{"Beleg", "8"},
                                        {"Datum", "20.03.2024"},
                                        {"Kategorie", "Splittbuchung"},
                                        {"Person", "Splitt"},
                                        {"Aus", "30,00"},
                                        {"Splittbuchung", QString("Anna") + E + "a" + E + "Auto:Öl" + E + "12,25" + E + S +
                                                              "Ben" + E + "b" + E + "Essen:" + E + "17,75" + E}});

    struct Case {
        const char* what;
        bool income;
        QString person;
        qint64 total;
        std::vector<qint64> entryCents;  // Auto, Essen, Gehalt
        std::vector<qint64> personCents;  // Anna, Ben
        int lines;
    };
    const std::vector<Case> cases = {
        {"expenses of everybody", false, "Alle", 10 + 20 + 123450 + 1225 + 1775, {1255, 125225, 0}, {1235, 125245}, 6},
        {"expenses of Anna", false, "Anna", 10 + 1225, {1235, 0, 0}, {1235, 0}, 3},
        {"income", true, "Alle", 250000, {0, 0, 250000}, {250000, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entries are built again for each case because runEvaluation writes its sums into them.
        output::CategoryEntries entries = output::mainCategoryEntries({"Auto", "Essen", "Gehalt"});
        query.income = c.income;
        query.person = c.person;

        const output::EvaluationResult result = output::runEvaluation(*ledger, entries, query);

        EXPECT_TRUE(result.stopReason.isEmpty());
        EXPECT_EQ(result.totalCents, c.total);
        ASSERT_EQ(entries.size(), 3u);
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].cents, c.entryCents[i]) << entries[i].name.toStdString();
        ASSERT_EQ(result.persons.size(), 2u);
        EXPECT_EQ(result.persons[0].cents, c.personCents[0]);
        EXPECT_EQ(result.persons[1].cents, c.personCents[1]);
        EXPECT_EQ(int(result.lines.size()), c.lines);
    }
}

TEST_F(EvaluationRunTest, ListsMatchesByDateWithTheirCells) {
    book("20.03.2024", "Auto", "Anna", "", "1234,5", QString("zwei") + B + "Zeilen");
    book("10.03.2024", "Auto", "Ben", "", "abc", "");
    book("15.03.2024", "Essen", "Anna", "", "3,00");
    output::CategoryEntries entries = output::mainCategoryEntries({"Auto", "Essen"});

    const output::EvaluationResult result = output::runEvaluation(*ledger, entries, query);

    // Date order turns storage order 1, 2, 3 into 2, 3, 1. "abc" is shown with an empty amount,
    // and 1234,5 is shown as "1.234,50".
    EXPECT_EQ(names(result.lines), QStringList({"2/", "3/3,00", "1/1.234,50"}));
    const std::vector<output::ResultLine> lines = shown(result.lines);
    EXPECT_EQ(lines[0].text, "(Ohne Buchungstext)");
    // The B inside the text is shown as a space.
    EXPECT_EQ(lines[2].text, "zwei Zeilen");
    EXPECT_EQ(lines[2].link, "0");
    EXPECT_EQ(lines[2].person, "Anna");
    EXPECT_EQ(lines[2].datum, "20.03.2024");
    EXPECT_EQ(lines[2].category, "Auto");
}

// Auto is booked at positions 9 and 12 counted from 0, i.e. Beleg 10 and 13. On one date the
// positions compare as text: "12" comes before "9", so Beleg 13 is listed first.
TEST_F(EvaluationRunTest, BookingsOfOneDateFollowTheTextOrderOfTheirPositions) {
    for (int i = 0; i < 13; ++i)
        book("05.05.2024", i == 9 || i == 12 ? "Auto" : "Essen", "Anna", "", "1,00");
    output::CategoryEntries entries = output::chosenCategoryEntries({"Auto"});
    query.categoryMode = output::ChosenCategoriesMode;

    const output::EvaluationResult result = output::runEvaluation(*ledger, entries, query);

    EXPECT_EQ(names(result.lines), QStringList({"13/1,00", "10/1,00"}));
}

TEST_F(EvaluationRunTest, InactiveEntriesAndAnEmptyAmountFieldCountNothing) {
    book("10.03.2024", "Auto", "Anna", "", "5,00");
    book("11.03.2024", "Essen", "Anna", "", "7,00");
    book("12.03.2024", "Essen", "Anna", "3,00", "");
    output::CategoryEntries entries = output::mainCategoryEntries({"Auto", "Essen"});
    // Setting cents on the inactive entry shows that a run resets the sums of inactive entries,
    // not only of active ones.
    entries[0].active = false;
    entries[0].cents = 999;  // the amount of an earlier run

    const output::EvaluationResult result = output::runEvaluation(*ledger, entries, query);

    EXPECT_EQ(entries[0].cents, 0);
    EXPECT_FALSE(entries[0].active);
    EXPECT_EQ(entries[1].cents, 700);
    // Auto's 5,00 counts nowhere because its entry is inactive; the income booking has an empty
    // Aus, so in expense mode it counts nothing and is not listed.
    EXPECT_EQ(result.totalCents, 700);
    EXPECT_EQ(result.lines.size(), 1u);
}

TEST_F(EvaluationRunTest, ABookingWithoutAValidDateStopsTheRunAndSaysSo) {
    book("10.03.2024", "Auto", "Anna", "", "5,00");
    book("31.02.2024", "Auto", "Anna", "", "6,00");
    book("12.03.2024", "Auto", "Anna", "", "7,00");
    output::CategoryEntries entries = output::mainCategoryEntries({"Auto"});

    const output::EvaluationResult result = output::runEvaluation(*ledger, entries, query);

    // The run stops at 31.02.2024. Only the booking before it is counted (500) and listed; the
    // 7,00 after it is never reached.
    EXPECT_EQ(result.stopReason, "'31.02.2024' ist kein gültiges Datum.");
    EXPECT_EQ(result.totalCents, 500);
    EXPECT_EQ(result.lines.size(), 1u);
}

// In a main category's mode its entries together count what "Alle Hauptkategorien"
// counts for it, its own entry taking what is booked on it without a sub-category.
TEST_F(EvaluationRunTest, AMainCategorysModeSumsWhatItsEntryOfAllMainCategoriesSums) {
    // Worked sums for 2024 and everybody: Garten 10000 + lowercase garten 194 + split "Garten:"
    // 2000 = 12194 on its own entry. Teich 5000 + split 500 + Pumpe 300 = 5800. Together that
    // makes 17994. Gartenhaus belongs to another main category, the income of 500,00 does not
    // count as an expense, and the 2023 booking of 3000 only counts in "Letztes Jahr" and "Ganzer
    // Zeitraum".
    book("10.01.2024", "Garten", "Anna", "", "100,00");
    book("15.02.2024", "Garten:Teich", "Ben", "", "50,00");
    book("20.03.2023", "Garten", "Ben", "", "30,00");
    testing_ledger::addRecord(*ledger, {{"Beleg", "4"},
                                        {"Datum", "05.04.2024"},
                                        {"Kategorie", "Splittbuchung"},
                                        {"Person", "Splitt"},
                                        {"Aus", "32,00"},
                                        {"Splittbuchung", QString("Anna") + E + "Erde" + E + "Garten:" + E + "20,00" + E +
                                                              S + "Ben" + E + "Folie" + E + "Garten:Teich" + E +
                                                              "5,00" + E + S + "Anna" + E + "Brot" + E + "Essen" + E +
                                                              "7,00" + E}});
    book("06.05.2024", "garten", "Anna", "", "1,94");
    book("07.05.2024", "Gartenhaus", "Anna", "", "9,00");
    book("08.05.2024", "Garten:Teich:Pumpe", "Ben", "", "3,00");
    book("09.05.2024", "Garten", "Anna", "500,00", "");
    const QStringList categories = {"Essen", "Garten", "Garten:Teich", "Garten:Teich:Pumpe", "Gartenhaus"};
    struct Case {
        QString period, person;
        qint64 garten;  // also the sum of the mode "Garten"
        qint64 own;     // of that on "Garten" itself
    };
    const std::vector<Case> cases = {
        {"Aktuelles Jahr", "Alle", 17994, 12194}, {"Aktuelles Jahr", "Anna", 12194, 12194},
        {"Aktuelles Jahr", "Ben", 5800, 0},       {"Letztes Jahr", "Alle", 3000, 3000},
        {"Ganzer Zeitraum", "Alle", 20994, 15194}, {"1. Quartal", "Alle", 15000, 10000},
        {"2. Quartal", "Ben", 800, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.period + " / " + c.person).toStdString());
        query.period = output::periodFor(c.period, Today, {});
        query.person = c.person;

        query.categoryMode = output::AllMainCategories;
        output::CategoryEntries mains = output::mainCategoryEntries(categories);
        output::runEvaluation(*ledger, mains, query);
        ASSERT_EQ(mains[1].name, "Garten");
        EXPECT_EQ(mains[1].cents, c.garten);

        query.categoryMode = "Garten";
        output::CategoryEntries entries = output::subCategoryEntries(categories, "Garten");
        const output::EvaluationResult result = output::runEvaluation(*ledger, entries, query);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, "Garten (ohne Unterkategorie)");
        EXPECT_EQ(entries[0].cents, c.own);
        // Only two entries exist, so the second one must carry everything below Garten, including
        // Garten:Teich:Pumpe.
        EXPECT_EQ(entries[0].cents + entries[1].cents, c.garten);
        EXPECT_EQ(result.totalCents, c.garten);
        EXPECT_EQ(result.persons[0].cents + result.persons[1].cents, c.garten);
        qint64 listed = 0;
        for (const output::ResultRow& line : result.lines)
            listed += line.cents;
        // Adding the cents of the listed rows gives the total again, so no booking or part is
        // listed twice.
        EXPECT_EQ(listed, c.garten);  // each booking listed once
    }
}

TEST(EvaluationTextsTest, AmountsChartRowsAndHeader) {
    const std::vector<std::pair<qint64, QString>> amounts = {
        {123450, "1234,5"}, {0, "0"}, {1200, "12"}, {5, "0,05"}, {-250, "-2,5"}};
    // Short amounts drop trailing zero decimals and use no thousands dot: 123450 becomes "1234,5",
    // 1200 becomes "12", 5 becomes "0,05", and -250 becomes "-2,5".
    for (const auto& [cents, text] : amounts)
        EXPECT_EQ(output::shortAmountText(cents), text);

    const output::CategoryEntries entries = {{"Auto", 1050, true}, {"Essen", 0, true}, {"Haus", 700, false},
                                             {"Hobby", 200, true}};
    // Essen has 0 cents and Haus is inactive, so only Auto and Hobby reach the chart, with values
    // in the short form, e.g. 1050 as "10,5".
    const auto rows = output::chartRows(entries);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Auto");
    EXPECT_EQ(rows[0].value, "10,5");
    EXPECT_EQ(rows[1].name, "Hobby");

    // In the header the sum keeps both decimals ("1234,50"), and the period is written as
    // dd.MM.yyyy between spaced parentheses.
    EXPECT_EQ(output::chartHeader("Ausgaben", "Alle Hauptkategorien", {QDate(2024, 1, 1), QDate(2024, 12, 31)}, 123450),
              "Ausgaben für: Alle Hauptkategorien ( 01.01.2024 - 31.12.2024 ) Summe: 1234,50");
}

}  // namespace
