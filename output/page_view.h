#pragma once
// The preview's image viewer: shows its page bitmap at a page scale inside a
// scrolling area with the background around it.

#include <QImage>
#include <QScrollArea>

namespace output {

class PageView : public QScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    // The picture shown; draw on it, then refresh().
    QImage& bitmap() { return m_bitmap; }
    const QImage& bitmap() const { return m_bitmap; }
    // Shows the bitmap anew after drawing or resizing it.
    void refresh();

    double scale() const { return m_scale; }
    // Scales are kept above zero, however small the window.
    void setScale(double scale);
    // The scale at which the whole bitmap is visible without scrolling.
    double bestFitScale() const;
    void scrollToTopLeft();

private:
    class Canvas;

    QImage m_bitmap;
    QImage m_scaled;  // the bitmap at m_scale, made by refresh()
    double m_scale = 0.4;
    Canvas* m_canvas;  // owned by the scroll area
};

}  // namespace output
