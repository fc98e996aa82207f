#include "platform/sign_colour.h"

#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace platform {

void showSignColour(QWidget* widget, bool negative) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, negative ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x80, 0x00));
    widget->setPalette(palette);
    widget->setProperty("sign", negative ? "negative" : "positive");
    // A changed property reaches the style sheet only after a re-polish.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

}  // namespace platform
