#pragma once
// Real file-system faults for tests, each undone when its scope ends.

#include <QString>
#include <QtGlobal>
#include <sys/resource.h>
#include <sys/types.h>

namespace testing_files {

// A full disk: writing past `bytes` fails (RLIMIT_FSIZE, with SIGXFSZ ignored so the
// write returns an error instead of ending the process).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
};

// A folder that takes no new files while `file` in it stays writable: the folder is
// made read-only, and a test running as root acts as the user "nobody", who owns the
// file (root may create files anywhere).
class ReadOnlyFolder {
public:
    ReadOnlyFolder(const QString& folder, const QString& file);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QString m_folder;
    bool m_switchedUser = false;
};

// File modes stop this test as they stop an ordinary user, also when it runs as root:
// the calling thread gives up root's rights to read, write and search past them (its
// effective capabilities), and takes them back at the end. Reading and writing the
// files it owns stays as the owner's mode bits allow.
class FileModesApply {
public:
    FileModesApply();
    ~FileModesApply();
    FileModesApply(const FileModesApply&) = delete;
    FileModesApply& operator=(const FileModesApply&) = delete;

private:
    quint32 m_savedEffective = 0;
};

}  // namespace testing_files
