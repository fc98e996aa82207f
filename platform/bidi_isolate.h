#pragma once
// A user's name or text shown beside an amount or a caption: a name in right-to-left
// script would otherwise pull the neighbouring ": -5,00" into its own direction, and the
// amount would read "5,00-". The isolates (U+2068 ... U+2069) keep the name's direction
// inside the name. Only the shown text is wrapped; stored data stays as typed.

#include <QString>

namespace platform {

// The text between isolates when it holds anything that can reorder its surroundings
// (right-to-left letters, Arabic digits, direction controls); else the text as it is.
QString isolated(const QString& text);

}  // namespace platform
