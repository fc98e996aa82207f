// Path and file helpers. None of them ever throws; they report through results.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "platform/text_file.h"
#include "store/qk_tools_fmx.h"

namespace store {

namespace {

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool copySymbolicLink(const QString& src, const QString& dst) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(nativePath(src), error);
    if (error || target.empty())
        return false;
    // A relative target counts from the link's own folder: the copy, in another folder,
    // must lead to the same file. Not normalised, so ".." after a linked folder still
    // goes where the system takes the source's link.
    if (target.is_relative()) {
        target = std::filesystem::absolute(nativePath(src), error).parent_path() / target;
        if (error)
            return false;
    }
    std::filesystem::remove(nativePath(dst), error);
    if (error)
        return false;
    std::filesystem::create_symlink(target, nativePath(dst), error);
    return !error;
}

bool copyContents(const QString& src, const QString& dst) {
    const std::optional<QByteArray> bytes = platform::readFileBytes(src);
    return bytes && platform::writeFileBytes(dst, *bytes);
}

}  // namespace

QString IncludeTrailingSlash(const QString& s) {
    if (s.isEmpty() || s.endsWith(u'/'))
        return s;
    return s + u'/';
}

QString AdjustMobilePath(const QString& s) {
    return s;
}

bool CopyFileKeepAttr(const QString& src, const QString& dst) {
    const QFileInfo source(src);
    if (src.isEmpty() || dst.isEmpty() || (!source.exists() && !source.isSymLink()))
        return false;
    if (!QDir().mkpath(QFileInfo(dst).absolutePath()))
        return false;

    if (source.isSymLink())
        return copySymbolicLink(src, dst);  // a link carries no permissions of its own

    const QFile::Permissions permissions = source.permissions();
    if (!copyContents(src, dst))
        return false;
    return QFile::permissions(dst) == permissions || QFile::setPermissions(dst, permissions);
}

qint64 GetFileSize(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() ? info.size() : -1;
}

}  // namespace store
