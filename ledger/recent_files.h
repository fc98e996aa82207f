#pragma once
// The recent-files list of the "Wieder Öffnen..." menu: at most nine paths, the
// most recent first.

#include <QString>
#include <QStringList>

namespace ledger {

inline constexpr int MaxRecentFiles = 9;

// True when the paths are equal once the letters a to z are capitals; every other
// character must match exactly.
bool sameRecentPath(const QString& a, const QString& b);

// Puts `path` on top: an entry naming the same file moves up, the oldest entry
// drops out beyond nine.
QStringList withRecentFile(QStringList files, const QString& path);

// "&3 /path/file.kvd" for position 2.
QString recentItemText(int position, const QString& path);
// The path of an item text: everything after ampersand, digit and blank.
QString recentItemPath(const QString& itemText);

}  // namespace ledger
