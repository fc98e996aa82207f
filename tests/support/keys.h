#pragma once
// Keys as the user types them: a press and a release sent to one widget.

#include <QString>
#include <Qt>

class QWidget;

namespace testing_keys {

void pressKey(QWidget* target, Qt::Key key, const QString& text = {});
// Each character as a key of its own; ← → ↑ ↓ stand for the arrow keys, ⌫ for
// Backspace, ⇥ for Tab and ⏎ for Return.
void typeText(QWidget* target, const QString& text);
// Tab from the widget that has the focus now; returns the widget that has it then.
QWidget* tabFromFocus();

}  // namespace testing_keys
