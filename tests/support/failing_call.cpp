/*
 * Replaces read, pread, pread64, write, fsync, ftruncate and rename in the test program so they
 * fail on demand. A FailingCall arms one fault per Call kind. Each replacement asks fails(), which
 * checks the file, counts down the remaining failures and sets errno. Otherwise it forwards to the
 * C library's function, found with dlsym. Faults live in static storage shared by all threads.
 */
#include "tests/support/failing_call.h"

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_files {

namespace {

// One per Call kind. armed is read by every intercepted call; the other fields apply only while it
// is set.
struct Fault {
    std::atomic<bool> armed{false};
    std::atomic<int> error{0};
    std::atomic<int> left{0};  // FailingCall::Always: no end
    std::atomic<int> failed{0};
    std::string fileName;  // set while disarmed
};

// Relies on Rename being the last value of Call.
constexpr int CallCount = int(Call::Rename) + 1;

// A function-local static array, so the faults exist on the first intercepted call, however early
// that is.
Fault& faultOf(Call call) {
    static Fault faults[CallCount];
    return faults[int(call)];
}

bool isRegularFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// An empty name matches any path. Otherwise the path must end in "/" followed by the name:
// "/tmp/x/kv.cfg" matches "kv.cfg", but "/tmp/x/akv.cfg" does not.
bool endsWith(const std::string& path, const std::string& name) {
    return name.empty() || (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0
                            && path[path.size() - name.size() - 1] == '/');
}

// readlink adds no terminating zero, so the string is built from the returned length. On failure
// the result is empty, which matches only an empty name.
std::string pathOf(int fd) {
    char path[4096];
    const ssize_t size = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return size > 0 ? std::string(path, size_t(size)) : std::string();
}

// Whether this call fails; errno is set when it does.
bool fails(Call call, int fd, const char* to = nullptr) {
    Fault& fault = faultOf(call);
    if (!fault.armed)
        return false;
    // Sockets, pipes and terminals (such as the test's own output) pass through, as do files of
    // other names.
    if (fd >= 0 && (!isRegularFile(fd) || !endsWith(pathOf(fd), fault.fileName)))
        return false;
    // A rename is matched by its target name.
    if (to && !endsWith(to, fault.fileName))
        return false;
    int left = fault.left;
    do {
        if (left == 0)
            return false;
    } while (left > 0 && !fault.left.compare_exchange_weak(left, left - 1));
    ++fault.failed;
    errno = fault.error;
    return true;
}

template <typename Function>
Function* next(const char* name) {
    // RTLD_NEXT finds the next definition after this one, which is the C library's.
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// armed is set last, so an intercepted call that sees it armed reads the new settings.
FailingCall::FailingCall(Call call, int error, int times, std::string fileName) : m_call(call) {
    Fault& fault = faultOf(call);
    EXPECT_FALSE(fault.armed) << "one fault per call at a time";
    fault.fileName = std::move(fileName);
    fault.error = error;
    fault.left = times;
    fault.failed = 0;
    fault.armed = true;
}

// Only disarms: failed() stays readable until the next FailingCall for this call resets it.
FailingCall::~FailingCall() {
    faultOf(m_call).armed = false;
}

int FailingCall::failed() const {
    return faultOf(m_call).failed;
}

}  // namespace testing_files

using testing_files::Call;

// The functions of the C library the program calls, each failing when its fault is set.

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    // Resolved once, on the first call.
    static const auto real = testing_files::next<ssize_t(int, void*, size_t)>("read");
    return testing_files::fails(Call::Read, fd) ? -1 : real(fd, buffer, size);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    // pread counts as Read, so a Read fault covers both.
    static const auto real = testing_files::next<ssize_t(int, void*, size_t, off_t)>("pread");
    return testing_files::fails(Call::Read, fd) ? -1 : real(fd, buffer, size, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
    static const auto real = testing_files::next<ssize_t(int, void*, size_t, off_t)>("pread64");
    return testing_files::fails(Call::Read, fd) ? -1 : real(fd, buffer, size, offset);
}

extern "C" ssize_t write(int fd, const void* buffer, size_t size) {
    static const auto real = testing_files::next<ssize_t(int, const void*, size_t)>("write");
    return testing_files::fails(Call::Write, fd) ? -1 : real(fd, buffer, size);
}

extern "C" int fsync(int fd) {
    static const auto real = testing_files::next<int(int)>("fsync");
    return testing_files::fails(Call::Fsync, fd) ? -1 : real(fd);
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
    static const auto real = testing_files::next<int(int, off_t)>("ftruncate");
    return testing_files::fails(Call::Ftruncate, fd) ? -1 : real(fd, length);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = testing_files::next<int(const char*, const char*)>("rename");
    // Passes fd -1 so the descriptor checks are skipped and only the target name is checked.
    return testing_files::fails(Call::Rename, -1, to) ? -1 : real(from, to);
}
