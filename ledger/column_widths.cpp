/*
 * Rounds the stored column widths and gives the text columns whatever width the fixed columns
 * leave in the grid.
 */
#include "ledger/column_widths.h"

#include <algorithm>
#include <cmath>

namespace ledger {

namespace {

constexpr int GridFrameAllowance = 23;  // borders and the vertical scroll bar
constexpr int CellPadding = 6;
constexpr int ResultAllowance = 25;

int rounded(double value) {
    return int(std::lround(value));
}

}  // namespace

QList<int> billColumnWidths(const QList<double>& widths, double gridWidth, bool showEmpf) {
    QList<int> result;
    for (double width : widths)
        result << rounded(width);
    // With fewer than six widths, the rounded widths are returned unchanged.
    if (result.size() < 6)
        return result;

    // Example: a grid of 800 with fixed columns summing to 300 leaves 800-300-23=477; three shares
    // give 477/3-6=153 each.
    const int shares = showEmpf ? 3 : 2;
    if (!showEmpf)
        result[5] = 0;
    // Positions 3 to 5 are left out of the fixed sum because they receive the shared rest.
    int fixed = 0;
    for (int i = 0; i < result.size(); ++i)
        if (i < 3 || i > 5)
            fixed += result[i];
    const int rest = rounded(gridWidth - fixed - GridFrameAllowance);
    // A window narrower than the fixed columns leaves the text columns empty, never negative.
    const int share = std::max(0, rest / shares - CellPadding);
    result[3] = share;
    result[4] = share;
    if (showEmpf)
        result[5] = share;
    return result;
}

int katResultNameWidth(double gridWidth, double firstWidth, double thirdWidth) {
    // Never negative, even when the other columns are wider than the grid.
    return std::max(0, rounded(gridWidth - (firstWidth + thirdWidth + ResultAllowance)));
}

int resultTextWidth(double gridWidth, double otherColumnsWidth) {
    return std::max(0, rounded(gridWidth - otherColumnsWidth - ResultAllowance));
}

}  // namespace ledger
