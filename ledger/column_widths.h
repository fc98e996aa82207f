#pragma once
// Column widths that follow the window's width: the text columns share what the
// fixed columns leave over.

#include <QList>

namespace ledger {

// Bookings grid (widths by column position; at least six columns): positions 3 and 4,
// and 5 when the payee column is shown, share the rest of gridWidth; a hidden payee
// column gets width 0. Other positions keep their width (rounded).
QList<int> billColumnWidths(const QList<double>& widths, double gridWidth, bool showEmpf);

// Evaluation category grid: the category column takes the width the other two leave.
int katResultNameWidth(double gridWidth, double firstWidth, double thirdWidth);

// Evaluation result grid: the text column takes the width all other columns leave.
int resultTextWidth(double gridWidth, double otherColumnsWidth);

}  // namespace ledger
