#pragma once
// The model behind the bookings grid: it holds no cell texts, only the row count;
// every cell is asked for when the view paints it.

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

namespace ledger {

class BookingGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // (column, row) -> the cell's text.
    using CellText = std::function<QString(int column, int row)>;

    BookingGridModel(CellText cellText, QObject* parent);

    // The ledger field each column shows, in design order; the header shows it too.
    static const QStringList& columnFields();
    // A stored value of field as its cell shows it: a category's ":" gets a blank on
    // either side; every other value is shown as stored.
    static QString shownText(const QString& field, QString stored);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows are added or removed at the end, so the selection of the others stays.
    void setRowCount(int rows);
    // Every visible cell is fetched anew.
    void refresh();

private:
    CellText m_cellText;
    int m_rows = 0;
};

}  // namespace ledger
