#pragma once
// The list files of the data folder ("StdKat.dat", "Empfaenger.dat") are shared by
// every copy of the program that runs on that folder. Each copy remembers what a file
// held when it last read or wrote it, so a write can tell the other copies' additions,
// deletions and renames from its own, and writes under a lock, so two writers lose
// nothing. No lock is held while a message waits for the user.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ledger {

// What one copy of the program knows of one list file.
struct SharedListFile {
    // The names the file held when this copy last read or wrote it, spelled as there.
    QStringList base;
    // The file exists but could not be read, and the user has been told: it is not
    // written over by a list that was not read from it.
    bool unreadable = false;
    // This copy's list holds a change that the file lacks: one not written yet, or one
    // whose write failed or was refused. The next write of the list carries it.
    bool unsaved = false;
};

// This copy's names after another copy changed the file. Names are the same by the
// German collation ignoring case; spellings are compared exactly:
// - a name in the file but not in `base` was added elsewhere and is appended;
// - a name of `base` no longer in the file was deleted elsewhere and leaves `mine`;
// - a name spelled otherwise in the file than in `base` was renamed there and takes
//   the file's spelling, unless this copy respelled it too;
// - this copy's own additions, deletes and renames stay.
QStringList mergeListNames(const QStringList& base, const QStringList& mine, const QStringList& file);

// The file's lines, recorded in `known` as what this copy read. nullopt when the file is
// missing, or when it exists but cannot be read: then the user is told why.
std::optional<QStringList> readListFile(const QString& path, SharedListFile& known);

// When a list is written: by a command during the run, or at the end of the run, when a
// change that is not written is lost.
enum class ListWriteTime { Command, Exit };

// Under the lock beside the file: reads the file (recording what it held), merges `mine`
// with it, hands the merged names to `adopt` (which makes them this copy's list and
// gives the lines to write), writes those lines and records them. A missing file holds
// no news: `mine` is written as it is. A file that exists but cannot be read is left
// alone. After the lock is released the user is told of a failure: an unreadable file
// once, a failed write with `writeFailed` ("… %1 …" takes the path) and the reason; at
// exit, that this copy's unwritten change is lost. True when the file was written.
bool saveListFile(const QString& path, SharedListFile& known, const QStringList& mine,
                  const std::function<QStringList(const QStringList& merged)>& adopt, const QString& writeFailed,
                  ListWriteTime when);

// An advisory lock on the list file, held by one copy of the program at a time while it
// reads, merges and replaces the file; waits while another copy holds it.
class ListFileLock {
public:
    explicit ListFileLock(const QString& listPath);
    ~ListFileLock();
    ListFileLock(const ListFileLock&) = delete;
    ListFileLock& operator=(const ListFileLock&) = delete;

private:
    int m_fd = -1;
};

}  // namespace ledger
