/*
 * Waits a number of milliseconds on a monotonic timer: it sleeps once, or, when events are wanted
 * and an application exists, handles non-input events between sleeps of at most 5 ms.
 */
#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <algorithm>

namespace platform {

namespace {
constexpr qint64 PollMs = 5;  // keeps the wait from spinning a core
}

void waitMilliseconds(unsigned ms, bool processEvents) {
    QElapsedTimer timer;
    timer.start();
    // Without an application object the wait only sleeps.
    const bool pumping = processEvents && QCoreApplication::instance() != nullptr;
    for (;;) {
        if (pumping)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const qint64 left = qint64(ms) - timer.elapsed();
        if (left <= 0)
            return;
        QThread::msleep(static_cast<unsigned long>(pumping ? std::min(left, PollMs) : left));
    }
}

}  // namespace platform
