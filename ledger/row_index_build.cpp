#include "ledger/row_index_build.h"

#include <algorithm>

#include "ledger/sort_keys.h"
#include "platform/collation.h"
#include "store/qk_csv.h"

namespace ledger {

namespace {

bool collatesBefore(const store::RowIndexEntry& a, const store::RowIndexEntry& b)
{
    return a.collation < b.collation;
}

// Entries from the last record to the first, stably sorted: equal keys keep the
// later record in front, as inserting each before its equals would.
std::vector<store::RowIndexEntry> sortedEntries(const store::TcsvList& list, const QString& field)
{
    const qint64 count = list.DataList.size();
    std::vector<store::RowIndexEntry> entries;
    entries.reserve(size_t(count));
    for (qint64 row = count - 1; row >= 0; --row) {
        QString key = recordSortKey(list, field, row);
        QByteArray collation = platform::collationKey(key);
        entries.push_back({std::move(key), std::move(collation), row});
    }
    std::stable_sort(entries.begin(), entries.end(), collatesBefore);
    return entries;
}

}  // namespace

void buildRowIndex(store::TRowIndex& index, const store::TcsvList& list, const QString& field)
{
    index.entries = sortedEntries(list, field);
}

void addToRowIndex(store::TRowIndex& index, const store::TcsvList& list, const QString& field, qint64 row)
{
    store::RowIndexEntry entry;
    entry.key = recordSortKey(list, field, row);
    entry.collation = platform::collationKey(entry.key);
    entry.row = row;
    const auto position = std::lower_bound(index.entries.begin(), index.entries.end(), entry, collatesBefore);
    index.entries.insert(position, std::move(entry));
}

std::vector<qint64> dateOrder(const store::TcsvList& list)
{
    const std::vector<store::RowIndexEntry> entries = sortedEntries(list, QStringLiteral("Datum"));
    std::vector<qint64> order;
    order.reserve(entries.size());
    for (const store::RowIndexEntry& entry : entries)
        order.push_back(entry.row);
    return order;
}

QStringList reorderedRows(const QStringList& rows, const std::vector<qint64>& order)
{
    QStringList result;
    result.reserve(qsizetype(order.size()));
    for (const qint64 row : order)
        result.append(rows.at(row));
    return result;
}

qint64 indexPosition(qint64 row, qint64 count, bool downSort)
{
    return downSort ? row : count - row - 1;
}

}  // namespace ledger
