/*
 * Serves the bookings grid through a callback. The model stores only a row count and asks
 * m_cellText for each display text when the view requests it, so the data itself stays with the
 * caller. The column headers are the ledger field names from columnFields. setRowCount reports
 * rows inserted or removed at the end of the table. refresh tells the views that every cell and
 * header may have changed, for when the data behind the callback changes without a change in the
 * row count.
 */
#include "ledger/booking_grid_model.h"

#include <algorithm>

namespace ledger {

namespace {

bool isAmountColumn(int column)
{
    // This depends on the order of columnFields: indices 6 to 8 are the two amount columns and the
    // balance column, which are right-aligned.
    return column >= 6;  // "Ein", "Aus", "Bestand"
}

}  // namespace

BookingGridModel::BookingGridModel(CellText cellText, QObject* parent)
    : QAbstractTableModel(parent), m_cellText(std::move(cellText))
{
}

const QStringList& BookingGridModel::columnFields()
{
    static const QStringList fields = {
        QStringLiteral("Beleg"),     QStringLiteral("Datum"),     QStringLiteral("Person"),
        QStringLiteral("Buchungstext"), QStringLiteral("Kategorie"), QStringLiteral("Empfänger"),
        QStringLiteral("Ein"),       QStringLiteral("Aus"),       QStringLiteral("Bestand"),
    };
    return fields;
}

QString BookingGridModel::shownText(const QString& field, QString stored)
{
    // A blank goes on each side of every colon, so a stored "Wohnen:Miete" is shown as "Wohnen :
    // Miete".
    if (field == u"Kategorie")
        stored.replace(u':', QStringLiteral(" : "));
    return stored;
}

int BookingGridModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : m_rows;
}

int BookingGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnFields().size());
}

QVariant BookingGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_cellText(index.column(), index.row());
    if (role == Qt::TextAlignmentRole && isAmountColumn(index.column()))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant BookingGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnFields().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return columnFields().at(section);
}

void BookingGridModel::setRowCount(int rows)
{
    // A negative count counts as 0. Growing from 3 to 5 inserts rows 3 and 4; shrinking from 5 to
    // 2 removes rows 2 to 4.
    rows = std::max(rows, 0);
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
}

void BookingGridModel::refresh()
{
    // An empty model has no valid cell range to report, so only the header is updated.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), {Qt::DisplayRole});
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

}  // namespace ledger
