/*
 * Checks the ledger balance code on small in-memory ledgers. computeBalances takes a ledger and a
 * reference day and returns a running balance in cents for each row in stored order, the current
 * balance, and the first and last booking dates. writeBalances stores running values back as
 * Bestand texts, and the label functions turn the results into display text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ledger/balances.h"
#include "ledger/row_index_build.h"
#include "ledger_rows.h"
#include "platform/formats.h"

namespace {

using namespace testing_ledger;

// The reference day for every computeBalances call here; bookings dated after it stay out of
// current.
const QDate Today(2024, 6, 15);

// Bestand text of each row, in stored row order, not in date order.
QStringList bestandOf(const store::TcsvList& list)
{
    QStringList result;
    for (qint64 row = 0; row < list.DataList.size(); ++row)
        result.append(list.gfc("Bestand", row));
    return result;
}

TEST(Balances, RunInDateOrderAndStopTodayBeforeLaterBookings)
{
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "16.06.2024"}, {"Beleg", "3"}, {"Aus", "5,00"}});    // tomorrow
    addRecord(*list, {{"Datum", "01.02.2024"}, {"Beleg", "1"}, {"Ein", "100,00"}});
    addRecord(*list, {{"Datum", "10.03.2024"}, {"Beleg", "2"}, {"Aus", "30,25"}});

    // In date order the rows are 01.02 +100,00, 10.03 −30,25 and 16.06 −5,00, giving 100,00, 69,75
    // and 64,75. Each balance lands at its own stored row, hence the order expected below. Current
    // stops at 69,75 because 16.06 lies after Today, yet lastDate still takes that day.
    const ledger::Balances balances = ledger::computeBalances(*list, Today);
    ledger::writeBalances(*list, balances.running);

    EXPECT_EQ(bestandOf(*list), (QStringList{"64,75", "100,00", "69,75"}));
    EXPECT_EQ(balances.current, 6975);
    EXPECT_EQ(balances.firstDate, QDate(2024, 2, 1));
    EXPECT_EQ(balances.lastDate, QDate(2024, 6, 16));
}

// Equal dates and receipt numbers run in the sort's tie order; a pass told that the
// rows lie in date order must give the very same balances.
TEST(Balances, RowsKnownInDateOrderGiveTheSameBalancesOverEqualKeys)
{
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "5"}, {"Ein", "1,00"}});
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "5"}, {"Aus", "2,00"}});
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "5"}, {"Aus", "4,00"}});
    addRecord(*list, {{"Beleg", "5"}, {"Ein", "8,00"}});
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Beleg", "5"}, {"Ein", "16,00"}});
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "5"}, {"Aus", "32,00"}});
    // Six rows share receipt 5 and fall into two date groups plus one undated row. After this
    // reordering they already lie in date order, which is what RowOrder::ByDate assumes.
    list->DataList = ledger::reorderedRows(list->DataList, ledger::dateOrder(*list));

    const ledger::Balances any = ledger::computeBalances(*list, Today);
    const ledger::Balances byDate = ledger::computeBalances(*list, Today, ledger::RowOrder::ByDate);
    EXPECT_EQ(byDate.running, any.running);
    EXPECT_EQ(byDate.current, any.current);
    EXPECT_EQ(byDate.firstDate, any.firstDate);
    EXPECT_EQ(byDate.lastDate, any.lastDate);
}

TEST(Balances, AmountsThatAreNoNumbersCountZero)
{
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Ein", "10,00"}});
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Ein", "abc"}, {"Aus", "99,00"}});
    addRecord(*list, {{"Datum", "03.01.2024"}, {"Aus", "x"}});
    // Row two's Aus of 99,00 does not count either while its Ein is not a number, so every running
    // balance stays at 10,00.
    EXPECT_EQ(ledger::computeBalances(*list, Today).running, (std::vector<qint64>{1000, 1000, 1000}));
}

// Amounts in the form this program writes are read on a shorter way; every form
// must count as the general parser reads it.
TEST(Balances, EveryFormOfAmountCountsAsParsed)
{
    const QStringList amounts = {"12,34",  "-12,34", "0,05",   "-0,00", "007,10", " 2,00 ", "1.234,50", "3",
                                 "-0,5",   "1,005",  "1,015",  "+1,00", ",50",    "-,50",   "1,2,34",   "12,3x",
                                 "1234567890123,45", "99999999999999999,00", "92233720368547758,07"};
    for (const QString& amount : amounts) {
        auto list = emptyLedger();
        addRecord(*list, {{"Datum", "01.01.2024"}, {"Ein", amount}});
        addRecord(*list, {{"Datum", "02.01.2024"}, {"Aus", amount}});
        // The expected balance is whatever parseCents gives, or 0 when it fails. For example,
        // "12,34" gives 1234 on day one, and the equal Aus brings day two back to 0.
        const qint64 cents = platform::parseCents(amount).value_or(0);
        EXPECT_EQ(ledger::computeBalances(*list, Today).running, (std::vector<qint64>{cents, 0})) << amount.toStdString();
    }
}

TEST(Balances, HugeAmountsDoNotWrapRoundToTheOtherSign)
{
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Ein", "92233720368547758,07"}});
    addRecord(*list, {{"Datum", "02.01.2024"}, {"Ein", "1,00"}});
    // The first Ein is the largest qint64 number of cents. Adding 1,00 must leave current at that
    // maximum instead of turning it negative.
    EXPECT_EQ(ledger::computeBalances(*list, Today).current, std::numeric_limits<qint64>::max());
}

// Only balances that differ from their stored text are written, each as formatCents writes it.
TEST(Balances, StoredBalanceIsRewrittenUnlessItReadsExactlyAsFormatted)
{
    const struct {
        const char* stored;
        qint64 cents;
    } cases[] = {
        {"1,00", 100},   {"01,00", 100}, {"1,0", 100},    {"0,00", 0},      {"-0,00", 0},        {"0,05", 5},
        {"0,5", 5},      {"", -500},     {"-5,00", -500}, {"5,00", -500},   {"1234567,89", 123456789},
        {"-92233720368547758,08", std::numeric_limits<qint64>::min()},
        {"92233720368547758,07", std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases) {
        auto list = emptyLedger();
        addRecord(*list, {{"Datum", "01.01.2024"}, {"Bestand", c.stored}});
        const QString before = list->DataList.at(0);
        // Examples from the table: "01,00" and "1,0" become "1,00", "-0,00" becomes "0,00", and
        // "5,00" with −500 cents becomes "-5,00". "1,00" with 100 cents stays as it is.
        ledger::writeBalances(*list, {c.cents});
        const QString expected = platform::formatCents(c.cents);
        EXPECT_EQ(list->gfc("Bestand", 0), expected) << c.stored;
        // Equal data pointers show the row string was neither rewritten nor detached from the copy
        // taken before writeBalances.
        if (expected == QString::fromUtf8(c.stored))  // left alone, not even copied
            EXPECT_EQ(list->DataList.at(0).constData(), before.constData()) << c.stored;
    }
}

TEST(Balances, ExactCentsGiveZeroNotMinusZero)
{
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "1"}, {"Ein", "0,30"}});
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "2"}, {"Aus", "0,10"}});
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Beleg", "3"}, {"Aus", "0,20"}});
    // 30 − 10 − 20 cents is exactly 0, so the label must show 0,00 with no minus sign.
    const ledger::Balances balances = ledger::computeBalances(*list, Today);
    EXPECT_EQ(balances.current, 0);
    EXPECT_EQ(ledger::balanceLabelText(Today, balances.current, "€"), "Saldo (15.06.2024): 0,00 €");
}

TEST(Balances, UndatedBookingCountsAsToday)
{
    auto list = emptyLedger();
    addRecord(*list, {{"Datum", "01.01.2024"}, {"Ein", "5,00"}});
    addRecord(*list, {{"Beleg", "4"}, {"Ein", "1,00"}});
    const ledger::Balances balances = ledger::computeBalances(*list, Today);
    // The undated row sorts before 01.01.2024, so it holds 1,00 alone and the dated row reaches
    // 6,00. For lastDate the undated row counts as Today.
    EXPECT_EQ(balances.running, (std::vector<qint64>{600, 100}));  // its key sorts first
    EXPECT_EQ(balances.current, 600);
    EXPECT_EQ(balances.firstDate, QDate(2024, 1, 1));
    EXPECT_EQ(balances.lastDate, Today);
}

TEST(Balances, EmptyLedgerShowsZeroAndThisMonth)
{
    // With no rows, both ends of the period fall in Today's month, June 2024, and the balance is
    // 0,00.
    const ledger::Balances balances = ledger::computeBalances(*emptyLedger(), Today);
    EXPECT_EQ(ledger::balanceLabelText(Today, balances.current, "€"), "Saldo (15.06.2024): 0,00 €");
    EXPECT_EQ(ledger::periodLabelText(balances.firstDate, balances.lastDate), "Buchungen - Juni 2024 bis Juni 2024");
}

}  // namespace
