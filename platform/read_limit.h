#pragma once
// How large a file may be before a read refuses it: no file may end the program by
// being larger than the memory its text would take.

#include <QString>
#include <QtGlobal>

namespace platform {

// A list or settings file holds names and a few settings; one this large is no such file.
inline constexpr qint64 ListFileLimit = qint64(64) << 20;

// The largest file whose text this process's memory holds once read and decoded into
// lines: a sixteenth of the memory it may take (the machine's, less where the address
// space or the container is limited), since a ledger read, indexed and saved takes up
// to about ten times its file at its peak.
qint64 memoryReadLimit();

// Why a file of `size` bytes is not read under `limit`; empty when it fits.
QString tooLargeToRead(qint64 size, qint64 limit);

}  // namespace platform
