#pragma once
// The list files of the data folder ("StdKat.dat", "Empfaenger.dat") are shared by
// every copy of the program that runs on that folder. Each copy remembers the names it
// last read from or wrote to a file, so a write can tell the other copies' additions
// and deletions from its own, and writes under a lock, so two writers lose nothing.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ledger {

// What one copy of the program knows of one list file.
struct SharedListFile {
    // Collation keys of the names this copy last read from or wrote to the file.
    QSet<QByteArray> base;
    // The file exists but could not be read, and the user has been told: it is not
    // written over by a list that was not read from it.
    bool unreadable = false;
};

// This copy's names after another copy changed the file: a name in the file but not in
// `base` was added elsewhere and is appended; a name of `base` no longer in the file was
// deleted elsewhere and leaves `mine`. This copy's own deletes (in `base`, not in
// `mine`) stay deleted. Names compare by the German collation ignoring case.
QStringList mergeListNames(const QSet<QByteArray>& base, const QStringList& mine, const QStringList& file);

// The file's lines, recorded in `known` as what this copy read. nullopt when the file is
// missing, or when it exists but cannot be read: then the user is told why.
std::optional<QStringList> readListFile(const QString& path, SharedListFile& known);

// Under the lock beside the file: reads the file, merges `mine` with it, hands the merged
// names to `adopt` (which makes them this copy's list and gives the lines to write),
// writes those lines and records them in `known`. A file that exists but cannot be read
// is left alone (the user is told once); a failed write is the caller's to report. A
// missing file holds no news: `mine` is written as it is.
enum class ListSave { Written, Unreadable, WriteFailed };
ListSave saveListFile(const QString& path, SharedListFile& known, const QStringList& mine,
                      const std::function<QStringList(const QStringList& merged)>& adopt);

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
