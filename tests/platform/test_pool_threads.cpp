// Qt's pool threads started at once under an address-space limit: when the system
// refuses a thread, the start-up goes on instead of waiting for it for good.

#include <QThreadPool>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/pool_threads.h"
#include "tests/support/address_space.h"

namespace {

TEST(PoolThreads, StartUpGoesOnWhenNoThreadCanBeStarted) {
    if (!AddressSpaceLimitsWork)
        GTEST_SKIP() << "AddressSanitizer takes the address space for itself";
    // Too little room for one thread's stack; a start-up that waits for good is ended
    // by the alarm, which fails the test.
    EXPECT_EQ(exitCodeWithAddressSpaceRoom(256u << 10, [] {
                  ::alarm(30);
                  platform::startPoolThreadsUnderAddressSpaceLimit();
                  return 0;
              }),
              0);
}

}  // namespace
