#include <QFile>
#include <gtest/gtest.h>
#include <cstdlib>
#include <latch>
#include <thread>
#include <vector>

#include "platform/malloc_arenas.h"
#include "tests/support/address_space.h"

namespace {

quint64 addressSpaceInUse() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).simplified().split(' ').first().toULongLong() * 1024;
    }
    return 0;
}

// Eight threads that allocate at the same time, as the parts of a large read do, take
// their stacks of the address space, not 64 MiB more each for an arena of their own.
TEST(MallocArenas, ThreadsShareOneArenaUnderAnAddressSpaceLimit) {
    if (!AddressSpaceLimitsWork)
        GTEST_SKIP() << "AddressSanitizer takes the address space for itself";
    constexpr int Threads = 8;
    constexpr quint64 MiB = quint64(1) << 20;
    EXPECT_EQ(exitCodeWithAddressSpaceRoom(quint64(2) << 30, [] {
                  platform::shareMallocArenaUnderAddressSpaceLimit();
                  const quint64 before = addressSpaceInUse();
                  quint64 during = 0;
                  std::latch allocated(Threads);
                  std::latch measured(1);
                  std::vector<std::thread> threads;
                  for (int i = 0; i < Threads; ++i)
                      threads.emplace_back([&] {
                          void* volatile memory = std::malloc(1000);  // kept, so the compiler drops no allocation
                          allocated.count_down();
                          measured.wait();
                          std::free(memory);
                      });
                  allocated.wait();
                  during = addressSpaceInUse();
                  measured.count_down();
                  for (std::thread& thread : threads)
                      thread.join();
                  const quint64 grown = during - before;
                  return grown < Threads * 16 * MiB ? 0 : 1;  // stacks of 8 MiB, no arenas of 64 MiB
              }),
              0);
}

}  // namespace
