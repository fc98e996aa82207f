// Qt's pool threads started at once under an address-space limit: when the system
// refuses a thread, the start-up goes on instead of waiting for it for good.

#include <QSemaphore>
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

// Qt counts a thread the system refused as busy for good: a job given to it never runs,
// and the application's wait for the pool at exit never ends.
TEST(PoolThreads, APoolThatGotNoThreadRunsJobsOnceThereIsRoom) {
    if (!AddressSpaceLimitsWork)
        GTEST_SKIP() << "AddressSanitizer takes the address space for itself";
    enum Outcome { Ran, NotRoomAgain, JobNeverRan, CountsThreadsNotRunning, WaitNeverEnds };
    EXPECT_EQ(exitCodeWithAddressSpaceRoom(256u << 10, [] {
                  ::alarm(30);
                  platform::startPoolThreadsUnderAddressSpaceLimit();
                  if (!limitAddressSpaceRoom(quint64(1) << 40))
                      return int(NotRoomAgain);
                  QThreadPool* pool = QThreadPool::globalInstance();
                  QSemaphore running;
                  QSemaphore mayEnd;
                  pool->start([&] {
                      running.release();
                      mayEnd.acquire();
                  });
                  if (!running.tryAcquire(1, 3000))
                      return int(JobNeverRan);
                  if (pool->activeThreadCount() != 1)
                      return int(CountsThreadsNotRunning);
                  mayEnd.release();
                  return int(pool->waitForDone(3000) ? Ran : WaitNeverEnds);
              }),
              Ran);
}

}  // namespace
