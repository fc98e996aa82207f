#pragma once
// Real file-system faults for tests, each undone when its scope ends.

#include <QString>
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

}  // namespace testing_files
