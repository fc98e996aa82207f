// Settings access: each call loads the settings file, makes one read or write and,
// for a write, puts the file back at once.

#include "platform/ini_file.h"
#include "platform/sanitize.h"
#include "store/qk_tools_fmx.h"

namespace store {

QString ReadIniString(const QString& section, const QString& ident, const QString& defaultValue) {
    if (section.isEmpty() || ident.isEmpty())
        return QString();
    return platform::IniFile(SettingsFile).readString(section, ident, defaultValue);
}

bool WriteIniString(const QString& section, const QString& ident, const QString& value) {
    if (section.isEmpty() || ident.isEmpty())
        return false;
    platform::IniFile ini(SettingsFile);
    // A line break would split the value over two lines of the file.
    ini.writeString(section, ident, platform::lineBreaksToBlank(value));
    return ini.updateFile();
}

int ReadIniInteger(const QString& section, const QString& ident, int defaultValue) {
    return platform::IniFile(SettingsFile).readInteger(section, ident, defaultValue);
}

bool WriteIniInteger(const QString& section, const QString& ident, int value) {
    platform::IniFile ini(SettingsFile);
    ini.writeInteger(section, ident, value);
    return ini.updateFile();
}

}  // namespace store
