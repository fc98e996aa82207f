#pragma once
// Buttons, check boxes and fixed-choice combo boxes that show their whole caption or item
// under whatever style sheet and font are in force, instead of an elided or clipped text.
// An editable combo box holds names the user typed, of any length: it is not widened and
// keeps the width its layout or geometry gives it; only its popup list grows.

class QWidget;

namespace platform {

// Raises the minimum width of `control` (a button, check box or non-editable combo box) to
// what its caption, or a combo box's widest item, needs at its font and its style's
// padding, so that it grows where the text would not fit and a layout never squeezes it
// below that; any combo box's popup list becomes wide enough for its widest item, up to
// the width of the screen.
void fitTextWidth(QWidget& control);

// Fits every button, check box and combo box of `window` now, and again whenever its
// style or font changes or a combo box's items change.
void keepTextsWhole(QWidget& window);

}  // namespace platform
