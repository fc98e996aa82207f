#pragma once
// Replacing a file's bytes with the system's own calls, so that a failure keeps the
// error the failing call returned: through a temporary file beside the target, renamed
// over it, or in place where the folder takes no new file. Either way the file holds the
// old bytes or the new ones; should even the restore of the old bytes fail in place,
// the fault says that the file may be damaged, until a later write through the same path
// puts the new bytes or those old ones back whole.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// What the failing call worked on.
enum class WriteStep {
    File,     // opening the file itself for writing
    Folder,   // a new file in the folder, or the rename into it
    Data,     // writing, resizing or flushing the bytes
    OldData,  // in place: reading the old bytes, to be put back should the write fail
};

struct WriteFault {
    int error = 0;  // as the failing call returned it
    WriteStep step = WriteStep::Data;
    QString folder;  // the folder written to, links followed
    bool damaged = false;  // in place: the old bytes could not be put back either, nor since
};

// The temporary file a write to target goes through: beside it, so the rename stays on
// one file system, and "." + as much of its name as fits + "." + `unique` + ".tmp", cut
// on a character boundary so that the whole name fits in `nameMax` bytes.
QString temporaryNameBeside(const QString& target, const QString& unique, qsizetype nameMax);

// The file a write to path replaces: path itself, or where it leads should it be a
// symbolic link, which stays.
QString writeTarget(const QString& path);

// Writes the bytes to path (a regular file or none; links followed). nullopt on success.
std::optional<WriteFault> replaceFileBytes(const QString& path, const QByteArray& bytes);

// Why the last write through path failed; nullopt when it succeeded or none was tried.
std::optional<WriteFault> lastWriteFault(const QString& path);

}  // namespace platform
