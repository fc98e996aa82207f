/*
 * Loads an INI file into a list of lines. Reads find a section header, then the key up to the next
 * header. Writes edit those lines in place and are also recorded in m_changes. When updateFile
 * cannot write, because the path is held or the write fails, those records go into a process-wide
 * table by path, and the next IniFile of that path replays them in its constructor. A path once
 * found unreadable goes into a process-wide set, and updateFile writes no later object of that
 * path until startAnew clears both tables.
 */
#include "platform/ini_file.h"

#include <QSet>
#include <limits>

#include "platform/file_failure.h"
#include "platform/formats.h"
#include "platform/read_limit.h"
#include "platform/regular_file.h"
#include "platform/sanitize.h"
#include "platform/text_file.h"

namespace platform {

namespace {

// "[Name]" (blanks around allowed) gives Name; anything else gives nothing.
std::optional<QString> sectionName(const QString& line) {
    const QString t = line.trimmed();
    // A lone "[" both starts and ends with a bracket; the size check keeps it from being read as a
    // section with a negative length.
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return std::nullopt;
    return t.mid(1, t.size() - 2).trimmed();
}

// The key of a "Key=Value" line, or nothing for comments and other lines.
std::optional<QString> keyName(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(u';') || t.startsWith(u'#'))
        return std::nullopt;
    // The '=' is searched in the untrimmed line, so "a=b=c" has the key "a", and a line "=x" has
    // an empty key.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

// Names match regardless of letter case, so "[Fenster]" and "[FENSTER]" are one section.
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Everything after the first '=' is the value, untrimmed, so blanks after the '=' stay part of it;
// only called on lines that findKey matched, which hold an '='.
QString valueOf(const QString& line) { return line.mid(line.indexOf(u'=') + 1); }

QString cleanName(const QString& name) { return lineBreaksToBlank(name).trimmed(); }

// Paths this process found and could not read.
QSet<QString>& unreadPaths() {
    // Lives for the whole process; only startAnew empties it.
    static QSet<QString> paths;
    return paths;
}

}  // namespace

QHash<QString, QList<IniFile::Change>>& IniFile::keptChanges() {
    static QHash<QString, QList<Change>> changes;
    return changes;
}

void IniFile::startAnew() {
    keptChanges().clear();
    unreadPaths().clear();
}

IniFile::IniFile(const QString& path) : m_path(path) {
    // When nothing at all stands at the path, the failed read leaves the object empty and
    // writable; only something that exists but cannot be read holds the path.
    if (auto lines = readTextLines(path, ListFileLimit)) {
        m_lines = std::move(*lines);
    } else if (fileKind(path) != FileKind::None) {
        m_unreadable = true;
        unreadPaths().insert(path);
    }
    // Replayed through writeString, so kept values land in m_changes first and mark the object
    // modified where they differ from the file; a later failed update keeps them again with the
    // new writes.
    for (const Change& change : keptChanges().value(path))
        writeString(change.section, change.key, change.value);
}

bool IniFile::writeHeld() const {
    return m_unreadable || unreadPaths().contains(m_path);
}

// The first matching header wins; a later duplicate section is never read or written.
int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines.at(i));
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const {
    // The scan stops at the next section header, and the first matching key in the section is the
    // one used.
    for (int i = sectionLine + 1; i < m_lines.size() && !sectionName(m_lines.at(i)); ++i) {
        const auto name = keyName(m_lines.at(i));
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    return k < 0 ? defaultValue : valueOf(m_lines.at(k));
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    // Parsed as a 64-bit number and then range-checked, so "3000000000" gives defaultValue instead
    // of a wrapped int.
    const auto value = parseInt64(readString(section, key, QString()));
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return defaultValue;
    return int(*value);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    const QString text = readString(section, key, QString()).trimmed();
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // Text that is neither "true" nor "false" is read as a number: "0" is false and "7" true. Text
    // that is no number gives the default, passed as 1 or 0 and compared back.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // The raw arguments are recorded, and a replay cleans them again just as here.
    m_changes.append({section, key, value});
    const QString sectionText = cleanName(section);
    const QString keyText = replaceChars(cleanName(key), QStringLiteral("="));
    const QString valueText = lineBreaksToBlank(value);

    int s = findSection(sectionText);
    if (s < 0) {
        // A new section is set off by a blank line unless the file is empty or already ends in
        // one.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + sectionText + u']');
        m_lines.append(keyText + u'=' + valueText);
        m_modified = true;
        return;
    }
    if (const int k = findKey(s, keyText); k >= 0) {
        const QString& old = m_lines.at(k);
        // The old text up to and including '=' is kept, so the key's spelling and spacing stay:
        // "Breite = 10" written with "20" becomes "Breite =20".
        const QString line = old.left(old.indexOf(u'=') + 1) + valueText;
        // An unchanged value leaves m_modified alone, so updateFile has nothing to write.
        if (line != old) {
            m_lines[k] = line;
            m_modified = true;
        }
        return;
    }
    // New keys go after the section's last non-blank line, before the gap to the next.
    int insertAt = s + 1;
    // Comment lines count as non-blank. With "[S]", "a=1", "", "[T]", insertAt ends at 2, and the
    // blank line moves down before "[T]".
    for (int i = s + 1; i < m_lines.size() && !sectionName(m_lines.at(i)); ++i) {
        if (!m_lines.at(i).trimmed().isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, keyText + u'=' + valueText);
    m_modified = true;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::updateFile() {
    // Unmodified, the file holds every value asked of this object, kept ones included.
    if (m_modified && (writeHeld() || !writeTextLines(m_path, m_lines))) {
        // This replaces whatever was kept for the path; m_changes begins with those kept values,
        // as the constructor replayed them.
        keptChanges().insert(m_path, m_changes);
        return false;
    }
    m_modified = false;
    // The file now holds every recorded change, so nothing is left for later objects to replay.
    keptChanges().remove(m_path);
    return true;
}

QString IniFile::unreadableMessage() const {
    return notOverwrittenMessage(m_path, ListFileLimit);
}

QString IniFile::failedWriteMessage(const QString& sentence) const {
    // An unreadable file gives its own reason; a path held from an earlier failed read gets the
    // restart notice; anything else is a plain failed write.
    if (m_unreadable)
        return sentence + u' ' + unreadableMessage();
    if (writeHeld())
        return sentence + u' '
               + QStringLiteral("Die Datei „%1“ konnte zuvor nicht gelesen werden. Damit keine ihrer Einstellungen "
                                "verloren geht, wird sie erst nach einem Neustart des Programms wieder geschrieben.")
                     .arg(m_path);
    return platform::failedWriteMessage(sentence, m_path);
}

}  // namespace platform
