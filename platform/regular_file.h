#pragma once
// What kind of file stands at a path, and opening only regular files: a folder, a named
// pipe, a device or a socket is refused before it is opened, so that no read or write
// waits for a writer that never comes or runs on without end.

#include <QIODevice>
#include <QString>

class QFile;

namespace platform {

enum class FileKind { None, Regular, Folder, NamedPipe, Device, Socket };

// What stands at path, symbolic links followed; None when nothing does.
FileKind fileKind(const QString& path);
// Whether something other than a regular file stands at path.
bool isOtherThanRegularFile(const QString& path);
// Opens a regular file (ReadOnly, or ReadWrite for a change in place); false for any
// other kind, asked before the file is opened and once more on what was opened, should
// something else have taken the file's place in between. Never blocks.
bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode = QIODevice::ReadOnly);
// The same as the system's descriptor, read-only or for reading and writing; -1 with
// errno as the failing call left it (ENODEV for another kind of file).
int openRegularDescriptor(const QString& path, bool forWriting);

}  // namespace platform
