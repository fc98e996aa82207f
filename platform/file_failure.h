#pragma once
// Why a file could not be read or written, in one German sentence for the user, put
// after the caller's own sentence that says what failed.

#include <QString>

#include "platform/read_limit.h"

namespace platform {

// Why nothing can be read or written at path because something other than a regular
// file stands there ("„/a/b.kvd“ ist keine gewöhnliche Datei, sondern eine benannte
// Pipe."); empty for a regular file or none at all. Opens nothing.
QString notRegularFile(const QString& path);
// Why the file cannot be read; empty when it can be read to its end. When the last read
// of path failed in a call, that call's error tells; else the file is tried: a file
// larger than `limit` (see read_limit.h) is named so without being read. Opens a regular
// file only.
QString readFailure(const QString& path, qint64 limit = memoryReadLimit());
// Kept by every read: the error its failing call returned, 0 when none failed.
void rememberReadError(const QString& path, int error);
// How a file that cannot be read is named: "Die Datei „…“ kann nicht gelesen werden."
// and the reason (see readFailure).
QString unreadableFileMessage(const QString& path, qint64 limit);
// The same, for a file that is therefore not written over.
QString notOverwrittenMessage(const QString& path, qint64 limit);
// Why no file can be written at path, asked after a write failed: the error the failing
// call of the last write through path returned, and whether the file may be damaged
// (see file_write.h). Where no call failed, it looks at what stands there, tries what a
// save does first, a new file beside it, and looks at the room left on the disk. Opens
// nothing at path.
QString writeFailure(const QString& path);
// The caller's sentence that a write failed, followed by writeFailure(path): how every
// failed write of a file is told.
QString failedWriteMessage(const QString& sentence, const QString& path);

}  // namespace platform
