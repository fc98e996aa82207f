#pragma once
// Whether two paths name one file, however they are spelled.

#include <QString>

namespace platform {

// The name a path gives, as the program was given it: made absolute with "." or ".."
// taken out, no link followed, not even a folder's. A folder link pointed elsewhere thus
// leaves the name as it was, leading to another file.
QString givenName(const QString& path);

// The place a path leads to: every symbolic link of a chain followed, also one that
// ends where no file is yet, with its folders resolved as far as they exist and "." or
// ".." taken out. A chain that loops ends where it turns back.
QString resolvedPath(const QString& path);

// True for one file reached through another spelling, a symbolic link or a hard link
// (same device and inode); for a file that does not exist yet, true when both paths
// lead to the same place (see resolvedPath).
bool sameFile(const QString& a, const QString& b);

}  // namespace platform
