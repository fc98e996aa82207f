#pragma once
// How large a file may be before a read refuses it: no file may end the program by
// being larger than the memory its text would take.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace platform {

// A list or settings file holds names and a few settings; one this large is no such file.
inline constexpr qint64 ListFileLimit = qint64(64) << 20;

// What the memory limit is computed from, so that any machine or container can be
// described: the soft address-space limit (empty when unlimited) and a reader for
// the files of /proc and the cgroup tree (empty bytes for a file that is missing).
struct MemorySources {
    std::optional<quint64> addressSpaceLimit;
    std::function<QByteArray(const QString& path)> readFile;
};

// This process as it runs now.
MemorySources systemMemorySources();

// What this process may still take: the machine's available memory, the room left in
// its address space and in each enclosing container (cgroup v1 or v2; the inactive file
// cache charged to it counts as room, since the kernel drops it before it refuses
// memory), whichever is least. Empty when none of them is known.
std::optional<quint64> memoryStillFree(const MemorySources& sources);

// The largest file whose text this process's memory holds once read and decoded into
// lines: a sixteenth of what it may still take, since a ledger read, indexed and saved
// takes up to about ten times its file at its peak.
qint64 memoryReadLimit();
qint64 memoryReadLimit(const MemorySources& sources);

// Why a file of `size` bytes is not read under `limit`; empty when it fits.
QString tooLargeToRead(qint64 size, qint64 limit);

}  // namespace platform
