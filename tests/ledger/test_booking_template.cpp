#include <gtest/gtest.h>

#include "ledger/booking_template_search.h"
#include "ledger_rows.h"
#include "store/qk_csv.h"

namespace {

using testing_ledger::storedRow;

const QChar F(0x0001);
const QChar V(0x0008);
const QChar Part(0x0006);
const QChar Val(0x0005);

store::TcsvList ledgerWithBookings() {
    store::TcsvList list = testing_ledger::standardLedger();
    // Two parts: Anna / Brot / Lebensmittel:Bäcker / 3,50 and an empty person / two lines / Schule: / 12
    const QString parts = QString("Anna") + Val + "Brot" + Val + "Lebensmittel:Bäcker" + Val + "3,50" + Val +
                          Part + Val + "Hefte" + QChar(0x0002) + "Stifte" + Val + "Schule:" + Val + "12" + Val;
    list.DataList << storedRow({{3, "Gehalt März"}, {4, "Lohn"}, {5, "Firma"}, {6, "2000,00"}, {10, "Ben"}})
                  << storedRow({{3, "Miete"}, {4, "Wohnen:Miete"}, {5, "Vermieter"}, {7, "800,00"}})
                  << storedRow({{3, "Einkauf MARKT"}, {4, "Splittbuchung"}, {5, "Markt"}, {7, "15,50"},
                                {10, "Splitt"}, {11, parts}});
    return list;
}

QStringList line(std::initializer_list<QString> fields) { return {QStringList(fields).join(F)}; }

TEST(BookingTemplate, EmptySearchTextFindsNothing) {
    EXPECT_TRUE(ledger::findTemplateLines(ledgerWithBookings(), "", "Ausgabe").isEmpty());
}

TEST(BookingTemplate, OnlyBookingsOfTheWantedDirectionQualify) {
    const store::TcsvList list = ledgerWithBookings();
    EXPECT_EQ(ledger::findTemplateLines(list, "GEHALT", "Einnahme"),
              line({"Ben", "Gehalt März", "Lohn", "Firma", "2000,00"}));
    EXPECT_TRUE(ledger::findTemplateLines(list, "gehalt", "Ausgabe").isEmpty());
    EXPECT_EQ(ledger::findTemplateLines(list, "miete", "Ausgabe"),
              line({"", "Miete", "Wohnen:Miete", "Vermieter", "800,00"}));
}

TEST(BookingTemplate, SplitBookingGivesOneLinePerPartWithItsPayee) {
    const store::TcsvList list = ledgerWithBookings();
    // Found through the text of a part; payee and amount of each part.
    const QStringList expected = line({"Anna", "Brot", "Lebensmittel:Bäcker", "Markt", "3,50"}) +
                                 line({"", QString("Hefte") + QChar(0x0002) + "Stifte", "Schule:", "Markt", "12"});
    EXPECT_EQ(ledger::findTemplateLines(list, "stifte", "Ausgabe"), expected);
    EXPECT_TRUE(ledger::findTemplateLines(list, "stifte", "Einnahme").isEmpty());
}

TEST(BookingTemplate, ListsTheFoundBookingsInStoredOrder) {
    // "e" occurs in every row: both expenses, split parts after the ordinary booking.
    const QStringList found = ledger::findTemplateLines(ledgerWithBookings(), "e", "Ausgabe");
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(ledger::templateField(found.at(0), ledger::tfText), "Miete");
    EXPECT_EQ(ledger::templateField(found.at(1), ledger::tfPerson), "Anna");
    EXPECT_EQ(ledger::templateField(found.at(2), ledger::tfAmount), "12");
}

TEST(BookingTemplate, FindsOnlyThroughValuesNotThroughTheStoredRowsNumbers) {
    const store::TcsvList list = ledgerWithBookings();
    // Every row stores its category under the field number 4, but no shown value holds a 4.
    EXPECT_TRUE(ledger::findTemplateLines(list, "4", "Ausgabe").isEmpty());
    EXPECT_TRUE(ledger::findTemplateLines(list, "4", "Einnahme").isEmpty());
    // A split booking is found through one part and gives all of them.
    EXPECT_EQ(ledger::findTemplateLines(list, "3,50", "Ausgabe").size(), 2);
    EXPECT_EQ(ledger::findTemplateLines(list, "800", "Ausgabe"), line({"", "Miete", "Wohnen:Miete", "Vermieter", "800,00"}));
}

TEST(BookingTemplate, MatchesAcrossUnicodeForms) {
    store::TcsvList list = testing_ledger::standardLedger();
    list.DataList << storedRow({{3, QString("Cafe") + QChar(0x0301)}, {7, "3,00"}});
    EXPECT_EQ(ledger::findTemplateLines(list, QString("CAF") + QChar(0x00C9), "Ausgabe"),
              line({"", QString("Cafe") + QChar(0x0301), "", "", "3,00"}));
}

// The rest after the typed text, of the first stored text that begins with it.
TEST(BookingTextCompletion, FirstStoredTextBeginningWithTheTypedTextWins) {
    store::TcsvList list = ledgerWithBookings();
    list.DataList.prepend(QString("3") + V + "Miete Januar");
    list.DataList.append(QString("3") + V + "Miete Februar");
    list.DataList.append(QString("3") + V + "İstanbul Reise");
    EXPECT_EQ(ledger::bookingTextRest(list, "mIE"), "te Januar");
    EXPECT_EQ(ledger::bookingTextRest(list, "einkauf m"), "ARKT");
    EXPECT_EQ(ledger::bookingTextRest(list, "Miete Januar"), "");
    EXPECT_EQ(ledger::bookingTextRest(list, "xyz"), "");
    // "İ" lower-cases to two characters: the rest is counted in the stored text.
    EXPECT_EQ(ledger::bookingTextRest(list, QString("i") + QChar(0x0307) + "st"), "anbul Reise");
}

}  // namespace
