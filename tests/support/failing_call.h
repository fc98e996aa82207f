#pragma once
// System calls that fail as a sick disk or a full one makes them fail, each undone when
// its scope ends. The C library's functions are replaced in the test program itself,
// so the program's own calls fail exactly as the system's would, with the given error.
// Only calls on regular files fail (and renames): the test's own output goes on.

#include <cerrno>
#include <string>

namespace testing_files {

enum class Call { Read, Write, Fsync, Ftruncate, Rename };  // Read: read and pread

class FailingCall {
public:
    static constexpr int Always = -1;
    // The next `times` calls fail with `error`, every one with Always; given a file name,
    // only calls on files of that name (renames to it).
    FailingCall(Call call, int error, int times = Always, std::string fileName = {});
    ~FailingCall();
    FailingCall(const FailingCall&) = delete;
    FailingCall& operator=(const FailingCall&) = delete;
    // How many calls failed so far.
    int failed() const;

private:
    Call m_call;
};

}  // namespace testing_files
