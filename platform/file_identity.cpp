#include "platform/file_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace platform {

namespace {

// As the system follows links when it opens a path (its own limit is 40).
constexpr int MostLinksFollowed = 40;

QString followed(const QString& path, int& linksLeft);

// The name with its folders resolved, the name itself not followed should it be a link.
// A folder that does not exist is resolved as far as its links lead: a folder link
// leading nowhere names the place it leads to.
QString namedPlace(const QString& path, int& linksLeft) {
    const QFileInfo info(path);
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())  // never for "/": the recursion ends there
        folder = followed(info.absolutePath(), linksLeft);
    return QDir::cleanPath(folder + u'/' + info.fileName());
}

// Every symbolic link of a chain followed, `linksLeft` counting down the links every
// level may still follow.
QString followed(const QString& path, int& linksLeft) {
    QString place = namedPlace(path, linksLeft);
    while (linksLeft > 0) {
        const QFileInfo link(place);
        if (!link.isSymLink())
            break;
        --linksLeft;
        // Taken relative to the link's folder, which namedPlace has resolved already.
        place = namedPlace(link.symLinkTarget(), linksLeft);
    }
    return place;
}

}  // namespace

QString givenName(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString resolvedPath(const QString& path) {
    int linksLeft = MostLinksFollowed;
    return followed(path, linksLeft);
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
