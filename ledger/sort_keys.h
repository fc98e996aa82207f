#pragma once
// The sort key of one booking for the field the grid is sorted by.

#include <QString>

namespace store {
class TcsvList;
}

namespace ledger {

// Year, month and day of a "dd.mm.yyyy" text as "yyyymmdd"; a shorter text yields
// what those positions hold.
QString dateSortKey(const QString& date);

// Appends the "Datum" key of record `row` to `key`, so that a caller can reuse one
// buffer for every record.
void appendRecordDateKey(QString& key, const store::TcsvList& list, qint64 row);

// The key of record `row` for `field`: dates as yyyymmdd plus the receipt number,
// amounts and receipt numbers padded with zeros, other fields as stored.
QString recordSortKey(const store::TcsvList& list, const QString& field, qint64 row);

}  // namespace ledger
