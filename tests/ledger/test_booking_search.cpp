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

TEST(BookingSearch, FindsTextAnywhereInTheRecordByType) {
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

TEST(BookingSearch, AmountThatIsNoNumberStopsTheSearch) {
    store::TcsvList list = ledgerWithBookings();
    list.sfc("Aus", "zehn", 2);
    EXPECT_THROW(ledger::searchBookings(list, "miete", "Ausgaben"), platform::ConversionError);
}

}  // namespace
