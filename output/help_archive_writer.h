#pragma once
// Writes help archives in the form the help window reads (see help_archive.h).
// Needs only QtCore and zlib, so the build-time archive tool compiles it as well.

#include <QByteArray>
#include <QString>
#include <vector>

namespace output {

struct HelpArchiveEntry {
    QString name;
    QByteArray bytes;
    bool compress = false;  // stored as a zlib stream at best compression (78 DA)
};

// The archive's bytes: the entries in order, then the index (the first entry is the
// first index line, so it names the contents entry), then the index position.
QByteArray buildHelpArchive(const std::vector<HelpArchiveEntry>& entries);
// Writes the archive atomically; false when that failed.
bool writeHelpArchive(const QString& path, const std::vector<HelpArchiveEntry>& entries);

}  // namespace output
