/*
 * Paints the bookings grid's header as QHeaderView does, then adds a red arrow on the section
 * whose header text equals store::SortField. The arrow shows "^" or "v" depending on
 * store::DownSort. This shared store state is read at each paint, so a change of sort shows only
 * once the header repaints.
 */
#include "ledger/sort_header_view.h"

#include <QPainter>

#include "store/data.h"

namespace ledger {

namespace {

constexpr int ArrowWidth = 14;
const QColor ArrowColor(0xFF, 0x00, 0x00);

}  // namespace

SortHeaderView::SortHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
}

void SortHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The save and restore undo whatever state the base painting leaves on the painter before the
    // arrow is drawn.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();

    // No ledger open: no arrow.
    if (store::CurrentFileName.isEmpty() || !model())
        return;
    if (model()->headerData(logicalIndex, Qt::Horizontal).toString() != store::SortField)
        return;
    QRect arrow = rect.adjusted(1, 1, -1, -1);
    arrow.setLeft(arrow.right() - ArrowWidth);
    painter->save();
    painter->setPen(ArrowColor);
    painter->drawText(arrow, Qt::AlignRight | Qt::AlignVCenter,
                      store::DownSort ? QStringLiteral("^") : QStringLiteral("v"));
    painter->restore();
}

}  // namespace ledger
