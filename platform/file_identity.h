#pragma once
// Whether two paths name one file, however they are spelled.

#include <QString>

namespace platform {

// True for one file reached through another spelling, a symbolic link or a hard link
// (same device and inode); for a file that does not exist yet, true when both paths
// lead to the same place once links and "." or ".." are resolved.
bool sameFile(const QString& a, const QString& b);

}  // namespace platform
