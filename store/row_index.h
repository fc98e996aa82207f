#pragma once
// The row index: sort keys, each pointing at a row of BookingList, kept sorted.

#include <QString>
#include <vector>

namespace store {

struct RowIndexEntry {
    QString key;      // the sort key as text
    qint64 row = 0;   // row of BookingList
};

class TRowIndex {
public:
    std::vector<RowIndexEntry> entries;

    qint64 count() const { return qint64(entries.size()); }
    void clear() { entries.clear(); }
    qint64 rowAt(qint64 position) const { return entries.at(size_t(position)).row; }
    const QString& keyAt(qint64 position) const { return entries.at(size_t(position)).key; }
};

// The index position shown in grid row `row`: from the top when sorted down,
// from the bottom otherwise.
inline qint64 indexPosition(qint64 row, qint64 count, bool downSort) {
    return downSort ? row : count - row - 1;
}

}  // namespace store
