#pragma once
// The list files of the data folder ("StdKat.dat", "Empfaenger.dat") are shared by
// every copy of the program that runs on that folder.

#include <QString>
#include <QStringList>

namespace ledger {

// The file's lines when another copy wrote it since this one last read or wrote it
// (or made it where this one found none); otherwise, or when it cannot be read, none.
QStringList linesWrittenElsewhere(const QString& path);

}  // namespace ledger
