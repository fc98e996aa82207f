/*
 * Reads each booking's day number once, stopping at the first row that is no date, and notes
 * whether the days ever fall from one row to the next. For split bookings it also records a
 * running count of the working-list rows they add, so that workingPosition can map a ledger row to
 * its place in the expanded list by binary search.
 */
#include "output/evaluation_date_order.h"

#include <algorithm>

#include "output/evaluation_list.h"
#include "platform/formats.h"

namespace output {

std::optional<qint32> bookingDay(const store::TcsvList& ledger, qint64 row, const QDate& today) {
    static const QString datum = QStringLiteral("Datum");
    if (const qint32 day = ledger.dayOf(row); day != store::RowList::NoDay)
        return day;
    // Dates in another form than "dd.mm.yyyy" are rare: only they are read as text.
    const std::optional<QDate> date = platform::parseDate(ledger.gfcView(datum, row), today);
    return date ? std::optional<qint32>(qint32(date->toJulianDay())) : std::nullopt;
}

LedgerDateOrder::LedgerDateOrder(const store::TcsvList& ledger, const QDate& today)
    : m_rowCount(ledger.DataList.size()) {
    static const QString splitCategory = QStringLiteral("Splittbuchung");
    m_days.reserve(size_t(m_rowCount));
    std::vector<WorkingRow> parts;
    qint64 extra = 0;
    for (qint64 row = 0; row < m_rowCount; ++row) {
        const std::optional<qint32> dayNumber = bookingDay(ledger, row, today);
        // Nothing is stored from the first undated row on, so datedRows() counts only the rows
        // above it and rowsBetween must not be used.
        if (!dayNumber) {
            m_inDateOrder = false;
            break;
        }
        if (!m_days.empty() && *dayNumber < m_days.back())
            m_inDateOrder = false;
        m_days.push_back(*dayNumber);
        if (ledger.categoryNames().name(ledger.categoryId(row)) != splitCategory)
            continue;
        readWorkingRows(ledger, row, parts);
        if (parts.size() != 1) {
            // A split with three parts adds 2 to the running count, and the pair (row, 2) shifts
            // every later row by 2.
            extra += qint64(parts.size()) - 1;
            m_extraRows.emplace_back(row, extra);
        }
    }
}

// m_days must be sorted, which inDateOrder() ensures; the second search starts at begin.
std::pair<qint64, qint64> LedgerDateOrder::rowsBetween(const QDate& first, const QDate& last) const {
    const auto begin = std::lower_bound(m_days.cbegin(), m_days.cend(), first.toJulianDay());
    const auto end = std::upper_bound(begin, m_days.cend(), last.toJulianDay());
    return {begin - m_days.cbegin(), end - m_days.cbegin()};
}

qint64 LedgerDateOrder::workingPosition(qint64 row) const {
    const auto after = std::lower_bound(m_extraRows.cbegin(), m_extraRows.cend(), row,
                                        [](const auto& entry, qint64 r) { return entry.first < r; });
    // With pairs (3, 2) and (7, 3), row 3 stays at 3, row 5 moves to 7 and row 8 to 11: only
    // splits above the row shift it.
    return row + (after == m_extraRows.cbegin() ? 0 : std::prev(after)->second);
}

}  // namespace output
