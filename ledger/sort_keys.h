#pragma once
// The sort key of one booking for the field the grid is sorted by.

#include <QString>

#include "store/row_list.h"

namespace store {
class TcsvList;
}

namespace ledger {

// Year, month and day of a "dd.mm.yyyy" text as "yyyymmdd"; a shorter text yields
// what those positions hold.
QString dateSortKey(const QString& date);

// Writes the keys of one field for many records into a caller's buffer: the field
// is resolved once, and no key needs a string of its own.
class SortKeyWriter {
public:
    SortKeyWriter(const store::TcsvList& list, const QString& field);
    // key := the key of record `row`.
    void write(QString& key, qint64 row) const;

private:
    enum class Kind { Date, Amount, Receipt, Plain };
    const store::TcsvList& m_list;
    Kind m_kind;
    store::FieldKey m_field;
    store::FieldKey m_receipt;
};

// The key of record `row` for `field`: dates as yyyymmdd plus the receipt number,
// amounts and receipt numbers padded with zeros, other fields as stored. A negative
// amount keeps its minus in front and has its digits turned round (9 - d), so that
// negative amounts order as numbers and before every other amount.
QString recordSortKey(const store::TcsvList& list, const QString& field, qint64 row);

}  // namespace ledger
