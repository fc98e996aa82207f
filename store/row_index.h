#pragma once
// The row index: rows of BookingList in the order of their sort keys. The keys are
// not kept: they are made from the rows whenever they are needed.

#include <QString>
#include <vector>

namespace store {

struct RowIndexEntry {
    qint64 row = 0;   // row of BookingList
};

class TRowIndex {
public:
    std::vector<RowIndexEntry> entries;

    qint64 count() const { return qint64(entries.size()); }
    void clear() { entries.clear(); }
    // An index built apart takes this one's place without allocating.
    void swap(TRowIndex& other) noexcept { entries.swap(other.entries); }
    qint64 rowAt(qint64 position) const { return entries.at(size_t(position)).row; }
};

// The index position shown in grid row `row`: from the top when sorted down,
// from the bottom otherwise.
inline qint64 indexPosition(qint64 row, qint64 count, bool downSort) {
    return downSort ? row : count - row - 1;
}

}  // namespace store
