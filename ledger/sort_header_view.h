#pragma once
// The header of the bookings grid: clickable, movable columns, and a red arrow
// on the column the grid is sorted by ("^" ascending, "v" descending).

#include <QHeaderView>

namespace ledger {

class SortHeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit SortHeaderView(QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

}  // namespace ledger
