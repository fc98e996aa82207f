#include "platform/pool_threads.h"

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <memory>

#include "platform/malloc_arenas.h"

namespace platform {

namespace {

// A thread starts in well under a millisecond; one that has not started by then never
// will (the system refused it, and Qt only warns).
constexpr int StartWaitMs = 2000;

}  // namespace

void startPoolThreadsUnderAddressSpaceLimit() {
    if (!addressSpaceLimited())
        return;
    constexpr int MaxThreads = 4;
    constexpr uint StackBytes = 1u << 20;  // painting parts need little; the default is 8 MiB
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), MaxThreads));
    pool->setStackSize(StackBytes);
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    // Each job holds its thread until all are running, so each gets a thread of its own.
    const auto started = std::make_shared<QSemaphore>();
    const auto allStarted = std::make_shared<QSemaphore>();
    int queued = 0;
    try {
        for (; queued < threads; ++queued)
            pool->start([started, allStarted] {
                started->release();
                allStarted->acquire();
            });
    } catch (const std::bad_alloc&) {
        // The jobs queued so far are waited for; the pool starts others when it can.
    }
    // Bounded: a thread the system would not start leaves its job waiting for good.
    started->tryAcquire(queued, StartWaitMs);
    allStarted->release(queued);
}

}  // namespace platform
