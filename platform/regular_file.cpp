/*
 * Classifies what stands at a path with stat, following symbolic links, and opens regular files
 * only. openRegularDescriptor checks the kind, opens non-blocking, checks again with fstat on the
 * open descriptor, then clears O_NONBLOCK so later reads and writes block as usual.
 * openRegularFile hands that descriptor to a QFile.
 */
#include "platform/regular_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Anything that is not regular, a folder, a pipe or a socket is reported as Device, whatever its
// mode.
FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::NamedPipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Device;
}

}  // namespace

FileKind fileKind(const QString& path) {
    struct stat status {};
    // Any failed stat gives None, not only a missing file.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileKind::None;
    return kindOf(status.st_mode);
}

bool isOtherThanRegularFile(const QString& path) {
    const FileKind kind = fileKind(path);
    return kind != FileKind::None && kind != FileKind::Regular;
}

int openRegularDescriptor(const QString& path, bool forWriting) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    if (::stat(name.constData(), &before) != 0)
        return -1;
    if (!S_ISREG(before.st_mode)) {
        errno = ENODEV;
        return -1;
    }
    // Non-blocking, so that a pipe put in the file's place meanwhile cannot hold the open.
    const int fd = ::open(name.constData(), (forWriting ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        // errno is saved before close, which may change it.
        const int error = S_ISREG(status.st_mode) ? errno : ENODEV;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    // ReadWrite contains WriteOnly, so it asks for read-write access; ReadOnly alone opens
    // read-only.
    const int fd = openRegularDescriptor(path, mode.testFlag(QIODevice::WriteOnly));
    if (fd < 0)
        return false;
    // On success the QFile owns and closes the descriptor; on failure it does not, so it is closed
    // here.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace platform
