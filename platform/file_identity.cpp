#include "platform/file_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace platform {

namespace {

// As the system follows links when it opens a path (its own limit is 40).
constexpr int MostLinksFollowed = 40;

// The name with its folders resolved as far as they exist, the name itself not
// followed should it be a link.
QString namedPlace(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName());
}

}  // namespace

QString givenName(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString resolvedPath(const QString& path) {
    QString place = namedPlace(path);
    for (int followed = 0; followed < MostLinksFollowed; ++followed) {
        const QFileInfo link(place);
        if (!link.isSymLink())
            break;
        // Taken relative to the link's folder, which namedPlace has resolved already.
        place = namedPlace(link.symLinkTarget());
    }
    return place;
}

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // A link that leads nowhere yet still names the place it would be written to.
    return resolvedPath(a) == resolvedPath(b);
}

}  // namespace platform
