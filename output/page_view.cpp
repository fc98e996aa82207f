/*
 * Shows a QImage inside a scroll area at an adjustable scale. refresh() resamples the bitmap into
 * the cached m_scaled copy and sizes the inner canvas to match it. The canvas then paints only the
 * damaged part of that copy. Callers draw on bitmap(), then call refresh() or setScale();
 * bestFitScale() derives a scale from the viewport's room.
 */
#include "output/page_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace output {

namespace {
// Floor that setScale applies, so a zero or negative scale never reaches refresh().
constexpr double SmallestScale = 0.01;
}

// Paints the page picture at the size the view scaled it to.
class PageView::Canvas : public QWidget {
public:
    explicit Canvas(const PageView& view) : m_view(view) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (m_view.m_scaled.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(event->rect(), m_view.m_scaled, event->rect());
    }

private:
    const PageView& m_view;
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), m_canvas(new Canvas(*this)) {
    setWidget(m_canvas);
    // The canvas keeps the size that refresh() gives it, so the scroll ranges follow the scaled
    // picture rather than the viewport.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

void PageView::refresh() {
    if (m_bitmap.isNull()) {
        m_scaled = QImage();
    } else {
        // Example: a 2000 x 3000 bitmap at scale 0.4 gives 800 x 1200. The max(1, ...) keeps a
        // very small scale from producing an empty size.
        const QSize size(std::max(1, int(std::lround(m_bitmap.width() * m_scale))),
                         std::max(1, int(std::lround(m_bitmap.height() * m_scale))));
        // Averaged over the source pixels: a plain filtered draw samples a shrunk page
        // and drops most of its one-pixel lines.
        m_scaled = m_bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_canvas->resize(size);
    }
    m_canvas->update();
}

void PageView::setScale(double scale) {
    m_scale = std::max(scale, SmallestScale);
    refresh();
}

double PageView::bestFitScale() const {
    if (m_bitmap.isNull())
        return m_scale;
    const QSize room = maximumViewportSize();
    // The smaller ratio makes both sides fit: a 1000 x 2000 bitmap in a 500 x 500 room gives
    // min(0.5, 0.25) = 0.25.
    return std::min(double(room.width()) / m_bitmap.width(), double(room.height()) / m_bitmap.height());
}

void PageView::scrollToTopLeft() {
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

}  // namespace output
