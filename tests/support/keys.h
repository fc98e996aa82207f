#pragma once
// Keys as the user types them: a press and a release sent to one widget; and the wheel.

#include <QString>
#include <Qt>

class QWidget;

namespace testing_keys {

void pressKey(QWidget* target, Qt::Key key, const QString& text = {},
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character as a key of its own; ← → ↑ ↓ stand for the arrow keys, ⌫ for
// Backspace, ⇥ for Tab and ⏎ for Return.
void typeText(QWidget* target, const QString& text);
// typeText, each key sent where the user's key goes: to the open pop-up's focus, else to
// the widget that has the focus.
void typeAtFocus(const QString& text);
// Tab from the widget that has the focus now; returns the widget that has it then.
QWidget* tabFromFocus();
// Notches of the mouse wheel over the middle of the widget: positive away from the user.
void turnWheel(QWidget* target, int notches);

}  // namespace testing_keys
