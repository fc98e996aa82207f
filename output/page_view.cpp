#include "output/page_view.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace output {

namespace {
constexpr double SmallestScale = 0.01;
}

// Paints the bitmap scaled to its own size; only the part in view is drawn.
class PageView::Canvas : public QWidget {
public:
    explicit Canvas(const PageView& view) : m_view(view) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const QImage& bitmap = m_view.bitmap();
        if (bitmap.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), bitmap);
    }

private:
    const PageView& m_view;
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), m_canvas(new Canvas(*this)) {
    setWidget(m_canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

void PageView::refresh() {
    if (!m_bitmap.isNull())
        m_canvas->resize(std::max(1, int(std::lround(m_bitmap.width() * m_scale))),
                         std::max(1, int(std::lround(m_bitmap.height() * m_scale))));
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
    return std::min(double(room.width()) / m_bitmap.width(), double(room.height()) / m_bitmap.height());
}

void PageView::scrollToTopLeft() {
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

}  // namespace output
