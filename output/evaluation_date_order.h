#pragma once
// Every booking's date read once, so that runs find a period's bookings by binary
// search when the ledger lies in date order, as the main window keeps it.

#include <QDate>
#include <optional>
#include <utility>
#include <vector>

#include "store/qk_csv.h"

namespace output {

// The Julian day of the booking's "Datum"; `today` completes a date written without a
// year; nullopt when it is no date.
std::optional<qint32> bookingDay(const store::TcsvList& ledger, qint64 row, const QDate& today);

class LedgerDateOrder {
public:
    // `today` completes dates written without a year.
    LedgerDateOrder(const store::TcsvList& ledger, const QDate& today);

    // Rows before the first "Datum" that is no date: all rows when every one is a date.
    qint64 datedRows() const { return qint64(m_days.size()); }
    qint64 rowCount() const { return m_rowCount; }
    // Every row dated and no date before that of the row above it.
    bool inDateOrder() const { return m_inDateOrder; }
    // Day number of a dated row.
    qint64 day(qint64 row) const { return m_days[size_t(row)]; }
    // The rows [first, last) dated first..last; only when inDateOrder().
    std::pair<qint64, qint64> rowsBetween(const QDate& first, const QDate& last) const;
    // Where the row's first part stands in the working list, whose split bookings take
    // one row per part.
    qint64 workingPosition(qint64 row) const;

private:
    std::vector<qint32> m_days;
    // (split booking's row, working rows it adds beyond one, summed up to it), by row.
    std::vector<std::pair<qint64, qint64>> m_extraRows;
    qint64 m_rowCount = 0;
    bool m_inDateOrder = true;
};

}  // namespace output
