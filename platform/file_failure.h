#pragma once
// Why a file could not be read or written, in one German sentence for the user.

#include <QString>

namespace platform {

// Why the file cannot be read; empty when it can be read to its end.
QString readFailure(const QString& path);
// Why no file can be written at path, asked after a write failed: tries what a save
// does first, a new file beside it, and looks at the room left on the disk.
QString writeFailure(const QString& path);

}  // namespace platform
