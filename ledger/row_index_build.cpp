#include "ledger/row_index_build.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <optional>

#include "ledger/sort_keys.h"
#include "platform/collation.h"
#include "store/qk_csv.h"

namespace ledger {

namespace {

// Keys of digits and commas, with at most a leading minus, collate in the order of
// their characters: the collation puts "-" and "," before the digits, as the
// character codes do, and such keys never hold "-" and "," at the same place
// unless one starts with ",", which is left to the collation.
bool collatesByCodes(const QString& key)
{
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if ((c >= u'0' && c <= u'9') || (c == u',' && i > 0) || (c == u'-' && i == 0))
            continue;
        return false;
    }
    return true;
}

// Such keys are ASCII without zero characters: their first 16 characters packed
// into two numbers, zero-padded, order them as the whole texts do up to that length.
constexpr qsizetype PackedLength = 16;

struct PackedKey {
    quint64 high = 0;
    quint64 low = 0;
    quint32 entry = 0;
};

PackedKey packKey(const QString& key, quint32 entry)
{
    PackedKey packed;
    packed.entry = entry;
    for (qsizetype i = 0; i < PackedLength; ++i) {
        const quint64 code = i < key.size() ? key.at(i).unicode() : 0;
        quint64& half = i < 8 ? packed.high : packed.low;
        half = (half << 8) | code;
    }
    return packed;
}

bool packedBefore(const PackedKey& a, const PackedKey& b)
{
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

std::vector<store::RowIndexEntry> sortedByCodes(std::vector<store::RowIndexEntry> entries)
{
    std::vector<PackedKey> packed;
    packed.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        packed.push_back(packKey(entries[i].key, quint32(i)));
    std::stable_sort(packed.begin(), packed.end(), [&](const PackedKey& a, const PackedKey& b) {
        if (a.high != b.high || a.low != b.low)
            return packedBefore(a, b);
        return entries[a.entry].key < entries[b.entry].key;  // longer than 16, or equal
    });
    std::vector<store::RowIndexEntry> sorted;
    sorted.reserve(entries.size());
    for (const PackedKey& key : packed)
        sorted.push_back(std::move(entries[key.entry]));
    return sorted;
}

// Entries from the last record to the first, stably sorted: equal keys keep the
// later record in front, as inserting each before its equals would.
std::vector<store::RowIndexEntry> sortedEntries(const store::TcsvList& list, const QString& field)
{
    const qint64 count = list.DataList.size();
    std::vector<store::RowIndexEntry> entries;
    entries.reserve(size_t(count));
    bool byCodes = true;
    for (qint64 row = count - 1; row >= 0; --row) {
        QString key = recordSortKey(list, field, row);
        byCodes = byCodes && collatesByCodes(key);
        entries.push_back({std::move(key), row});
    }

    if (byCodes)
        return sortedByCodes(std::move(entries));

    // Ledgers repeat their texts: collate each distinct text once and sort by its rank.
    QHash<QString, qsizetype> distinct;
    std::vector<qsizetype> textOf(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        auto known = distinct.constFind(entries[i].key);
        if (known == distinct.cend())
            known = distinct.insert(entries[i].key, distinct.size());
        textOf[i] = known.value();
    }
    std::vector<QByteArray> collation(size_t(distinct.size()));
    for (auto it = distinct.cbegin(); it != distinct.cend(); ++it)
        collation[size_t(it.value())] = platform::collationKey(it.key());
    std::vector<qsizetype> byCollation(collation.size());
    std::iota(byCollation.begin(), byCollation.end(), 0);
    std::sort(byCollation.begin(), byCollation.end(),
              [&](qsizetype a, qsizetype b) { return collation[size_t(a)] < collation[size_t(b)]; });
    // Texts that collate equal (such as "miete" and "Miete") share a rank.
    std::vector<qsizetype> rank(collation.size());
    for (size_t i = 0; i < byCollation.size(); ++i) {
        const bool sameAsBefore = i > 0 && collation[size_t(byCollation[i])] == collation[size_t(byCollation[i - 1])];
        rank[size_t(byCollation[i])] = sameAsBefore ? rank[size_t(byCollation[i - 1])] : qsizetype(i);
    }

    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rank[size_t(textOf[a])] < rank[size_t(textOf[b])]; });
    std::vector<store::RowIndexEntry> sorted;
    sorted.reserve(entries.size());
    for (const size_t i : order)
        sorted.push_back(std::move(entries[i]));
    return sorted;
}

// The "Datum" order without a key text per record. When every key collates by its
// codes and fits the packed length, equal packed keys are equal keys, so the packed
// keys alone give the order the index would have. nullopt for any other ledger.
// Every record is visited, whatever the outcome.
std::optional<std::vector<qint64>> dateOrderByPackedKeys(const store::TcsvList& list, const RecordVisit& visit)
{
    const qint64 count = list.DataList.size();
    std::vector<PackedKey> packed;
    packed.reserve(size_t(count));
    bool packable = true;
    QString key;  // one buffer for every record
    for (qint64 row = count - 1; row >= 0; --row) {
        if (visit)
            visit(row);
        if (!packable)
            continue;
        key.truncate(0);
        appendRecordDateKey(key, list, row);
        packable = key.size() <= PackedLength && collatesByCodes(key);
        packed.push_back(packKey(key, quint32(row)));  // the entry is the record itself
    }
    if (!packable)
        return std::nullopt;
    std::stable_sort(packed.begin(), packed.end(), packedBefore);
    std::vector<qint64> order;
    order.reserve(packed.size());
    for (const PackedKey& entry : packed)
        order.push_back(entry.entry);
    return order;
}

}  // namespace

void buildRowIndex(store::TRowIndex& index, const store::TcsvList& list, const QString& field)
{
    index.entries = sortedEntries(list, field);
}

void addToRowIndex(store::TRowIndex& index, const store::TcsvList& list, const QString& field, qint64 row)
{
    store::RowIndexEntry entry{recordSortKey(list, field, row), row};
    const auto position = std::lower_bound(index.entries.begin(), index.entries.end(), entry.key,
                                           [](const store::RowIndexEntry& existing, const QString& key) {
                                               return platform::compareText(existing.key, key) < 0;
                                           });
    index.entries.insert(position, std::move(entry));
}

std::vector<qint64> dateOrder(const store::TcsvList& list, const RecordVisit& visit)
{
    if (auto order = dateOrderByPackedKeys(list, visit))
        return std::move(*order);
    const std::vector<store::RowIndexEntry> entries = sortedEntries(list, QStringLiteral("Datum"));
    std::vector<qint64> order;
    order.reserve(entries.size());
    for (const store::RowIndexEntry& entry : entries)
        order.push_back(entry.row);
    return order;
}

std::vector<qint64> dateOrderOfSortedRows(const store::TcsvList& list, const RecordVisit& visit)
{
    // Keys compare as the sort does: by their codes where that is the collation's order,
    // else by the collation.
    const auto compareKeys = [](const QString& a, const QString& b) {
        if (a == b)
            return 0;
        if (collatesByCodes(a) && collatesByCodes(b))
            return a < b ? -1 : 1;
        return platform::compareText(a, b);
    };

    const qint64 count = list.DataList.size();
    std::vector<qint64> runStarts;  // from the last run to the first
    QString key;
    QString next;  // the key of the record after `row`
    for (qint64 row = count - 1; row >= 0; --row) {
        if (visit)
            visit(row);
        key.truncate(0);
        appendRecordDateKey(key, list, row);
        if (row < count - 1) {
            const int order = compareKeys(key, next);
            if (order > 0) {
                // Out of order: the sort decides, and visits only the records not yet visited.
                return dateOrder(list, [&](qint64 rest) {
                    if (visit && rest < row)
                        visit(rest);
                });
            }
            if (order < 0)
                runStarts.push_back(row + 1);
        }
        key.swap(next);
    }
    if (count > 0)
        runStarts.push_back(0);

    std::vector<qint64> order;
    order.reserve(size_t(count));
    for (size_t run = runStarts.size(); run-- > 0;) {
        const qint64 end = run > 0 ? runStarts[run - 1] : count;
        for (qint64 row = end - 1; row >= runStarts[run]; --row)
            order.push_back(row);
    }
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

}  // namespace ledger
