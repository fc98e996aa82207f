// Work cut into parts on several threads: whatever a part throws comes back to the
// thread that waits for the parts, once every part has ended.

#include <QByteArray>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <thread>
#include <vector>

#include "platform/parts.h"
#include "tests/support/address_space.h"

namespace {

struct PartFailed {
    size_t part;
};

struct ThrowingCase {
    size_t parts;
    std::vector<size_t> throwing;
    size_t expected;  // the part whose exception arrives
};

TEST(Parts, APartsExceptionReachesTheCallerAfterEveryPartEnded) {
    const std::vector<ThrowingCase> cases{
        {1, {0}, 0},        // on the calling thread alone
        {4, {0}, 0},        // the calling thread's own part
        {4, {3}, 3},        // a helper thread's
        {8, {5, 2}, 2},     // two: the first part's
        {8, {7, 0, 4}, 0},
    };
    for (const ThrowingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts << " parts, expecting part " << c.expected);
        std::vector<std::atomic<bool>> ended(c.parts);
        try {
            platform::forEachPart(c.parts, [&](size_t part) {
                // The others take longer: a caller that did not wait would see them still running.
                if (std::find(c.throwing.begin(), c.throwing.end(), part) != c.throwing.end())
                    throw PartFailed{part};
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ended[part] = true;
            });
            ADD_FAILURE() << "nothing was thrown";
        } catch (const PartFailed& failure) {
            EXPECT_EQ(failure.part, c.expected);
        }
        for (size_t part = 0; part < c.parts; ++part) {
            const bool throws = std::find(c.throwing.begin(), c.throwing.end(), part) != c.throwing.end();
            EXPECT_EQ(ended[part].load(), !throws) << "part " << part;
        }
    }
}

// Memory that runs out in a helper thread is the caller's std::bad_alloc, which the
// window turns into its memory box; the program is not ended.
TEST(Parts, MemoryThatRunsOutInAHelperThreadReachesTheCaller) {
    if (!AddressSpaceLimitsWork)
        GTEST_SKIP() << "AddressSanitizer takes the address space for itself";
    constexpr quint64 MiB = quint64(1) << 20;
    EXPECT_EQ(exitCodeWithAddressSpaceRoom(64 * MiB, [] {
                  std::atomic<int> ended{0};
                  try {
                      platform::forEachPart(4, [&](size_t part) {
                          if (part == 2)
                              QByteArray(qsizetype(1) << 30, 'x').detach();  // as Qt's containers fail
                          ++ended;
                      });
                  } catch (const std::bad_alloc&) {
                      return ended == 3 ? 0 : 2;
                  }
                  return 1;
              }),
              0);
}

}  // namespace
