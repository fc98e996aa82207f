#pragma once
// Whole-file reads and writes for tests that check or prepare the bytes on disk.

#include <QByteArray>
#include <QString>

namespace testing_files {

// The file's bytes; no bytes when it is missing or unreadable.
QByteArray fileBytes(const QString& path);
// Replaces the file with these bytes; fails the test when it cannot be written.
void writeBytes(const QString& path, const QByteArray& bytes);

}  // namespace testing_files
