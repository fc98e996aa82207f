/*
 * Renders the built-in SVG onto transparent pixmaps, scaled to fit and centred, and gathers
 * several square sizes into one icon.
 */
#include "platform/program_icon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace platform {

namespace {

const QString IconResource = QStringLiteral(":/icons/Kolvarent.svg");

}  // namespace

QPixmap programPicture(const QSize& area) {
    QPixmap picture(area);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(IconResource);
    QSize drawn = renderer.defaultSize();
    // The SVG's own size is scaled to fit: a 100×50 drawing in a 32×32 area becomes 32×16.
    drawn.scale(area, Qt::KeepAspectRatio);
    QPainter painter(&picture);
    // The leftover room is split evenly, so that 32×16 drawing starts 8 pixels down.
    renderer.render(&painter, QRectF(QPointF((area.width() - drawn.width()) / 2.0, (area.height() - drawn.height()) / 2.0),
                                     drawn));
    return picture;
}

QIcon programIcon() {
    QIcon icon;
    // One pixmap per common size, so Qt picks a drawn size instead of scaling one picture.
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(programPicture(QSize(side, side)));
    return icon;
}

}  // namespace platform
