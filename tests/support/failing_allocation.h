#pragma once
// Allocations that fail as when the memory runs out, each at the step a test picks:
// malloc, calloc and realloc of the test program itself return null with ENOMEM, so
// operator new and Qt's containers throw std::bad_alloc, on any thread. Only large
// allocations fail: the many small ones of Qt's widgets and of the test go through.

#include <cstddef>

namespace testing_memory {

// AddressSanitizer replaces the allocator itself: there is nothing to fail.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AllocationFaultsWork = false;
#else
inline constexpr bool AllocationFaultsWork = true;
#endif

class FailingAllocation {
public:
    static constexpr int Every = 0;
    // While it lives, allocations of at least `bytes` fail: every one, or only the
    // `nth` (counted from 1).
    explicit FailingAllocation(std::size_t bytes, int nth = Every);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    // How many allocations of that size failed, and were asked for, so far.
    int failed() const;
    int asked() const;
};

// Used by the allocator functions of the test program.
bool failsNow(std::size_t bytes);

}  // namespace testing_memory
