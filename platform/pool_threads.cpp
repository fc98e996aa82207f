#include "platform/pool_threads.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <pthread.h>

#include "platform/malloc_arenas.h"

namespace platform {

namespace {

// A thread starts in well under a millisecond; one that has not started by then never
// will (the system refused it, and Qt only warns).
constexpr int StartWaitMs = 2000;

// Whether the system starts a thread with this stack now. Qt counts a pool thread the
// system refused as busy for good: its job never runs, and every wait for the pool (the
// application's at exit among them) waits for ever.
bool threadStarts(size_t stackBytes) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0
                         && pthread_create(&thread, &attributes, [](void*) -> void* { return nullptr; }, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    if (started)
        pthread_join(thread, nullptr);
    return started;
}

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
        // Each job's thread holds its stack, so each probe asks for room beside them.
        for (; queued < threads && threadStarts(StackBytes); ++queued)
            pool->start([started, allStarted] {
                started->release();
                allStarted->acquire();
            });
    } catch (const std::bad_alloc&) {
        // The jobs queued so far are waited for.
    }
    // Bounded: a thread refused after all leaves its job waiting for good.
    const QDeadlineTimer deadline(StartWaitMs);
    int running = 0;
    while (running < queued && started->tryAcquire(1, int(deadline.remainingTime())))
        ++running;
    // The pool never asks for a thread beyond those it keeps (Qt starts one when it has
    // none, whatever the count).
    pool->setMaxThreadCount(running);
    allStarted->release(queued);
}

}  // namespace platform
