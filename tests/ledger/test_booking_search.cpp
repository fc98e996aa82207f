#include <gtest/gtest.h>

#include "ledger/booking_search.h"
#include "ledger_rows.h"
#include "platform/guard.h"
#include "store/qk_csv.h"

namespace {

using testing_ledger::storedRow;

store::TcsvList ledgerWithBookings() {
    store::TcsvList list = testing_ledger::standardLedger();
    list.DataList << storedRow({{2, "01.01.2024"}, {3, "Miete Januar"}, {5, "Vermieter"}, {7, "500,10"}})
                  << storedRow({{2, "02.01.2024"}, {3, "Gehalt"}, {5, "Firma"}, {6, "2000,00"}})
                  << storedRow({{2, "03.01.2024"}, {3, "MIETE Februar"}, {7, "500,20"}})
                  << storedRow({{2, "04.01.2024"}, {3, "Einkauf Miete-Zuschuss"}, {4, "Splittbuchung"}, {7, "0,10"}})
                  << storedRow({{2, "05.01.2024"}, {3, "Mieteinnahme"}, {6, "0,20"}});
    return list;
}

TEST(BookingSearch, FindsByTypeAndAddsUpTheAmounts) {
    struct Case {
        QString text;
        QString type;
        QList<qint64> rows;
        qint64 sumCents;
    };
    const Case cases[] = {
        {"miete", "Ausgaben", {0, 2, 3}, 100040},
        {"miete", "Einnahmen", {4}, 20},
        {"miete", "Sonstiges", {0, 2}, 100030},  // any other text: expenses without split bookings
        {"firma", "Einnahmen", {1}, 200000},
        {"", "Ausgaben", {}, 0},
        {"01.2024", "Ausgaben", {0, 2, 3}, 100040},
        {"nichts", "Ausgaben", {}, 0},
    };
    const store::TcsvList list = ledgerWithBookings();
    for (const Case& c : cases) {
        const ledger::BookingSearchResult result = ledger::searchBookings(list, c.text, c.type);
        EXPECT_EQ(result.rows, c.rows) << c.text.toStdString() << " / " << c.type.toStdString();
        EXPECT_EQ(result.sumCents, c.sumCents) << c.text.toStdString() << " / " << c.type.toStdString();
    }
}

// Every value has a number 8 beside it in the stored row (the balance's field number),
// and every ID, link and picture holds digits and words of its own: none of them is shown.
store::TcsvList ledgerWithShownValues() {
    const QChar E(0x0005);
    const QString parts = QString("Anna") + E + "Brot" + E + "Lebensmittel:Bäcker" + E + "3,50" + E + QChar(0x0006) +
                          "Cleo" + E + "Hefte" + QChar(0x0002) + "Stifte" + E + "Schule:" + E + "12" + E;
    store::TcsvList list = testing_ledger::standardLedger();
    testing_ledger::addRecord(list, {{"Beleg", "1"}, {"Datum", "01.02.2024"}, {"Buchungstext", "Miete Februar"},
                                     {"Kategorie", "Wohnen:Miete"}, {"Empfänger", "Vermieter"}, {"Aus", "500,00"},
                                     {"Bestand", "1500,00"}, {"ID", "771"}, {"Person", "Anna"}});
    testing_ledger::addRecord(list, {{"Beleg", "2"}, {"Datum", "03.02.2024"}, {"Buchungstext", "Gehalt"},
                                     {"Kategorie", "Lohn"}, {"Empfänger", "Firma"}, {"Ein", "2000,00"},
                                     {"Bestand", "3500,00"}, {"ID", "772"}, {"Person", "Ben"}});
    testing_ledger::addRecord(list, {{"Beleg", "3"}, {"Datum", "05.02.2024"}, {"Buchungstext", "Einkauf"},
                                     {"Kategorie", "Splittbuchung"}, {"Empfänger", "Markt"}, {"Aus", "15,50"},
                                     {"Bestand", "3484,50"}, {"ID", "773"}, {"Person", "Splitt"},
                                     {"Splittbuchung", parts}});
    testing_ledger::addRecord(list, {{"Beleg", "4"}, {"Datum", "07.02.2024"}, {"Buchungstext", "Tanken"},
                                     {"Kategorie", "Auto"}, {"Empfänger", "Tankstelle"}, {"Aus", "48,00"},
                                     {"Bestand", "3436,50"}, {"ID", "774"}, {"Datalink", "Rechnung.pdf"},
                                     {"Bildliste", "scan.png"}});
    return list;
}

TEST(BookingSearch, FindsABookingOnlyThroughAValueItShows) {
    struct Case {
        QString text;
        QString type;
        QStringList receipts;
    };
    const QChar F(0x0001);
    const QChar V(0x0008);
    const Case cases[] = {
        {"8", "Ausgaben", {"3", "4"}},  // "3484,50" and "48,00", not the field number of "Bestand"
        {"8", "Einnahmen", {}},
        {"48,00", "Ausgaben", {"4"}},  // an amount as shown
        {"1500", "Ausgaben", {"1"}},   // a balance
        {"07.02", "Ausgaben", {"4"}},
        {"3", "Ausgaben", {"3", "4"}},  // a receipt number, a balance
        {"MIETE", "Ausgaben", {"1"}},
        {"wohnen : miete", "Ausgaben", {"1"}},  // the category as the grid shows it
        {"Wohnen:Miete", "Ausgaben", {"1"}},    // and as it was typed
        {"tankstelle", "Ausgaben", {"4"}},
        {"Ben", "Einnahmen", {"2"}},
        {"splitt", "Ausgaben", {"3"}},
        // The parts of a split booking: person, text (either line, or both as shown), category, amount.
        {"cleo", "Ausgaben", {"3"}},
        {"stifte", "Ausgaben", {"3"}},
        {"hefte stifte", "Ausgaben", {"3"}},  // the line break as the split grid shows it
        {"bäcker", "Ausgaben", {"3"}},
        {"schule:", "Ausgaben", {"3"}},
        {"3,50", "Ausgaben", {"3"}},
        // Never across two values, nor in what is not shown.
        {"Februar Wohnen", "Ausgaben", {}},
        {QString("Februar") + F + "4" + V + "Wohnen", "Ausgaben", {}},
        {"brot lebensmittel", "Ausgaben", {}},
        {"77", "Ausgaben", {}},
        {"rechnung", "Ausgaben", {}},
        {"scan", "Ausgaben", {}},
    };
    const store::TcsvList list = ledgerWithShownValues();
    for (const Case& c : cases) {
        QStringList receipts;
        for (const qint64 row : ledger::searchBookings(list, c.text, c.type).rows)
            receipts << list.gfc("Beleg", row);
        EXPECT_EQ(receipts, c.receipts) << c.text.toStdString() << " / " << c.type.toStdString();
    }
}

TEST(BookingSearch, AmountThatIsNoNumberStopsTheSearch) {
    store::TcsvList list = ledgerWithBookings();
    list.sfc("Aus", "zehn", 2);
    EXPECT_THROW(ledger::searchBookings(list, "miete", "Ausgaben"), platform::ConversionError);
}

}  // namespace
