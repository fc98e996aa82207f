/*
 * Runs a BookingMatcher over every row of a ledger and keeps the rows whose amount field for the
 * search type holds a value, adding those amounts up in cents. searchAmountField picks that field,
 * so every type other than income reads "Aus".
 */
#include "ledger/booking_search.h"

#include "ledger/booking_match.h"
#include "ledger/split_parts.h"
#include "platform/formats.h"
#include "store/qk_csv.h"

namespace ledger {

QString searchAmountField(const QString& searchType) {
    return searchType == SearchIncome ? QStringLiteral("Ein") : QStringLiteral("Aus");
}

BookingSearchResult searchBookings(const store::TcsvList& bookings, const QString& text, const QString& searchType) {
    BookingSearchResult result;
    const BookingMatcher matcher(bookings, text);
    const QString amountField = searchAmountField(searchType);
    const QString categoryField = QStringLiteral("Kategorie");
    for (qint64 row = 0; row < bookings.DataList.size(); ++row) {
        if (!matcher.matches(row))
            continue;
        // Split bookings are listed only when the type is exactly SearchExpense; an income search
        // or any other type text skips them.
        const bool split = bookings.gfc(categoryField, row) == SplitCategory;
        if (split && searchType != SearchExpense)
            continue;
        const QString amount = bookings.gfc(amountField, row);
        // An empty field, such as an expense row on an income search, is neither listed nor
        // counted.
        if (amount.isEmpty())
            continue;
        // centsFromText throws on text that is no number, which ends the whole search.
        result.sumCents = platform::addCents(result.sumCents, platform::centsFromText(amount));
        result.rows.append(row);
    }
    return result;
}

}  // namespace ledger
