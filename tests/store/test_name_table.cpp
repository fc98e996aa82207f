// The table of texts that typed rows share: memory that runs out while a name is added,
// at any of its allocations, leaves the table as it was, its names, ids and counts in step.

#include <gtest/gtest.h>
#include <new>

#include "store/row_list.h"
#include "tests/support/failing_allocation.h"

namespace {

using testing_memory::FailingAllocation;

TEST(NameTable, ANameThatRunsOutOfMemoryAtAnyStepLeavesTheTableAsItWas) {
    if (!testing_memory::AllocationFaultsWork)
        GTEST_SKIP() << "AddressSanitizer replaces the allocator";
    // Small enough that the names, their counts and the map's buckets each grow past it
    // many times over, at different names.
    constexpr std::size_t Grown = 1024;
    constexpr int Names = 3000;
    const auto nameOf = [](int n) { return QStringLiteral("Name %1").arg(n); };
    store::NameTable table;
    int ranOutTimes = 0;
    for (int n = 0; n < Names; ++n) {
        const quint32 count = table.count();
        for (int step = 1;; ++step) {
            quint32 id = 0;
            bool ranOut = false;
            {
                FailingAllocation fault(Grown, step);
                try {
                    id = table.idOf(nameOf(n));
                } catch (const std::bad_alloc&) {
                    ranOut = true;
                }
            }
            if (!ranOut) {
                ASSERT_EQ(id, count) << nameOf(n).toStdString();
                break;
            }
            ++ranOutTimes;
            ASSERT_EQ(table.count(), count) << nameOf(n).toStdString() << ", step " << step;
        }
    }
    EXPECT_GT(ranOutTimes, 10) << "the table grew past the size too seldom";

    // Each name once, under its own id, with a count of its own.
    ASSERT_EQ(table.count(), quint32(Names + 1));
    for (int n = 0; n < Names; ++n) {
        const quint32 id = table.idOf(nameOf(n));
        ASSERT_EQ(id, quint32(n + 1));
        EXPECT_EQ(table.name(id), nameOf(n));
        table.use(id, 2);
        EXPECT_EQ(table.uses(id), 2);
    }
    EXPECT_EQ(table.count(), quint32(Names + 1));
}

}  // namespace
