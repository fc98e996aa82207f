#include "ledger/row_index_build.h"

#include <QHash>
#include <algorithm>
#include <numeric>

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

// Keys compare as the sort does: by their codes where that is the collation's order,
// else by the collation.
int compareKeys(const QString& a, const QString& b)
{
    if (a == b)
        return 0;
    if (collatesByCodes(a) && collatesByCodes(b))
        return a < b ? -1 : 1;
    return platform::compareText(a, b);
}

// Compares the date keys of two records: as numbers where both are plain, which spares
// most comparisons their texts, else by the texts.
class DateKeys {
public:
    explicit DateKeys(const store::TcsvList& list) : m_list(list), m_writer(list, QStringLiteral("Datum")) {}

    int compare(qint64 a, qint64 b) const
    {
        const qint64 plainA = m_list.plainDateKey(a);
        const qint64 plainB = m_list.plainDateKey(b);
        if (plainA >= 0 && plainB >= 0)
            return plainA < plainB ? -1 : int(plainA > plainB);
        m_writer.write(m_a, a);
        m_writer.write(m_b, b);
        return compareKeys(m_a, m_b);
    }

private:
    const store::TcsvList& m_list;
    const SortKeyWriter m_writer;
    mutable QString m_a;  // buffers for the texts
    mutable QString m_b;
};

// The date keys of all records as numbers, from the last record to the first, when
// every one is plain; else empty.
std::vector<PackedKey> plainDateKeys(const store::TcsvList& list)
{
    std::vector<PackedKey> packed;
    packed.reserve(size_t(list.DataList.size()));
    for (qint64 row = list.DataList.size() - 1; row >= 0; --row) {
        const qint64 key = list.plainDateKey(row);
        if (key < 0)
            return {};
        packed.push_back({quint64(key), 0, quint32(row)});
    }
    return packed;
}

std::vector<qint64> rowsOf(const std::vector<PackedKey>& packed)
{
    std::vector<qint64> rows;
    rows.reserve(packed.size());
    for (const PackedKey& entry : packed)
        rows.push_back(entry.entry);
    return rows;
}

// The rows from the last record to the first, stably sorted by their keys: equal
// keys keep the later record in front, as inserting each before its equals would.
// `visit` sees every record once, while its key is made.
std::vector<qint64> sortedRows(const store::TcsvList& list, const QString& field, const RecordVisit& visit = {})
{
    const qint64 count = list.DataList.size();
    if (field == u"Datum") {
        std::vector<PackedKey> plain = plainDateKeys(list);
        if (!plain.empty()) {
            for (qint64 row = count - 1; visit && row >= 0; --row)
                visit(row);
            std::stable_sort(plain.begin(), plain.end(), packedBefore);
            return rowsOf(plain);
        }
    }
    const SortKeyWriter writer(list, field);
    QString key;  // one buffer for every record

    // Keys of digits and commas up to the packed length: two numbers each.
    std::vector<PackedKey> packed;
    packed.reserve(size_t(count));
    bool packable = true;
    qint64 row = count - 1;
    for (; row >= 0 && packable; --row) {
        if (visit)
            visit(row);
        writer.write(key, row);
        packable = key.size() <= PackedLength && collatesByCodes(key);
        packed.push_back(packKey(key, quint32(row)));
    }
    if (packable) {
        std::stable_sort(packed.begin(), packed.end(), packedBefore);
        return rowsOf(packed);
    }
    std::vector<PackedKey>().swap(packed);
    for (; row >= 0; --row) {
        if (visit)
            visit(row);
    }

    // Ledgers repeat their texts: collate each distinct text once and sort by its rank.
    QHash<QString, qsizetype> distinct;
    std::vector<qsizetype> textOf(static_cast<size_t>(count));  // by position in the walk from the last record
    for (qint64 r = count - 1; r >= 0; --r) {
        writer.write(key, r);
        auto known = distinct.constFind(key);
        if (known == distinct.cend())
            known = distinct.insert(key, distinct.size());
        textOf[size_t(count - 1 - r)] = known.value();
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

    std::vector<qint64> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qint64 a, qint64 b) {
        return rank[size_t(textOf[size_t(a)])] < rank[size_t(textOf[size_t(b)])];
    });
    for (qint64& entry : order)
        entry = count - 1 - entry;  // from the position in the walk to the record
    return order;
}

}  // namespace

void buildRowIndex(store::TRowIndex& index, const store::TcsvList& list, const QString& field)
{
    index.entries.clear();
    // Rows kept in date order give the date index without a sort.
    const std::vector<qint64> rows = field == u"Datum" ? dateOrderOfSortedRows(list) : sortedRows(list, field);
    index.entries.reserve(rows.size());
    for (const qint64 row : rows)
        index.entries.push_back({row});
}

store::TRowIndex reorderedIndex(const store::TRowIndex& index, const std::vector<qint64>& order)
{
    std::vector<qint64> placeOf(order.size(), -1);
    for (size_t place = 0; place < order.size(); ++place) {
        if (order[place] >= 0 && size_t(order[place]) < placeOf.size())
            placeOf[size_t(order[place])] = qint64(place);
    }
    store::TRowIndex moved;
    moved.entries.reserve(index.entries.size());
    for (const store::RowIndexEntry& entry : index.entries) {
        if (entry.row >= 0 && size_t(entry.row) < placeOf.size() && placeOf[size_t(entry.row)] >= 0)
            moved.entries.push_back({placeOf[size_t(entry.row)]});
    }
    return moved;
}

store::TRowIndex indexWithoutRecord(const store::TRowIndex& index, qint64 row)
{
    store::TRowIndex remaining;
    remaining.entries.reserve(index.entries.size());
    for (const store::RowIndexEntry& entry : index.entries) {
        if (entry.row != row)
            remaining.entries.push_back({entry.row > row ? entry.row - 1 : entry.row});
    }
    return remaining;
}

void addToRowIndex(store::TRowIndex& index, const store::TcsvList& list, const QString& field, qint64 row)
{
    const SortKeyWriter writer(list, field);
    QString key;
    writer.write(key, row);
    QString existing;
    const auto position = std::lower_bound(index.entries.begin(), index.entries.end(), key,
                                           [&](const store::RowIndexEntry& entry, const QString& wanted) {
                                               writer.write(existing, entry.row);
                                               return platform::compareText(existing, wanted) < 0;
                                           });
    index.entries.insert(position, {row});
}

std::vector<qint64> dateOrder(const store::TcsvList& list, const RecordVisit& visit)
{
    return sortedRows(list, QStringLiteral("Datum"), visit);
}

std::vector<qint64> dateOrderOfSortedRows(const store::TcsvList& list, const RecordVisit& visit, qint64 unplaced)
{
    const qint64 count = list.DataList.size();
    const DateKeys keys(list);
    std::vector<qint64> runStarts;  // from the last run to the first
    qint64 next = -1;  // the record after `row`, the unplaced one skipped
    for (qint64 row = count - 1; row >= 0; --row) {
        if (visit)
            visit(row);
        if (row == unplaced)
            continue;
        if (next >= 0) {
            const int order = keys.compare(row, next);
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
        next = row;
    }
    if (count > 0)
        runStarts.push_back(0);

    std::vector<qint64> order;
    order.reserve(size_t(count));
    for (size_t run = runStarts.size(); run-- > 0;) {
        const qint64 end = run > 0 ? runStarts[run - 1] : count;
        for (qint64 row = end - 1; row >= runStarts[run]; --row) {
            if (row != unplaced)
                order.push_back(row);
        }
    }
    if (unplaced < 0 || unplaced >= count)
        return order;

    // Its place: after smaller keys and after equal keys of later records.
    const auto place = std::partition_point(order.begin(), order.end(), [&](qint64 row) {
        const int compared = keys.compare(row, unplaced);
        return compared < 0 || (compared == 0 && row > unplaced);
    });
    order.insert(place, unplaced);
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
