#pragma once
// What this program last read from or wrote to each file: its size, modification time
// and a hash of its bytes. Lets a writer notice that another program changed the file
// in the meantime, without locking it.

#include <QByteArrayView>
#include <QString>
#include <optional>

class QFileDevice;

namespace platform {

// Records are kept per file, not per spelling: a path through a symbolic link shares
// the record of the file it leads to (see file_identity.h).

// Whether this program read the bytes it records, or wrote them.
enum class FileStampOf { Read, Write };

// Modification time of an open file in nanoseconds; nullopt when it cannot be asked.
std::optional<qint64> modificationTime(const QFileDevice& file);
// Records that the file at path held exactly these bytes at that modification time.
void rememberFileStamp(const QString& path, qint64 modifiedNs, QByteArrayView bytes, FileStampOf how);
// Records that no file stood at path, as for a ledger started under the name of one that
// is missing: a file that appears there later is another program's.
void rememberFileAbsent(const QString& path);
// Whether the file on disk differs from what was last read or written there. False
// when nothing was recorded for the path or the file is gone: nothing would be lost.
// Reads the file only when size and time cannot decide; something that is no regular
// file any more counts as changed and is not opened.
bool changedOnDisk(const QString& path);
// Whether what this program last wrote to the file is no longer there: its last record
// of the file is a write, and the file has changed or is gone since.
bool changedSinceWritten(const QString& path);
// Drops the record, for a file the user has just agreed to replace.
void forgetFileStamp(const QString& path);

}  // namespace platform
