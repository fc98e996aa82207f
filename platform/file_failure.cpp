/*
 * Explains in one German sentence why a file could not be read or written, from an errno value or
 * from a fresh look at the path. For reads, rememberReadError keeps each path's last error in a
 * process-wide table. readFailure prefers that error; otherwise it opens the file, checks its kind
 * and size, and reads it through. For writes, writeFailure prefers the fault recorded by the last
 * write through the path; otherwise it checks write rights, the folder, a trial file beside the
 * target and the free space. The message functions put a sentence before these reasons.
 */
#include "platform/file_failure.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/file_identity.h"
#include "platform/file_write.h"
#include "platform/guard.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

QString systemSays(int error) {
    return QStringLiteral("Das System meldet: „%1“.").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// Codes without their own wording fall back to the system's text for the error.
QString whyNotRead(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("Es fehlt die Berechtigung, sie zu lesen.");
    case EISDIR: return QStringLiteral("Unter diesem Namen steht ein Ordner, keine Datei.");
    case ENOENT: return QStringLiteral("Sie ist nicht mehr vorhanden.");
    case EIO: return QStringLiteral("Der Datenträger meldet einen Lesefehler.");
    case ENOMEM: return OutOfMemoryReason;
    default: return systemSays(error);
    }
}

// In place, the old bytes are read before any is overwritten: that read failed.
QString whyOldNotRead(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("Es fehlt die Berechtigung, den bisherigen Inhalt der Datei zu lesen.");
    case EIO: return QStringLiteral("Beim Lesen des bisherigen Inhalts der Datei meldet der Datenträger einen Lesefehler.");
    case EFBIG:
        return QStringLiteral("Der bisherige Inhalt der Datei ist zu groß, um vor dem Überschreiben gelesen zu werden.");
    default:
        return QStringLiteral("Der bisherige Inhalt der Datei ließ sich nicht lesen; das System meldet: „%1“.")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// The step chooses the wording for a permission error: File means the file is write-protected,
// Data means writing into it was refused, and any other step means the folder refused a new file.
QString whyNotWritten(int error, WriteStep step, const QString& folder) {
    if (step == WriteStep::OldData)
        return whyOldNotRead(error);
    switch (error) {
    case EACCES:
    case EPERM:
        if (step == WriteStep::File)
            return QStringLiteral("Die Datei ist schreibgeschützt.");
        if (step == WriteStep::Data)
            return QStringLiteral("Es fehlt die Berechtigung, in die Datei zu schreiben.");
        return QStringLiteral("Im Ordner „%1“ fehlt die Berechtigung, Dateien anzulegen.").arg(folder);
    case EROFS: return QStringLiteral("Der Datenträger mit dem Ordner „%1“ ist schreibgeschützt.").arg(folder);
    case ENOSPC: return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
    case EDQUOT: return QStringLiteral("Der Ihnen zugeteilte Platz auf dem Datenträger ist ausgeschöpft.");
    case EIO: return QStringLiteral("Der Datenträger meldet einen Schreibfehler.");
    case EFBIG: return QStringLiteral("Die Datei ließ sich nicht vollständig auf den Datenträger schreiben.");
    // A folder link is named by where it leads: that is what is missing.
    case ENOENT: return QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(resolvedPath(folder));
    // When the folder itself is a file, its resolved path is named; otherwise a file stands
    // somewhere earlier in the path.
    case ENOTDIR:
        if (QFileInfo(folder).isFile())
            return QStringLiteral("„%1“ ist eine Datei, kein Ordner.").arg(resolvedPath(folder));
        return QStringLiteral("Im Pfad „%1“ steht eine Datei, wo ein Ordner sein müsste.").arg(folder);
    case ENAMETOOLONG: return QStringLiteral("Der Name ist zu lang für den Datenträger.");
    default: return systemSays(error);
    }
}

// A function-local static, created on first use and shared by rememberReadError and readFailure.
// It is keyed by the path string exactly as given, so two spellings of one file are two entries.
QHash<QString, int>& readErrorsByPath() {
    static QHash<QString, int> errors;
    return errors;
}

// Why the last write through path failed, from the error its failing call returned.
QString failedCall(const QString& path) {
    const std::optional<WriteFault> fault = lastWriteFault(path);
    // An empty result tells writeFailure that no call's error is known, so it goes on to look at
    // the path itself.
    if (!fault || !fault->error)
        return {};
    const QString why = whyNotWritten(fault->error, fault->step, fault->folder);
    if (!fault->damaged)
        return why;
    // The damage warning is added after the reason, with the path so the user knows which file to
    // check.
    return why + QStringLiteral(" Auch der alte Inhalt ließ sich nicht zurückschreiben: die Datei „%1“ ist "
                                "womöglich beschädigt.")
                     .arg(path);
}

}  // namespace

QString notRegularFile(const QString& path) {
    switch (fileKind(path)) {
    // A missing path gives no reason here, so callers go on to their own checks and report the
    // absence themselves.
    case FileKind::None:
    case FileKind::Regular: return {};
    case FileKind::Folder: return QStringLiteral("„%1“ ist ein Ordner, keine Datei.").arg(path);
    case FileKind::NamedPipe:
        return QStringLiteral("„%1“ ist keine gewöhnliche Datei, sondern eine benannte Pipe.").arg(path);
    case FileKind::Device: return QStringLiteral("„%1“ ist keine gewöhnliche Datei, sondern ein Gerät.").arg(path);
    case FileKind::Socket: return QStringLiteral("„%1“ ist keine gewöhnliche Datei, sondern ein Socket.").arg(path);
    }
    // Returned for any kind the switch does not name.
    return {};
}

// An error of 0 removes the entry, so a successful read clears a reason left from an earlier
// failure.
void rememberReadError(const QString& path, int error) {
    if (error)
        readErrorsByPath().insert(path, error);
    else
        readErrorsByPath().remove(path);
}

QString readFailure(const QString& path, qint64 limit) {
    if (QString odd = notRegularFile(path); !odd.isEmpty())
        return odd;
    // value() gives 0 for a path with no entry, which falls through to trying the file.
    if (const int error = readErrorsByPath().value(path))
        return whyNotRead(error);
    // Non-blocking: should a pipe have taken the file's place meanwhile, fstat tells.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return whyNotRead(errno);
    struct stat status {};
    // If fstat itself fails, status stays zeroed: the kind and size checks pass and the read below
    // decides.
    if (::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) {
        ::close(fd);
        return notRegularFile(path);
    }
    if (QString tooLarge = tooLargeToRead(qint64(status.st_size), limit); !tooLarge.isEmpty()) {
        ::close(fd);
        return tooLarge;
    }
    // A bad block shows only when it is reached.
    char buffer[65536];
    ssize_t got = 0;
    // Reads to the end only to reach every block, and throws the bytes away. A return of 0 ends
    // the loop at the end of the file, and EINTR is retried.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    }
    const int error = got < 0 ? errno : 0;
    ::close(fd);
    return error ? whyNotRead(error) : QString();
}

QString unreadableFileMessage(const QString& path, qint64 limit) {
    // trimmed() drops the trailing blank when readFailure finds nothing to say.
    return QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. %2").arg(path, readFailure(path, limit)).trimmed();
}

QString notOverwrittenMessage(const QString& path, qint64 limit) {
    return QStringLiteral("Die Datei „%1“ kann nicht gelesen werden und wird daher nicht überschrieben. %2")
        .arg(path, readFailure(path, limit))
        .trimmed();
}

// Checks run from the most specific to the most general: the kind of the path, the failing call's
// error, write rights, the folder, a trial file, then free space.
QString writeFailure(const QString& path) {
    if (QString odd = notRegularFile(path); !odd.isEmpty())
        return odd;
    if (QString failed = failedCall(path); !failed.isEmpty())
        return failed;
    const QByteArray file = QFile::encodeName(path);
    const QString folder = QFileInfo(writeTarget(path)).absolutePath();
    // As the writer is: its effective rights, not the user it started as.
    if (::access(file.constData(), F_OK) == 0 && ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) != 0
        && (errno == EROFS || errno == EACCES || errno == EPERM))
        return whyNotWritten(errno, WriteStep::File, folder);
    // Reached when the file is missing, is writable, or access failed for another reason. The
    // folder must exist and be a directory.
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return whyNotWritten(errno, WriteStep::Folder, folder);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("„%1“ ist eine Datei, kein Ordner.").arg(resolvedPath(folder));

    // A save writes a new file beside the old one first: try that alone.
    QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.kolvarent-XXXXXX"));
    // mkstemp replaces the X's with a unique name and creates the file. It is closed and removed
    // at once, since only whether creation succeeded matters.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return whyNotWritten(errno, WriteStep::Folder, folder);
    ::close(fd);
    ::unlink(probe.constData());

    struct statvfs disk {};
    // f_bavail counts the blocks an unprivileged writer may still use; when statvfs fails, this
    // check is skipped.
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 && disk.f_bavail == 0)
        return whyNotWritten(ENOSPC, WriteStep::Folder, folder);
    // Given when every check passes but the write still failed.
    return QStringLiteral("Die Datei ließ sich nicht vollständig auf den Datenträger schreiben.");
}

// An empty path gives the sentence alone, with no blank added.
QString failedWriteMessage(const QString& sentence, const QString& path) {
    // Without a name there is no place to ask about.
    return path.isEmpty() ? sentence : sentence + u' ' + writeFailure(path);
}

}  // namespace platform
