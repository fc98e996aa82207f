#include "platform/file_stamp.h"

#include <QFile>
#include <QHash>
#include <sys/stat.h>

#include "platform/file_identity.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};

size_t qHash(const FileId& id, size_t seed) {
    return qHashMulti(seed, id.device, id.inode);
}

struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0;
    std::optional<size_t> hash;  // none: agreed to as it stood, bytes never read
};

// What this program last did where a name led: with which file, and how.
struct PlaceUse {
    FileId file;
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

QHash<FileId, FileStamp>& stampsByFile() {
    static QHash<FileId, FileStamp> stamps;
    return stamps;
}

// Keyed by the place a name leads to, links followed (see file_identity.h).
QHash<QString, PlaceUse>& usesByPlace() {
    static QHash<QString, PlaceUse> uses;
    return uses;
}

std::optional<struct stat> statusOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

FileId idOf(const struct stat& status) {
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

// The hash of the file's bytes when it holds exactly `size` of them; none otherwise or
// when it cannot be read.
std::optional<size_t> hashOfFile(const QString& path, qint64 size) {
    QFile file;
    if (!openRegularFile(file, path) || file.size() != size)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != size)
        return std::nullopt;
    return contentHash(bytes);
}

// Whether the file holds what the stamp says; the stamp takes a new time when only
// that moved.
bool holdsStamp(const QString& path, const struct stat& status, FileStamp& stamp) {
    if (qint64(status.st_size) != stamp.size)
        return false;
    if (nanoseconds(status.st_mtim) == stamp.modifiedNs)
        return true;
    // Touched, or rewritten with the same length: only the bytes can tell.
    if (!stamp.hash || hashOfFile(path, stamp.size) != stamp.hash)
        return false;
    stamp.modifiedNs = nanoseconds(status.st_mtim);  // the same bytes: no need to read them again
    return true;
}

}  // namespace

std::optional<OpenFileState> openFileState(const QFileDevice& file) {
    struct stat status {};
    if (file.handle() < 0 || ::fstat(file.handle(), &status) != 0)
        return std::nullopt;
    return OpenFileState{quint64(status.st_dev), quint64(status.st_ino), nanoseconds(status.st_mtim)};
}

void rememberFileStamp(const QString& path, const OpenFileState& state, QByteArrayView bytes, FileStampOf how) {
    const FileId id{state.device, state.inode};
    stampsByFile().insert(id, FileStamp{bytes.size(), state.modifiedNs, contentHash(bytes)});
    usesByPlace().insert(resolvedPath(path), PlaceUse{id, how});
}

bool changedOnDisk(const QString& path) {
    const std::optional<struct stat> status = statusOf(path);
    if (!status)
        return false;
    if (!S_ISREG(status->st_mode))
        return true;
    const FileId id = idOf(*status);
    if (const auto known = stampsByFile().find(id); known != stampsByFile().end())
        return !holdsStamp(path, *status, *known);
    // Another file than the one this program last used there (a link pointed elsewhere,
    // a file put in its place) holds nothing of its own, unless its bytes are the same.
    const auto place = usesByPlace().constFind(resolvedPath(path));
    if (place == usesByPlace().cend())
        return true;
    const auto last = stampsByFile().constFind(place->file);
    if (last == stampsByFile().cend() || !last->hash || qint64(status->st_size) != last->size
        || hashOfFile(path, last->size) != last->hash)
        return true;
    stampsByFile().insert(id, FileStamp{last->size, nanoseconds(status->st_mtim), last->hash});
    return false;
}

bool changedSinceWritten(const QString& path) {
    if (path.isEmpty())
        return false;
    const auto place = usesByPlace().constFind(resolvedPath(path));
    if (place == usesByPlace().cend() || place->how != FileStampOf::Write)
        return false;
    // Deleted or moved away since: what was written is on disk nowhere.
    return fileKind(path) == FileKind::None || changedOnDisk(path);
}

void agreeToReplace(const QString& path) {
    const std::optional<struct stat> status = statusOf(path);
    if (status && S_ISREG(status->st_mode))
        stampsByFile().insert(idOf(*status), FileStamp{qint64(status->st_size), nanoseconds(status->st_mtim), {}});
}

}  // namespace platform
