#pragma once
// Whether a booking holds a searched text in one of the values a user sees of it:
// receipt number, date, text, category, payee, person, amounts and balance, as the
// bookings grid shows them, and each split part's person, text, category and amount.
// Each value is searched on its own, so a text never spans two of them; the ID, the
// links and the stored form of the record (field numbers, separators) are not searched.

#include <QString>
#include <vector>

#include "store/qk_csv.h"

namespace ledger {

class BookingMatcher {
public:
    // Letter case and Unicode form do not matter; an empty text matches nothing.
    BookingMatcher(const store::TcsvList& list, const QString& text);

    bool matches(qint64 row) const;

private:
    bool holds(const QString& value) const;
    bool holdsCategory(const QString& stored) const;

    const store::TcsvList& m_list;
    QString m_needle;  // in search form
    bool m_needleIsAscii;
    bool m_storedRowFirst;  // rows that lack the text as stored are passed over at once
    std::vector<std::pair<QString, store::FieldKey>> m_shownFields;
    store::FieldKey m_parts;
};

}  // namespace ledger
