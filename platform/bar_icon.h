#pragma once
// Icons on a tool bar stay visible under every style: a picture that stands out from
// the bar by less than 3:1 is shown as its shape in the button's text colour, which
// the style keeps readable on the bar; a picture that stands out keeps its colours.

#include <QColor>
#include <QIcon>
#include <QImage>

class QAbstractButton;

namespace platform {

// The button's parent is the bar. The style's colours are those in force now.
void setBarIcon(QAbstractButton& button, const QIcon& picture);
// The colour a picture shows: the mean of its opaque pixels; invalid when it has none.
QColor pictureColour(const QImage& picture);

}  // namespace platform
