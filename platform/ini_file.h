#pragma once
// The INI file the windows expect: whole file loaded, section and key names matched
// ignoring case, order and unknown lines kept, written back only when changed.

#include <QString>
#include <QStringList>

namespace platform {

class IniFile {
public:
    // Loads; a missing file reads as empty, and so does one that cannot be read (see
    // unreadable()).
    explicit IniFile(const QString& path);

    // The file exists but could not be read (no permission, far too large): it is never
    // written over by settings that were not read from it.
    bool unreadable() const { return m_unreadable; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // CR and LF in a value are stored as blanks.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool isModified() const { return m_modified; }
    // Writes the file when it was changed; false when that write failed or the file
    // could not be read.
    bool updateFile();
    // That an unreadable file is not written over, and why it cannot be read.
    QString unreadableMessage() const;
    // The caller's sentence that the settings were not written, and why.
    QString failedWriteMessage(const QString& sentence) const;
    QString path() const { return m_path; }

private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;

    QString m_path;
    QStringList m_lines;
    bool m_modified = false;
    bool m_unreadable = false;
};

}  // namespace platform
