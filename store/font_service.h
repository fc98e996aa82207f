#pragma once
// The font every control gets unless it sets its own.

#include <QFont>
#include <QString>

namespace store {

class TmyFMXSystemFontService {
public:
    static QString GetDefaultFontFamilyName();
    static float GetDefaultFontSize();
};

// The default font as a QFont: the size counts pixels, as the window layouts do.
QFont defaultFont();
// Makes defaultFont() the application's font; needs the QApplication.
void installDefaultFont();

}  // namespace store
