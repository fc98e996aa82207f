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

// What this program last did through a name: with which file, found where.
struct NameUse {
    FileId file;
    FileStampOf how = FileStampOf::Read;
    QString place;  // where the name led then, links followed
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

// Keyed by the name, not followed should it be a link (see file_identity.h).
QHash<QString, NameUse>& usesByName() {
    static QHash<QString, NameUse> uses;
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

// Whether the file at path holds what this program last read or wrote as `expected`:
// that file itself unchanged, or another file put in its place with the same bytes.
bool holdsWhatWasThere(const QString& path, const struct stat& status, const FileId& expected) {
    const FileId id = idOf(status);
    const auto last = stampsByFile().find(expected);
    if (last == stampsByFile().end())
        return false;
    if (id == expected)
        return holdsStamp(path, status, *last);
    if (!last->hash || qint64(status.st_size) != last->size || hashOfFile(path, last->size) != last->hash)
        return false;
    stampsByFile().insert(id, FileStamp{last->size, nanoseconds(status.st_mtim), last->hash});
    return true;
}

}  // namespace

std::optional<OpenFileState> openFileState(const QFileDevice& file) {
    return openFileState(file.handle());
}

std::optional<OpenFileState> openFileState(int fd) {
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0)
        return std::nullopt;
    return OpenFileState{quint64(status.st_dev), quint64(status.st_ino), nanoseconds(status.st_mtim)};
}

void rememberFileStamp(const QString& path, const OpenFileState& state, QByteArrayView bytes, FileStampOf how) {
    const FileId id{state.device, state.inode};
    stampsByFile().insert(id, FileStamp{bytes.size(), state.modifiedNs, contentHash(bytes)});
    usesByName().insert(givenName(path), NameUse{id, how, resolvedPath(path)});
}

bool changedOnDisk(const QString& path) {
    const std::optional<struct stat> status = statusOf(path);
    if (!status)
        return false;
    if (!S_ISREG(status->st_mode))
        return true;
    // What this name led to last time decides, even when the name now leads to a file
    // this program read or wrote under another name (a link pointed elsewhere, a file
    // moved into its place).
    if (const auto used = usesByName().constFind(givenName(path)); used != usesByName().cend())
        return !holdsWhatWasThere(path, *status, used->file);
    // A name never used, as a hard link to a file this program knows: the file decides;
    // a file this program never read or wrote holds what another program put there.
    return !holdsWhatWasThere(path, *status, idOf(*status));
}

bool changedSinceWritten(const QString& path) {
    if (path.isEmpty())
        return false;
    const auto used = usesByName().constFind(givenName(path));
    if (used == usesByName().cend() || used->how != FileStampOf::Write)
        return false;
    // Looked for where it was written, whatever the name leads to now: deleted or moved
    // away since, what was written is on disk nowhere.
    const std::optional<struct stat> status = statusOf(used->place);
    return !status || !S_ISREG(status->st_mode) || !holdsWhatWasThere(used->place, *status, used->file);
}

void agreeToReplace(const QString& path) {
    const std::optional<struct stat> status = statusOf(path);
    if (!status || !S_ISREG(status->st_mode))
        return;
    const FileId id = idOf(*status);
    stampsByFile().insert(id, FileStamp{qint64(status->st_size), nanoseconds(status->st_mtim), {}});
    usesByName().insert(givenName(path), NameUse{id, FileStampOf::Read, resolvedPath(path)});
}

}  // namespace platform
