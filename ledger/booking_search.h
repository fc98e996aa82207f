#pragma once
// Finding bookings that show a text, and adding up their amounts.

#include <QList>
#include <QString>

namespace store {
class TcsvList;
}

namespace ledger {

inline const QString SearchIncome = QStringLiteral("Einnahmen");
inline const QString SearchExpense = QStringLiteral("Ausgaben");

// "Ein" for an income search, "Aus" for any other type text.
QString searchAmountField(const QString& searchType);

struct BookingSearchResult {
    QList<qint64> rows;  // indexes into DataList, in stored order
    qint64 sumCents = 0;
};

// A booking is found when one of the values a user sees of it holds text (BookingMatcher);
// an empty text finds nothing. A record is listed when the field of the type holds an amount; split bookings
// only under "Ausgaben". Throws platform::ConversionError when a listed amount is no number.
BookingSearchResult searchBookings(const store::TcsvList& bookings, const QString& text, const QString& searchType);

}  // namespace ledger
