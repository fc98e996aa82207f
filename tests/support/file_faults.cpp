/*
 * Provides scoped file-system faults that a constructor sets up and the destructor undoes.
 * FileSizeLimit lowers RLIMIT_FSIZE. ReadOnlyFolder removes a folder's write bits and, under root,
 * switches the effective user so the change takes effect. FileModesApply drops the calling
 * thread's capabilities to bypass file modes. The capability helpers read and write the thread's
 * sets with raw capget and capset system calls.
 */
#include "tests/support/file_faults.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_files {

namespace {

constexpr uid_t Nobody = 65534;

// Both capabilities are numbered below 32, so their bits sit in data[0].
constexpr quint32 FileRights = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// The capability sets of the calling thread; [0] holds capabilities 0 to 31.
struct Capabilities {
    // Version 3 uses two data blocks, for capabilities 0 to 63. A pid of 0 means the calling
    // thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
};

Capabilities currentCapabilities() {
    Capabilities caps;
    EXPECT_EQ(::syscall(SYS_capget, &caps.header, caps.data), 0);
    return caps;
}

void setEffectiveFileRights(quint32 rights) {
    Capabilities caps = currentCapabilities();
    // Only the two file-right bits change; the other effective capabilities are kept.
    caps.data[0].effective = (caps.data[0].effective & ~FileRights) | rights;
    EXPECT_EQ(::syscall(SYS_capset, &caps.header, caps.data), 0);
}

}  // namespace

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    // The previous handler is kept for the destructor.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_saved), 0);
    struct rlimit limit = m_saved;
    // Only the soft limit changes, so the destructor can restore it without privilege.
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &m_saved), 0);
    std::signal(SIGXFSZ, m_savedHandler);
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder, const QString& file) : m_folder(folder) {
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    // Under root, each ancestor folder up to the temp folder or the root gains execute for others,
    // so "nobody" can reach the file.
    if (geteuid() == 0) {
        // "nobody" must reach the folder and own the file.
        for (QDir up(folder); !up.isRoot() && up.path() != QDir::tempPath(); up.cdUp())
            QFile::setPermissions(up.path(), QFile::permissions(up.path()) | QFile::ExeOther);
        EXPECT_EQ(::chown(QFile::encodeName(file).constData(), Nobody, Nobody), 0);
    }
    // Write is removed for everyone, so no new file can be created in the folder.
    EXPECT_TRUE(QFile::setPermissions(folder, readOnly));
    if (geteuid() == 0) {
        // Only the effective user changes, so the destructor can switch back to root.
        EXPECT_EQ(::seteuid(Nobody), 0);
        m_switchedUser = true;
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (m_switchedUser)
        EXPECT_EQ(::seteuid(0), 0);
    // Restores owner read, write and execute, not the mode the folder had before.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Remembers which of the two file rights were effective, so the destructor restores exactly those.
FileModesApply::FileModesApply() : m_savedEffective(currentCapabilities().data[0].effective & FileRights) {
    setEffectiveFileRights(0);
}

FileModesApply::~FileModesApply() {
    setEffectiveFileRights(m_savedEffective);
}

}  // namespace testing_files
