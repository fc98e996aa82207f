#pragma once
// Building and extending the row index, and the date order of the records.
// Keys compare by the shared German collation ignoring case; a key equal to keys
// already in the index stands before them, so equal keys end up in the reverse
// order of their insertion.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "store/row_index.h"

namespace store {
class TcsvList;
}

namespace ledger {

// The index of every record for `field`, as one insert per record in record order
// would leave it, built with precomputed collation keys and one stable sort.
void buildRowIndex(store::TRowIndex& index, const store::TcsvList& list, const QString& field);

// The index after the records were put in `order` (as DataList.reorder does): every
// entry follows its record to its new place; entries of records not in `order` go.
store::TRowIndex reorderedIndex(const store::TRowIndex& index, const std::vector<qint64>& order);

// The index after record `row` was removed: its entry goes, the later records' move up
// by one. The same index a rebuild gives, as the others keep their order.
store::TRowIndex indexWithoutRecord(const store::TRowIndex& index, qint64 row);

// Inserts the key of record `row` before every equal key.
void addToRowIndex(store::TRowIndex& index, const store::TcsvList& list, const QString& field, qint64 row);

using RecordVisit = std::function<void(qint64 row)>;

// The records in the order of a "Datum" index: by date and receipt number, equal
// keys with the later record first. `visit` is called once for every record while
// its row is read anyway, from the last record to the first: a caller that needs
// other fields of every record reads them there and touches each row only once.
std::vector<qint64> dateOrder(const store::TcsvList& list, const RecordVisit& visit = {});

// dateOrder for records that already lie in date order, as reorderedRows leaves them
// after dateOrder, found without sorting: each run of equal keys from its last record
// to its first. Only the record `unplaced` (a new or changed booking) may stand
// anywhere; it is put in its place by a binary search. Records that turn out not to
// lie in date order get dateOrder itself; `visit` is called once for every record
// either way.
std::vector<qint64> dateOrderOfSortedRows(const store::TcsvList& list, const RecordVisit& visit = {},
                                          qint64 unplaced = -1);

// The rows in the given order.
QStringList reorderedRows(const QStringList& rows, const std::vector<qint64>& order);

}  // namespace ledger
