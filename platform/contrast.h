#pragma once
// How far two colours stand apart, as the accessibility guidelines measure it: from
// 1:1 (the same) to 21:1 (black on white). Text needs 4.5:1, controls and icons 3:1.

#include <QColor>

namespace platform {

double contrastRatio(const QColor& a, const QColor& b);

}  // namespace platform
