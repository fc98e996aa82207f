#include "tests/support/failing_allocation.h"

#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>

namespace testing_memory {

namespace {

// Zero before any constructor runs: the allocator is called that early.
constinit std::atomic<bool> armed{false};
constinit std::atomic<std::size_t> smallest{0};
constinit std::atomic<int> failing{0};
constinit std::atomic<int> askedCount{0};
constinit std::atomic<int> failedCount{0};

}  // namespace

// Whether this allocation fails; errno is set when it does.
bool failsNow(std::size_t bytes) {
    if (!armed.load(std::memory_order_relaxed) || bytes < smallest.load(std::memory_order_relaxed))
        return false;
    const int number = ++askedCount;
    const int nth = failing.load();
    if (nth != FailingAllocation::Every && number != nth)
        return false;
    ++failedCount;
    errno = ENOMEM;
    return true;
}

FailingAllocation::FailingAllocation(std::size_t bytes, int nth) {
    EXPECT_FALSE(armed) << "one allocation fault at a time";
    smallest = bytes;
    failing = nth;
    askedCount = 0;
    failedCount = 0;
    armed = true;
}

FailingAllocation::~FailingAllocation() {
    armed = false;
}

int FailingAllocation::failed() const {
    return failedCount;
}

int FailingAllocation::asked() const {
    return askedCount;
}

}  // namespace testing_memory

#if !defined(__SANITIZE_ADDRESS__)
// The C library's own allocator does the work; these only decide whether it is asked.
extern "C" {
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t bytes);
void* __libc_realloc(void* memory, std::size_t bytes);

void* malloc(std::size_t bytes) {
    return testing_memory::failsNow(bytes) ? nullptr : __libc_malloc(bytes);
}

void* calloc(std::size_t count, std::size_t bytes) {
    return testing_memory::failsNow(count * bytes) ? nullptr : __libc_calloc(count, bytes);
}

void* realloc(void* memory, std::size_t bytes) {
    return testing_memory::failsNow(bytes) ? nullptr : __libc_realloc(memory, bytes);
}
}
#endif
