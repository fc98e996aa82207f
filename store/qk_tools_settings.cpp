// Settings access: each call loads the settings file, makes one read or write and,
// for a write, puts the file back at once.

#include "platform/ini_file.h"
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
    ini.writeString(section, ident, value);  // stores line breaks as blanks
    return ini.updateFile();
}

int ReadIniInteger(const QString& section, const QString& ident, int defaultValue) {
    return platform::IniFile(SettingsFile).readInteger(section, ident, defaultValue);
}

bool WriteIniInteger(const QString& section, const QString& ident, int value) {
    return WriteIniString(section, ident, QString::number(value));
}

QString SettingsNotWrittenMessage(const QString& sentence) {
    const platform::IniFile settings(SettingsFile);
    QString message = settings.failedWriteMessage(sentence);
    if (!settings.writeHeld())
        message += QStringLiteral(" Die Änderung bleibt erhalten und wird mit dem nächsten Speichern der "
                                  "Einstellungen geschrieben, spätestens beim Beenden des Programms.");
    return message;
}

}  // namespace store
