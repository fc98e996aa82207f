#pragma once
// The lines of a CSV export of the open ledger: a header of the field names, then one
// line per booking in the bookings grid's order; every value followed by the separator,
// enclosed in double quotes with inner quotes doubled when it holds the separator, a
// quote or a line break.

#include <QChar>
#include <QString>
#include <QStringList>

namespace output {

inline constexpr QChar SemicolonSeparator = u';';
inline constexpr QChar TabSeparator = u'\t';

// Header and bookings of store::BookingList in the order of store::RowIndex as the grid
// shows it (store::MapRow); only the header when no ledger is open.
QStringList BookingExportLines(QChar separator);

}  // namespace output
