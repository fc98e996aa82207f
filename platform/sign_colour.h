#pragma once
// Green for money in or a balance at or above zero, red for money out or below zero.
// The style sheet in use picks its own shades through the "sign" property, so a dark
// style keeps the text readable; without a style the palette gives plain green and red.

class QWidget;

namespace platform {

void showSignColour(QWidget* widget, bool negative);

}  // namespace platform
