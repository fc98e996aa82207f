#pragma once
// What every new or loaded ledger gets: the opening-balance booking, the highest
// booking ID, and the definition of a field the ledger lacks.

#include <QDate>
#include <QString>

namespace store {
class TcsvList;
}

namespace ledger {

// The opening-balance booking: an income of 0 dated today whose text asks the user
// to edit it to the opening balance.
QString openingBookingLine(const store::TcsvList& list, qint64 id, const QDate& today);
// The opening booking's ID: one above the highest; at the top of the range the highest
// itself, and new bookings are refused then.
qint64 openingBookingId(qint64 maxId);

// One above the largest field number of the definitions (a number that is no
// integer counts 0).
QString nextFieldNumber(const store::TcsvList& list);

// Defines `field` when no definition has that name (ignoring case), in memory and
// in the header lines; true when it was added.
bool addFieldDefinition(store::TcsvList& list, const QString& field);

}  // namespace ledger
