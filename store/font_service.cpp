/*
 * Fixes the default family and size; defaultFont rounds the float size to whole pixels (13.0 gives
 * 13), and installDefaultFont sets it for the whole application.
 */
#include "store/font_service.h"

#include <QApplication>
#include <cmath>

namespace store {

QString TmyFMXSystemFontService::GetDefaultFontFamilyName() {
    return QStringLiteral("Arial");
}

float TmyFMXSystemFontService::GetDefaultFontSize() {
    return 13.0f;
}

QFont defaultFont() {
    QFont font(TmyFMXSystemFontService::GetDefaultFontFamilyName());
    font.setPixelSize(int(std::lround(TmyFMXSystemFontService::GetDefaultFontSize())));
    return font;
}

void installDefaultFont() {
    QApplication::setFont(defaultFont());
}

}  // namespace store
