#pragma once
// The text of a plain-text memo exactly as it holds it. QPlainTextEdit::toPlainText()
// turns no-break spaces into blanks, so a booking text would change on every edit.

class QPlainTextEdit;
class QString;

namespace platform {

// The memo's lines joined by line feeds, every other character as it stands.
QString memoText(const QPlainTextEdit& memo);

}  // namespace platform
