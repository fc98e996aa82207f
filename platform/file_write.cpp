#include "platform/file_write.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_identity.h"
#include "platform/file_stamp.h"
#include "platform/read_limit.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

QHash<QString, WriteFault>& faultsByPath() {
    static QHash<QString, WriteFault> faults;
    return faults;
}

// The bytes a file held before a write in place tore it and could not put them back:
// kept until a write leaves the file whole again, so a retry restores these rather than
// the torn ones it finds.
QHash<QString, QByteArray>& wholeBytesByPath() {
    static QHash<QString, QByteArray> bytes;
    return bytes;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// 0 when every byte went to the file from its current position on, else the error.
// `wrote` turns true with the first byte that reached the file.
int writeAll(int fd, QByteArrayView bytes, bool& wrote) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        wrote = true;
        data += written;
        left -= written;
    }
    return 0;
}

// 0 when all `size` bytes from the file's start were read, else the error.
int readFromStart(int fd, qint64 size, QByteArray& bytes) {
    bytes.resize(size);
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(size - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        got += n;
    }
    return 0;
}

int fileSize(int fd, qint64& size) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return errno;
    size = qint64(status.st_size);
    return 0;
}

// The bytes from the start, the file cut behind them and flushed to the disk. The cut is
// made only where the file is longer: a file that cannot be resized still takes bytes
// at least as long as it is.
int putAtStart(int fd, QByteArrayView bytes, bool& touched) {
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int error = writeAll(fd, bytes, touched))
        return error;
    qint64 size = 0;
    if (const int error = fileSize(fd, size))
        return error;
    if (size != bytes.size()) {
        if (::ftruncate(fd, off_t(bytes.size())) != 0)
            return errno;
        touched = true;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// What the file holds now, to be known as this program's own: a torn write is no
// other program's change.
void rememberWhatIsThere(const QString& path, int fd) {
    qint64 size = 0;
    const auto state = openFileState(fd);
    QByteArray bytes;
    if (state && fileSize(fd, size) == 0 && size <= memoryReadLimit() && readFromStart(fd, size, bytes) == 0)
        rememberFileStamp(path, *state, bytes, FileStampOf::Write);
    else
        agreeToReplace(path);
}

// The file is read first (after a tear, the bytes it held before are taken instead):
// should the new bytes not reach it, the old ones go back into the blocks the file
// already had. Owner and permissions stay.
std::optional<WriteFault> overwriteInPlace(const QString& path, const QString& target, const QByteArray& bytes,
                                           const QString& folder) {
    const Descriptor file(openRegularDescriptor(target, true));
    if (file.fd() < 0)
        return WriteFault{errno, WriteStep::File, folder};
    qint64 size = 0;
    if (const int error = fileSize(file.fd(), size))
        return WriteFault{error, WriteStep::Data, folder};
    const bool torn = wholeBytesByPath().contains(path);
    QByteArray old;
    if (torn) {
        old = wholeBytesByPath().value(path);
    } else {
        if (size > memoryReadLimit())
            return WriteFault{EFBIG, WriteStep::OldData, folder};
        if (const int error = readFromStart(file.fd(), size, old))
            return WriteFault{error, WriteStep::OldData, folder};
    }
    // The room a longer file needs, taken before a byte changes: a full disk then fails
    // here with the file untouched. A file system that cannot reserve is written anyway.
    if (bytes.size() > size && ::fallocate(file.fd(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0
        && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return WriteFault{errno, WriteStep::Data, folder};

    bool touched = false;
    const int error = putAtStart(file.fd(), bytes, touched);
    if (!error) {
        wholeBytesByPath().remove(path);
        if (const auto state = openFileState(file.fd()))
            rememberFileStamp(path, *state, bytes, FileStampOf::Write);
        return std::nullopt;
    }
    if (!touched)
        return WriteFault{error, WriteStep::Data, folder};
    bool restoring = false;
    if (putAtStart(file.fd(), old, restoring) != 0) {
        wholeBytesByPath().insert(path, old);
        rememberWhatIsThere(path, file.fd());
        return WriteFault{error, WriteStep::Data, folder, true};
    }
    if (torn) {
        // Whole again, as this program last knew it.
        wholeBytesByPath().remove(path);
        if (const auto state = openFileState(file.fd()))
            rememberFileStamp(path, *state, old, FileStampOf::Write);
    }
    return WriteFault{error, WriteStep::Data, folder};
}

// A new file beside the target, under a name no other file has.
int createBeside(const QString& target, QByteArray& name) {
    const long folderNameMax = ::pathconf(QFile::encodeName(QFileInfo(target).path()).constData(), _PC_NAME_MAX);
    const qsizetype nameMax = folderNameMax > 0 ? qsizetype(folderNameMax) : NAME_MAX;
    for (int tries = 0; tries < 100; ++tries) {
        name = QFile::encodeName(temporaryNameBeside(
            target, QString::number(QRandomGenerator::global()->generate64(), 36), nameMax));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Through a temporary file beside the target: the old file stays until every byte of
// the new one is on disk.
std::optional<WriteFault> replaceThroughTemporary(const QString& path, const QString& target, const Descriptor& file,
                                                  const QByteArray& temporary, const QByteArray& bytes,
                                                  const QString& folder) {
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0)
        ::fchmod(file.fd(), old.st_mode & 07777);  // a file kept private stays so
    bool wrote = false;
    if (const int error = writeAll(file.fd(), bytes, wrote))
        return WriteFault{error, WriteStep::Data, folder};
    if (::fsync(file.fd()) != 0)
        return WriteFault{errno, WriteStep::Data, folder};
    const auto state = openFileState(file.fd());  // renaming keeps inode and time
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return WriteFault{errno, WriteStep::Folder, folder};
    if (state)
        rememberFileStamp(path, *state, bytes, FileStampOf::Write);
    return std::nullopt;
}

std::optional<WriteFault> replace(const QString& path, const QByteArray& bytes) {
    const QString target = writeTarget(path);
    const QString folder = QFileInfo(target).absolutePath();
    const QByteArray targetName = QFile::encodeName(target);
    const bool exists = fileKind(target) == FileKind::Regular;
    // A file kept from writing is not replaced behind its back.
    if (exists && ::faccessat(AT_FDCWD, targetName.constData(), W_OK, AT_EACCESS) != 0)
        return WriteFault{errno, WriteStep::File, folder};

    QByteArray temporary;
    const Descriptor file(createBeside(target, temporary));
    if (file.fd() < 0) {
        const int error = errno;
        // A folder that takes no new file (or has no room for one) while the file itself
        // is writable.
        if (exists && (error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT))
            return overwriteInPlace(path, target, bytes, folder);
        return WriteFault{error, WriteStep::Folder, folder};
    }
    auto fault = replaceThroughTemporary(path, target, file, temporary, bytes, folder);
    if (fault)
        ::unlink(temporary.constData());
    return fault;
}

}  // namespace

QString temporaryNameBeside(const QString& target, const QString& unique, qsizetype nameMax) {
    const QFileInfo info(target);
    const QByteArray suffix = QFile::encodeName(u'.' + unique + QStringLiteral(".tmp"));
    QByteArray borrowed = QFile::encodeName(info.fileName());
    const qsizetype room = std::max<qsizetype>(nameMax - 1 - suffix.size(), 0);
    if (borrowed.size() > room) {
        // Never inside a character: back to the first byte of the one the cut would split.
        qsizetype cut = room;
        while (cut > 0 && (uchar(borrowed.at(cut)) & 0xC0) == 0x80)
            --cut;
        borrowed.truncate(cut);
    }
    return info.path() + u'/' + QFile::decodeName('.' + borrowed + suffix);
}

QString writeTarget(const QString& path) {
    return QFileInfo(path).isSymLink() ? resolvedPath(path) : QFileInfo(path).absoluteFilePath();
}

std::optional<WriteFault> replaceFileBytes(const QString& path, const QByteArray& bytes) {
    std::optional<WriteFault> fault = replace(path, bytes);
    if (!fault) {
        faultsByPath().remove(path);
        wholeBytesByPath().remove(path);
        return fault;
    }
    // A file torn before stays so until a write leaves it whole, whatever a retry met.
    fault->damaged = wholeBytesByPath().contains(path);
    faultsByPath().insert(path, *fault);
    return fault;
}

std::optional<WriteFault> lastWriteFault(const QString& path) {
    const auto fault = faultsByPath().constFind(path);
    if (fault == faultsByPath().cend())
        return std::nullopt;
    return *fault;
}

}  // namespace platform
