#pragma once
// The chart area of the bar-chart frame: paints its background, the plot area with
// its faint grid, and the bars with their labels; its child widgets give the layout.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <vector>

#include "output/chart_scale.h"

namespace output {

// It takes the focus by Tab and shows it by a frame; its context menu opens on the Menu
// key and Shift+F10 as on a right click (customContextMenuRequested).
class BarChartArea : public QWidget {
    Q_OBJECT
    // Set by the style files; the area is light in every style.
    Q_PROPERTY(QColor focusMarkColor MEMBER m_focusMarkColor)
public:
    explicit BarChartArea(QWidget* parent = nullptr);

    // A picture of `shown`, this area or a widget holding it, as it is copied, saved or
    // printed: without the focus frame.
    QImage pictureOf(QWidget* shown);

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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintGrid(QPainter& painter, const QRectF& plot) const;
    void paintBar(QPainter& painter, const ChartBar& bar) const;

    QWidget* m_plot = nullptr;
    std::vector<ChartBar> m_bars;
    double m_gridPitch = 30;
    QColor m_focusMarkColor;
    bool m_inPicture = false;
};

}  // namespace output
