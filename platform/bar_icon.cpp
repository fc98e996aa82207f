/*
 * Recolours tool-bar icons that would disappear against their bar. pictureColour averages a
 * picture's opaque pixels, and setBarIcon compares that mean with the bar's window colour by
 * contrast ratio. Under 3:1, every size of the icon is replaced by its shape filled with the
 * button's text colour.
 */
#include "platform/bar_icon.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPixmap>

#include "platform/contrast.h"

namespace platform {

namespace {

constexpr double IconContrast = 3.0;

QPixmap inked(QPixmap shape, const QColor& ink) {
    QPainter painter(&shape);
    // SourceIn keeps the ink only where the shape has alpha, at that alpha, so soft edges of the
    // picture survive.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), ink);
    return shape;
}

}  // namespace

QColor pictureColour(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    double red = 0, green = 0, blue = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Pixels under half opacity are skipped so a transparent background does not pull the
            // mean towards black.
            if (pixel.alpha() < 128)
                continue;
            red += pixel.redF();
            green += pixel.greenF();
            blue += pixel.blueF();
            ++count;
        }
    }
    return count == 0 ? QColor() : QColor::fromRgbF(float(red / count), float(green / count), float(blue / count));
}

void setBarIcon(QAbstractButton& button, const QIcon& picture) {
    // A button without a parent is measured against its own palette.
    QWidget& bar = button.parentWidget() ? *button.parentWidget() : button;
    // A style sheet's colours reach the palettes when the widgets are polished.
    bar.ensurePolished();
    button.ensurePolished();
    const QColor colour = pictureColour(picture.pixmap(button.iconSize()).toImage());
    // An invalid colour (no opaque pixel) keeps the picture as it is.
    if (!colour.isValid() || contrastRatio(colour, bar.palette().color(QPalette::Window)) >= IconContrast) {
        button.setIcon(picture);
        return;
    }
    const QColor ink = button.palette().color(QPalette::ButtonText);
    QList<QSize> sizes = picture.availableSizes();
    // With no listed sizes, as for a scalable icon, one shape at the button's icon size is made.
    if (sizes.isEmpty())
        sizes.append(button.iconSize());
    QIcon shape;
    for (const QSize& size : sizes)
        shape.addPixmap(inked(picture.pixmap(size), ink));
    button.setIcon(shape);
}

}  // namespace platform
