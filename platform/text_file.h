#pragma once
// Text files: written as UTF-8 with byte-order mark and LF after every line, always
// atomically (temporary file, then rename). Read as strict UTF-8, else windows-1252.

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Lines of the file; a final line break adds no empty line. nullopt when the file
// cannot be opened or read.
std::optional<QStringList> readTextLines(const QString& path);
// Decodes bytes: strict UTF-8 (a leading BOM skipped), else windows-1252.
QString decodeText(const QByteArray& bytes);
QStringList splitLines(const QString& text);

// Writes BOM + each line + LF, atomically. False when anything failed; the old file
// then stays as it was.
bool writeTextLines(const QString& path, const QStringList& lines);
// Writes bytes atomically.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace platform
