/*
 * Shows pages as white boxes stacked down a grey desk inside a scroll area. showPages sizes the
 * inner Desk widget to fit every box at the zoom. Desk's paint event calls back into paintDesk,
 * which draws only the boxes the exposed area touches. Each page's picture is fetched through the
 * request by its index as a string and kept in a cache. Both a new request and showPages empty
 * that cache, so pictures from an earlier request or zoom are never reused.
 */
#include "platform/html_preview_panel.h"

#include <QPainter>
#include <QPaintEvent>
#include <climits>
#include <cmath>
#include <utility>

namespace platform {

namespace {

const QColor DeskColor(128, 128, 128);
const QColor BorderColor(0x77, 0x77, 0x77);
const QColor ShadowColor(0x55, 0x55, 0x55);

}  // namespace

class HtmlPreviewPanel::Desk : public QWidget {
public:
    explicit Desk(HtmlPreviewPanel* panel) : QWidget(panel), m_panel(panel) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        m_panel->paintDesk(painter, event->rect());
    }

private:
    HtmlPreviewPanel* m_panel;
};

HtmlPreviewPanel::HtmlPreviewPanel(QWidget* parent)
    : QScrollArea(parent), m_desk(new Desk(this)), m_pictures(64 * 1024 * 1024) {
    // The scroll area's own background, visible around a narrow desk, is filled with the same
    // grey.
    setBackgroundRole(QPalette::NoRole);
    QPalette desk = palette();
    desk.setColor(QPalette::Window, DeskColor);
    setPalette(desk);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(m_desk);
    // The desk stays empty until showPages gives it a size.
    m_desk->resize(0, 0);
}

void HtmlPreviewPanel::setImageObjectRequest(ImageObjectRequest request) {
    m_request = std::move(request);
    m_pictures.clear();
}

void HtmlPreviewPanel::showPages(int pageCount, const QSizeF& pageSize, int zoom) {
    m_pageCount = std::max(0, pageCount);
    m_zoom = zoom;
    // An A4 page of 793.7 x 1122.5 layout pixels at zoom 150 becomes a box of 1191 x 1684.
    m_boxSize = QSize(int(std::lround(pageSize.width() * zoom / 100.0)),
                      int(std::lround(pageSize.height() * zoom / 100.0)));
    m_pictures.clear();
    // One gap above the first box, then each box followed by a gap: 3 boxes 1684 high give 12 + 3
    // * 1696 = 5100.
    const int height = m_pageCount == 0 ? 0 : Gap + m_pageCount * (m_boxSize.height() + Gap);
    m_desk->resize(m_pageCount == 0 ? 0 : m_boxSize.width() + 2 * Gap, height);
    m_desk->update();
}

QRect HtmlPreviewPanel::pageRect(int page) const {
    // Boxes sit Gap in from the left, one below the other, each followed by Gap.
    return QRect(QPoint(Gap, Gap + page * (m_boxSize.height() + Gap)), m_boxSize);
}

QImage HtmlPreviewPanel::pagePicture(int page) {
    // A hit returns a copy of the cached picture; the cache keeps ownership of its own.
    if (QImage* cached = m_pictures.object(page))
        return *cached;
    if (!m_request)
        return {};
    QImage picture = m_request(QString::number(page));
    if (!picture.isNull())
        m_pictures.insert(page, new QImage(picture), int(std::min<qsizetype>(picture.sizeInBytes(), INT_MAX)));
    return picture;
}

void HtmlPreviewPanel::paintDesk(QPainter& painter, const QRect& exposed) {
    painter.fillRect(exposed, DeskColor);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QFont numberFont = [this] {
        QFont f = font();
        // At 100 % the digits are 26 pixels high, with a floor of 8: zoom 20 gives 5, so 8 is
        // used.
        f.setPixelSize(std::max(8, 26 * m_zoom / 100));
        return f;
    }();
    for (int page = 0; page < m_pageCount; ++page) {
        const QRect box = pageRect(page);
        // Widened by 8 so that a box whose shadow alone lies in the exposed area is still
        // repainted.
        if (!box.adjusted(0, 0, 8, 8).intersects(exposed))
            continue;
        // The shadow goes down first and the white page over it, so only its right and bottom
        // edges show.
        painter.fillRect(box.translated(3, 3), ShadowColor);
        painter.fillRect(box, Qt::white);
        const QImage picture = pagePicture(page);
        // The picture is stretched into the box, so a picture of another size still fills the
        // page.
        if (!picture.isNull())
            painter.drawImage(box, picture);
        painter.setPen(BorderColor);
        // Shrinking by one keeps the outline's right and bottom edges inside the box.
        painter.drawRect(box.adjusted(0, 0, -1, -1));

        // The page number, faint, at the top right of the page.
        painter.setFont(numberFont);
        const QString number = QString::number(page + 1);
        QRect label = painter.fontMetrics().boundingRect(number).adjusted(-10, -5, 10, 5);
        // The label sits 2 % of the box width in from the right and 1.5 % of its height below the
        // top: about 15 and 17 pixels for a 794 x 1123 box.
        label.moveTopRight(QPoint(box.right() - box.width() / 50, box.top() + box.height() * 15 / 1000));
        painter.save();
        painter.setOpacity(0.5);
        painter.setBrush(QColor(0xee, 0xee, 0xee));
        painter.setPen(QColor(0xaa, 0xaa, 0xaa));
        painter.drawRoundedRect(label, 5, 5);
        painter.setPen(Qt::gray);
        painter.drawText(label, Qt::AlignCenter, number);
        painter.restore();
    }
}

}  // namespace platform
