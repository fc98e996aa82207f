#include "platform/file_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace platform {

namespace {

// The place a path leads to: its folder resolved as far as it exists, then its name.
QString placeOf(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName());
}

}  // namespace

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // A link that leads nowhere yet still names the place it would be written to.
    const QFileInfo linkA(a);
    const QFileInfo linkB(b);
    return placeOf(linkA.isSymLink() ? linkA.symLinkTarget() : a) == placeOf(linkB.isSymLink() ? linkB.symLinkTarget() : b);
}

}  // namespace platform
