#pragma once
// Qt's own German texts for its standard dialogs, buttons and context menus.

class QCoreApplication;

namespace platform {

// Installs the system's German Qt translation into app, whatever the user's locale;
// false when the translation file is missing.
bool installGermanQtTranslation(QCoreApplication& app);

}  // namespace platform
