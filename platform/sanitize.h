#pragma once
// Values typed or pasted by the user must never carry the separators of the format
// they are stored in.

#include <QString>

namespace platform {

// Every character of `forbidden` becomes a blank.
QString replaceChars(const QString& text, const QString& forbidden, QChar with = u' ');
// CR LF, CR and LF become one blank each line break.
QString lineBreaksToBlank(const QString& text);

}  // namespace platform
