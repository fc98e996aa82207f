/*
 * Paints the chart area: a background fill, the plot child's rectangle with a grid, and the bars
 * in plot coordinates. Bars and grid pitch come from outside through setBars and setGridPitch, and
 * each of these schedules a repaint. pictureOf raises m_inPicture while it grabs the widget, so
 * paintEvent leaves out the focus frame only in pictures. Keyboard users reach the context menu
 * through the same customContextMenuRequested signal that a right click uses.
 */
#include "output/bar_chart_area.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include "platform/bidi_isolate.h"

namespace output {

namespace {

const QColor areaColor = QColor::fromRgba(0xFFF8F8F8);
const QColor plotColor = QColor::fromRgba(0xFFF2F2F2);
const QColor gridColor = QColor(128, 128, 128, 64);
constexpr double minGridPitch = 4;

}  // namespace

BarChartArea::BarChartArea(QWidget* parent)
    : QWidget(parent), m_focusMarkColor(palette().color(QPalette::Highlight)) {
    setFocusPolicy(Qt::StrongFocus);
}

QImage BarChartArea::pictureOf(QWidget* shown) {
    // The rollback restores false when the grab returns or throws; grab paints synchronously, so
    // paintEvent sees the raised flag.
    const QScopedValueRollback<bool> plain(m_inPicture, true);
    return shown->grab().toImage();
}

void BarChartArea::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted even when no custom menu is set, so the key never reaches the parent.
    event->accept();
    if (contextMenuPolicy() == Qt::CustomContextMenu)
        emit customContextMenuRequested(rect().center());
}

void BarChartArea::setBars(std::vector<ChartBar> bars) {
    m_bars = std::move(bars);
    update();
}

void BarChartArea::setGridPitch(double pitch) {
    m_gridPitch = pitch;
    update();
}

void BarChartArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), areaColor);
    if (!m_plot)
        return;
    // The plot child's origin is mapped into this widget, so the fill and grid match the child
    // wherever the layout puts it.
    const QRectF plot = QRectF(m_plot->mapTo(this, QPoint(0, 0)), QSizeF(m_plot->size()));
    painter.fillRect(plot, plotColor);
    paintGrid(painter, plot);
    painter.save();
    // Bar rectangles are relative to the plot's top-left, so the painter moves there and restores
    // afterwards.
    painter.translate(plot.topLeft());
    for (const ChartBar& bar : m_bars)
        paintBar(painter, bar);
    painter.restore();
    if (hasFocus() && !m_inPicture) {
        constexpr int width = 2;
        painter.setPen(QPen(m_focusMarkColor, width));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the whole 2-unit stroke lies inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    }
}

void BarChartArea::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus frame depends on hasFocus, so gaining or losing focus must repaint.
    update();
}

void BarChartArea::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void BarChartArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The frame rebuilds the bars from this signal.
    emit resized();
}

void BarChartArea::paintGrid(QPainter& painter, const QRectF& plot) const {
    // The guard also stops the loops from never ending on a pitch of zero or less.
    if (m_gridPitch < minGridPitch)
        return;
    painter.save();
    painter.setClipRect(plot);
    painter.setPen(QPen(gridColor, 1));
    // Horizontal lines start one pitch above the bottom, matching tick heights measured from the
    // base; vertical lines reuse the pitch, which gives squares.
    for (double y = plot.bottom() - m_gridPitch; y > plot.top(); y -= m_gridPitch)
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    for (double x = plot.left() + m_gridPitch; x < plot.right(); x += m_gridPitch)
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.restore();
}

void BarChartArea::paintBar(QPainter& painter, const ChartBar& bar) const {
    painter.fillRect(bar.body, bar.color);
    painter.setPen(Qt::black);
    painter.drawText(bar.valueRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, bar.valueText);
    // The label is shortened to the label box's width before it is isolated.
    const QString label = platform::isolated(
        fontMetrics().elidedText(bar.label, Qt::ElideRight, qMax(0, int(bar.labelRect.width()))));
    painter.drawText(bar.labelRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, label);
}

}  // namespace output
