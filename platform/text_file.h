#pragma once
// Text files: written as UTF-8 with byte-order mark and LF after every line. A write
// succeeds only when every byte reached the disk; it replaces the file through a
// temporary file beside it, or in place where the folder allows no new file. Read line
// by line: a line that is valid UTF-8 is UTF-8, any other line windows-1252.
// Every read and write remembers what the file held (see file_stamp.h); a failed read
// the error it met (see file_failure.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>

#include "platform/read_limit.h"

namespace platform {

// Every read and write takes regular files only (see regular_file.h): a folder, named
// pipe, device or socket fails at once, before it is opened.

// Lines of the file; a final line break adds no empty line. nullopt when the file
// cannot be opened or read, or is larger than `limit` bytes (see read_limit.h).
std::optional<QStringList> readTextLines(const QString& path, qint64 limit = memoryReadLimit());
// The file's bytes, with the same guarantees.
std::optional<QByteArray> readFileBytes(const QString& path, qint64 limit = memoryReadLimit());
// At most `size` bytes from the file's start, for a look at a file that may be large.
// Leaves no record of the file (see file_stamp.h).
std::optional<QByteArray> readFileHead(const QString& path, qsizetype size);
// The lines of a file's bytes (a leading BOM skipped), cut into `parts` pieces at line
// feeds and decoded on as many threads; the lines are the same for any count.
QStringList decodeLines(QByteArrayView bytes, size_t parts);
// Decodes bytes: strict UTF-8 (a leading BOM skipped), else windows-1252.
QString decodeText(const QByteArray& bytes);
QStringList splitLines(const QString& text);
// Whether the file's last byte ends a line; an empty or unreadable file counts as
// ended. Reads that one byte only.
bool endsWithLineBreak(const QString& path);

// BOM + each line of the lists in turn, UTF-8, each with LF: one buffer, no copy per line.
QByteArray textFileBytes(std::initializer_list<std::reference_wrapper<const QStringList>> lists);
// Writes BOM + each line + LF. False when anything failed; the old file then stays as
// it was (why, and the rare file torn in place: see file_write.h).
bool writeTextLines(const QString& path, const QStringList& lines);
// Replaces the file with these bytes, with the same guarantees.
bool writeFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace platform
