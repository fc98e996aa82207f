#pragma once
// The program's icon, drawn from the SVG built into the program.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace platform {

// Sharp at every size a window, a task bar or a dialog asks for.
QIcon programIcon();
// The icon drawn into an area of this size, centred, with its aspect kept.
QPixmap programPicture(const QSize& area);

}  // namespace platform
