#pragma once
// The chart area of the bar-chart frame: paints its background, the plot area with
// its faint grid, and the bars with their labels; its child widgets give the layout.

#include <QWidget>
#include <vector>

#include "output/chart_scale.h"

namespace output {

class BarChartArea : public QWidget {
    Q_OBJECT
public:
    explicit BarChartArea(QWidget* parent = nullptr);

    // The child whose rectangle is the plot area; bars are given in its coordinates.
    void setPlot(QWidget* plot) { m_plot = plot; }
    void setBars(std::vector<ChartBar> bars);
    // Distance of the grid lines; lines below 4 units apart are left out.
    void setGridPitch(double pitch);
    const std::vector<ChartBar>& bars() const { return m_bars; }

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintGrid(QPainter& painter, const QRectF& plot) const;
    void paintBar(QPainter& painter, const ChartBar& bar) const;

    QWidget* m_plot = nullptr;
    std::vector<ChartBar> m_bars;
    double m_gridPitch = 30;
};

}  // namespace output
