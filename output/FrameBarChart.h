#pragma once
// The bar-chart frame: one bar per row of its data grid, the value above each bar,
// the label under it, a left axis with up to twelve rounded tick labels, and the
// chart as a picture for the clipboard.

#include <QString>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "output/chart_scale.h"
#include "ui_TFrBarChart.h"

class QLabel;
class QMenu;

namespace output {

class TFrBarChart : public QWidget, public Ui::TFrBarChart {
    Q_OBJECT
public:
    // Columns of sgData.
    enum { scTxt = 0, scVal = 1 };

    explicit TFrBarChart(QWidget* parent = nullptr);

    // Fills sgData: one row per label and value text in the process number format
    // ("1234,5"). The chart changes with the next UpdateChart.
    void setDataList(const std::vector<std::pair<QString, QString>>& rows);

    // Rebuilds the bars and the axis from sgData; without rows the bars go and the
    // axis and grid stay as they were.
    void UpdateChart();
    // sgData is shown exactly when the box is ticked.
    void cbShowDatalistChange();
    void rtChartOuterResized();
    // The chart area (header, axis, plot, bars) as a picture on the clipboard.
    void CopyToClipboardBitmap();
    void CopyBitmapToClipboard();
    // The same with the data grid beside the chart when it is shown.
    void mnuCopyImgAndValueClick();

    // Each bar takes the next colour of the colour table instead of the one green.
    bool RandomColor = false;

    QMenu* PopCopy;

private:
    QString cellText(int row, int column) const;
    void placeTickLabels(const ChartAxis& axis);

    std::array<QLabel*, MaxTickLabels> m_tickLabels{};
};

}  // namespace output
