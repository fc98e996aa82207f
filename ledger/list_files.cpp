#include "ledger/list_files.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/collation.h"
#include "platform/file_failure.h"
#include "platform/interaction.h"
#include "platform/text_file.h"

namespace ledger {

namespace {

QSet<QByteArray> keysOf(const QStringList& names) {
    QSet<QByteArray> keys;
    keys.reserve(names.size());
    for (const QString& name : names)
        keys.insert(platform::collationKey(name));
    return keys;
}

QString unreadableMessage(const QString& path, const QString& ending) {
    return (QStringLiteral("Die Datei „%1“ kann nicht gelesen werden").arg(path) + ending + u' '
            + platform::readFailure(path))
        .trimmed();
}

}  // namespace

QStringList mergeListNames(const QSet<QByteArray>& base, const QStringList& mine, const QStringList& file) {
    const QSet<QByteArray> inFile = keysOf(file);
    QSet<QByteArray> held;
    QStringList merged;
    merged.reserve(mine.size() + file.size());
    for (const QString& name : mine) {
        const QByteArray key = platform::collationKey(name);
        if (base.contains(key) && !inFile.contains(key))
            continue;  // deleted elsewhere
        held.insert(key);
        merged.append(name);
    }
    for (const QString& name : file) {
        const QByteArray key = platform::collationKey(name);
        if (!base.contains(key) && !held.contains(key)) {
            held.insert(key);
            merged.append(name);  // added elsewhere
        }
    }
    return merged;
}

std::optional<QStringList> readListFile(const QString& path, SharedListFile& known) {
    known = SharedListFile{};
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::optional<QStringList> lines = platform::readTextLines(path);
    if (!lines) {
        known.unreadable = true;
        platform::showError(nullptr, unreadableMessage(path, QStringLiteral(".")));
        return std::nullopt;
    }
    known.base = keysOf(*lines);
    return lines;
}

ListSave saveListFile(const QString& path, SharedListFile& known, const QStringList& mine,
                      const std::function<QStringList(const QStringList& merged)>& adopt) {
    const ListFileLock lock(path);
    QStringList merged = mine;
    if (QFileInfo::exists(path)) {
        const std::optional<QStringList> file = platform::readTextLines(path);
        if (!file) {
            // Writing now would drop every name the file holds.
            if (!known.unreadable)
                platform::showError(nullptr, unreadableMessage(path, QStringLiteral(" und wird daher nicht überschrieben.")));
            known.unreadable = true;
            return ListSave::Unreadable;
        }
        merged = mergeListNames(known.base, mine, *file);
    }
    const QStringList lines = adopt(merged);
    if (!platform::writeTextLines(path, lines))
        return ListSave::WriteFailed;
    known = SharedListFile{keysOf(lines), false};
    return ListSave::Written;
}

ListFileLock::ListFileLock(const QString& listPath) {
    const QByteArray lockPath = QFile::encodeName(listPath + QStringLiteral(".lock"));
    // O_NONBLOCK: a named pipe in the lock file's place must not stall the open.
    m_fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (m_fd < 0)  // a folder that takes no new file: an existing lock file still serves
        m_fd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // No lock file to be had (a folder that takes no new file): the write goes on
    // unlocked rather than not at all.
    while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

ListFileLock::~ListFileLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

}  // namespace ledger
