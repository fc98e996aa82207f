#include "platform/file_stamp.h"

#include <QFile>
#include <QHash>
#include <sys/stat.h>

#include "platform/file_identity.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

struct FileStamp {
    qint64 size = 0;  // -1: there was no file
    qint64 modifiedNs = 0;
    size_t hash = 0;
    FileStampOf how = FileStampOf::Read;
};

// Stamps live only for this run, so any fixed seed serves; Qt's hash is several
// times faster than a CRC on a large ledger.
constexpr size_t HashSeed = 0x4b6f6c76;

size_t contentHash(QByteArrayView bytes) {
    return qHash(bytes, HashSeed);
}

qint64 nanoseconds(const struct timespec& time) {
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

QHash<QString, FileStamp>& stamps() {
    static QHash<QString, FileStamp> byPath;
    return byPath;
}

QString keyOf(const QString& path) {
    return resolvedPath(path);
}

}  // namespace

std::optional<qint64> modificationTime(const QFileDevice& file) {
    struct stat status {};
    if (file.handle() < 0 || ::fstat(file.handle(), &status) != 0)
        return std::nullopt;
    return nanoseconds(status.st_mtim);
}

void rememberFileStamp(const QString& path, qint64 modifiedNs, QByteArrayView bytes, FileStampOf how) {
    stamps().insert(keyOf(path), FileStamp{bytes.size(), modifiedNs, contentHash(bytes), how});
}

void rememberFileAbsent(const QString& path) {
    stamps().insert(keyOf(path), FileStamp{-1, 0, 0});
}

bool changedOnDisk(const QString& path) {
    const auto known = stamps().find(keyOf(path));
    if (known == stamps().end())
        return false;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    if (known->size < 0 || !S_ISREG(status.st_mode))
        return true;
    if (qint64(status.st_size) != known->size)
        return true;
    if (nanoseconds(status.st_mtim) == known->modifiedNs)
        return false;
    // Touched, or rewritten with the same length: only the bytes can tell.
    QFile file;
    if (!openRegularFile(file, path))
        return true;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || contentHash(bytes) != known->hash)
        return true;
    known->modifiedNs = nanoseconds(status.st_mtim);  // the same bytes: no need to read them again
    return false;
}

bool changedSinceWritten(const QString& path) {
    if (path.isEmpty())
        return false;
    const auto known = stamps().constFind(keyOf(path));
    if (known == stamps().cend() || known->how != FileStampOf::Write)
        return false;
    // Deleted or moved away since: what was written is on disk nowhere.
    return fileKind(path) == FileKind::None || changedOnDisk(path);
}

void forgetFileStamp(const QString& path) {
    stamps().remove(keyOf(path));
}

}  // namespace platform
