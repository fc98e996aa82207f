#pragma once
// The INI file the windows expect: whole file loaded, section and key names matched
// ignoring case, order and unknown lines kept, written back only when changed.
// What a write could not put into the file is kept for the process's life: every later
// IniFile of that path reads those values and writes them with its own, as the ledger
// and the lists carry a change that is only in memory. A file this process found but
// could not read is never written by it (its settings were never seen, so writing would
// put defaults over them), also once it can be read again.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class IniFile {
public:
    // A new start of the program reads its settings anew: what an earlier start in this
    // process kept or held back no longer applies.
    static void startAnew();

    // Loads; a missing file reads as empty, and so does one that cannot be read (see
    // unreadable()). Values kept from failed writes are laid over what was read.
    explicit IniFile(const QString& path);

    // Something stands at the path that could not be read (no permission, far too large,
    // no regular file): it is never written over by settings that were not read from it.
    bool unreadable() const { return m_unreadable; }
    // No write of this path may happen in this process: it cannot be read now or could
    // not be read before.
    bool writeHeld() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // CR and LF in a value are stored as blanks.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool isModified() const { return m_modified; }
    // Writes the file when it was changed; false when that write failed or the file is
    // held (see writeHeld()). The changes of a failed write are kept.
    bool updateFile();
    // That an unreadable file is not written over, and why it cannot be read.
    QString unreadableMessage() const;
    // The caller's sentence that the settings were not written, and why (a held file
    // says what held it).
    QString failedWriteMessage(const QString& sentence) const;
    QString path() const { return m_path; }

private:
    struct Change {
        QString section;
        QString key;
        QString value;
    };
    // Per path, the changes no write has put into the file yet.
    static QHash<QString, QList<Change>>& keptChanges();

    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;

    QString m_path;
    QStringList m_lines;
    QList<Change> m_changes;  // every write asked of this object, kept values first
    bool m_modified = false;
    bool m_unreadable = false;
};

}  // namespace platform
