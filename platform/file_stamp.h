#pragma once
// What this program last read from or wrote to each file: its size, modification time
// and a hash of its bytes. Lets a writer notice that another program changed the file
// in the meantime, without locking it.
//
// Records are kept per file (device and inode), not per spelling: a symbolic link or
// a hard link to a file shares its record. Each name used, as given with its folders
// unresolved, also remembers the file it led to, so a name that now leads to another
// file (a link on the file or on one of its folders pointed elsewhere, a file moved into
// its place) is told from the file it led to before.

#include <QByteArrayView>
#include <QString>
#include <optional>

class QFileDevice;

namespace platform {

// Whether this program read the bytes it records, or wrote them.
enum class FileStampOf { Read, Write };

// The file an open handle reads or writes, and its modification time in nanoseconds.
struct OpenFileState {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;
};

// Asked of the open handle, so it names the file read or written even should the name
// lead elsewhere meanwhile; nullopt when it cannot be asked.
std::optional<OpenFileState> openFileState(const QFileDevice& file);
std::optional<OpenFileState> openFileState(int fd);
// Records that the file opened at path held exactly these bytes in that state.
void rememberFileStamp(const QString& path, const OpenFileState& state, QByteArrayView bytes, FileStampOf how);
// Whether writing to path would lose something another program put there: the file it
// leads to is not what this program last read or wrote through that name (or, for a
// name not used yet, in that file), or is one this program never read or wrote. False
// when no file is there. Reads the file only when size and
// time cannot decide; something that is no regular file counts as changed and is not
// opened.
bool changedOnDisk(const QString& path);
// Whether what this program last wrote through path is no longer there: its last use
// of the name was a write, and the file it wrote has changed or is gone since.
bool changedSinceWritten(const QString& path);
// The user agreed to replace the file at path as it stands now: a write there asks
// nothing more unless the file changes again.
void agreeToReplace(const QString& path);

}  // namespace platform
