#include "ledger/recent_files.h"

#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

const QString Section = QStringLiteral("Files");

QString keyOf(int position)
{
    return QStringLiteral("Name") + QString::number(position + 1);
}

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
    return itemText.mid(3);
}

QStringList readRecentFiles()
{
    QStringList files;
    for (int position = MaxRecentFiles - 1; position >= 0; --position) {
        const QString path = store::ReadIniString(Section, keyOf(position), QString());
        if (!path.isEmpty())
            files = withRecentFile(files, path);
    }
    return files;
}

bool writeRecentFiles(const QStringList& files)
{
    bool written = true;
    for (int position = 0; position < files.size() && position < MaxRecentFiles; ++position)
        written = store::WriteIniString(Section, keyOf(position), files.at(position)) && written;
    return written;
}

}  // namespace ledger
