#pragma once
// A scrollable print preview: paper pages one below the other on a grey desk, each
// page's picture asked for by its index ("0", "1", ...) and drawn at the chosen zoom.

#include <QCache>
#include <QImage>
#include <QScrollArea>
#include <QSizeF>
#include <functional>

namespace platform {

class HtmlPreviewPanel : public QScrollArea {
    Q_OBJECT
public:
    // The picture of the page the address names; a null image: none.
    using ImageObjectRequest = std::function<QImage(const QString& url)>;

    explicit HtmlPreviewPanel(QWidget* parent = nullptr);

    void setImageObjectRequest(ImageObjectRequest request);
    // Shows pageCount pages of pageSize (layout pixels) at zoom percent.
    void showPages(int pageCount, const QSizeF& pageSize, int zoom);

    int pageCount() const { return m_pageCount; }
    int zoom() const { return m_zoom; }
    // A page's box on the scrolled desk.
    QRect pageRect(int page) const;
    // The page picture as the request gave it (cached), null when there is none.
    QImage pagePicture(int page);

    static constexpr int Gap = 12;

private:
    class Desk;
    void paintDesk(QPainter& painter, const QRect& exposed);

    Desk* m_desk;
    ImageObjectRequest m_request;
    int m_pageCount = 0;
    QSize m_boxSize;
    int m_zoom = 100;
    QCache<int, QImage> m_pictures;
};

}  // namespace platform
