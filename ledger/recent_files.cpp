/*
 * Maintains the recent-files list. A new path goes to the front, and an older entry equal to it
 * apart from ASCII letter case is removed first. Entries beyond MaxRecentFiles drop off the end.
 */
#include "ledger/recent_files.h"

namespace ledger {

namespace {

QChar asciiUpper(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

}  // namespace

bool sameRecentPath(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    }
    return true;
}

QStringList withRecentFile(QStringList files, const QString& path)
{
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (sameRecentPath(files.at(i), path)) {
            files.removeAt(i);
            break;
        }
    }
    files.prepend(path);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    return files;
}

QString recentItemText(int position, const QString& path)
{
    return u'&' + QString::number(position + 1) + u' ' + path;
}

QString recentItemPath(const QString& itemText)
{
    // Skips "&", one digit and the blank. This holds for positions 0 to 8, the only ones a
    // nine-entry list produces.
    return itemText.mid(3);
}

}  // namespace ledger
