#include "ledger/list_files.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/file_failure.h"
#include "platform/interaction.h"
#include "platform/name_rule.h"
#include "platform/read_limit.h"
#include "platform/text_file.h"

namespace ledger {

namespace {

enum class ListSave { Written, Unreadable, WriteFailed };

ListSave mergeAndWrite(const QString& path, SharedListFile& known, const QStringList& mine,
                       const std::function<QStringList(const QStringList& merged)>& adopt) {
    const ListFileLock lock(path);
    QStringList merged = mine;
    if (QFileInfo::exists(path)) {
        std::optional<QStringList> file = platform::readTextLines(path, platform::ListFileLimit);
        if (!file)
            return ListSave::Unreadable;  // writing now would drop every name the file holds
        merged = mergeListNames(known.base, mine, *file);
        // What the file held is known now, also should the write fail: a name deleted
        // there later is then not taken for this copy's own.
        known.base = std::move(*file);
        known.unreadable = false;
    }
    const QStringList lines = adopt(merged);
    if (!platform::writeTextLines(path, lines))
        return ListSave::WriteFailed;
    known.base = lines;
    return ListSave::Written;
}

}  // namespace

QStringList mergeListNames(const QStringList& base, const QStringList& mine, const QStringList& file) {
    const platform::NameSet before(base);
    const platform::NameSet now(file);
    platform::NameSet held;
    QStringList merged;
    merged.reserve(mine.size() + file.size());
    for (const QString& name : mine) {
        const qsizetype known = before.indexOf(name);
        const qsizetype inFile = now.indexOf(name);
        if (known >= 0 && inFile < 0)
            continue;  // deleted elsewhere
        // Respelled elsewhere ("aldi" to "Aldi") while this copy kept the old spelling.
        const bool renamedThere = known >= 0 && file.at(inFile) != base.at(known) && name == base.at(known);
        merged.append(renamedThere ? file.at(inFile) : name);
        held.insert(name);
    }
    for (const QString& name : file) {
        if (!before.contains(name) && held.insert(name).added)
            merged.append(name);  // added elsewhere
    }
    return merged;
}

std::optional<QStringList> readListFile(const QString& path, SharedListFile& known) {
    known = SharedListFile{};
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::optional<QStringList> lines = platform::readTextLines(path, platform::ListFileLimit);
    if (!lines) {
        known.unreadable = true;
        platform::showError(nullptr, platform::unreadableFileMessage(path, platform::ListFileLimit));
        return std::nullopt;
    }
    known.base = *lines;
    return lines;
}

bool saveListFile(const QString& path, SharedListFile& known, const QStringList& mine,
                  const std::function<QStringList(const QStringList& merged)>& adopt, const QString& writeFailed,
                  ListWriteTime when) {
    const bool toldUnreadable = known.unreadable;
    const ListSave saved = mergeAndWrite(path, known, mine, adopt);
    // The lock is released: another copy may write while the user reads the message.
    const bool lost = when == ListWriteTime::Exit && known.unsaved && saved != ListSave::Written;
    known.unsaved = saved != ListSave::Written;
    QString message;
    if (saved == ListSave::Unreadable) {
        known.unreadable = true;
        if (!toldUnreadable || lost)
            message = platform::notOverwrittenMessage(path, platform::ListFileLimit);
    } else if (saved == ListSave::WriteFailed) {
        message = writeFailed.arg(path) + u' ' + platform::writeFailure(path);
    }
    if (lost)
        message += QStringLiteral(" Ihre Änderungen an dieser Liste gehen mit dem Beenden des Programms verloren.");
    if (!message.isEmpty())
        platform::showError(nullptr, message);
    return saved == ListSave::Written;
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
