#pragma once
// The bar-chart frame: one bar per row of its data grid, the value above each bar,
// the label under it, a left axis with up to twelve rounded tick labels, and the
// chart as a picture for the clipboard, a picture file or a landscape page.

#include <QString>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "output/chart_scale.h"
#include "ui_TFrBarChart.h"

class QImage;
class QLabel;
class QMenu;
class QPrinter;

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
    // Writes the chart area as a picture file whose format follows the file name's
    // extension (".bmp", ".png", ".jpg"); false when nothing was written, and then a
    // file of that name stays as it was.
    bool SaveToBitmapFile(const QString& fn);
    // Prints the chart area as one landscape page of printer, 50 units inside its
    // edges; turned by 90 degrees first when PrintProportional is set.
    bool PrintLandscape(QPrinter& printer);
    // The picture PrintLandscape prints.
    QImage landscapePicture() const;

    // Each bar takes the next colour of the colour table instead of the one green.
    bool RandomColor = false;
    bool PrintProportional = false;

    QMenu* PopCopy;

private:
    QString cellText(int row, int column) const;
    void copyPicture(QWidget* shown);
    void placeTickLabels(const ChartAxis& axis);

    std::array<QLabel*, MaxTickLabels> m_tickLabels{};
};

}  // namespace output
