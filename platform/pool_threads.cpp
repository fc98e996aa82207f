#include "platform/pool_threads.h"

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <memory>

#include "platform/malloc_arenas.h"

namespace platform {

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
    for (int i = 0; i < threads; ++i)
        pool->start([started, allStarted] {
            started->release();
            allStarted->acquire();
        });
    started->acquire(threads);
    allStarted->release(threads);
}

}  // namespace platform
