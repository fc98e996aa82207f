#include "platform/read_limit.h"

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// What this process may take at most: the machine's memory, the address space allowed
// to it, and the share of its container (cgroup), whichever is least.
qint64 memoryAvailable() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    qint64 memory = qint64(pages) * pageSize;
    struct rlimit addressSpace {};
    if (::getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY)
        memory = std::min(memory, qint64(addressSpace.rlim_cur));
    QFile container(QStringLiteral("/sys/fs/cgroup/memory.max"));
    if (container.open(QIODevice::ReadOnly)) {
        bool number = false;
        const qint64 share = container.read(32).trimmed().toLongLong(&number);  // "max" when unlimited
        if (number && share > 0)
            memory = std::min(memory, share);
    }
    return memory;
}

}  // namespace

qint64 memoryReadLimit() {
    static const qint64 limit = [] {
        const qint64 memory = memoryAvailable();
        return memory > 0 ? memory / 16 : ListFileLimit;  // memory unknown: at least a list still reads
    }();
    return limit;
}

QString tooLargeToRead(qint64 size, qint64 limit) {
    if (size <= limit)
        return {};
    constexpr qint64 MiB = qint64(1) << 20;
    constexpr qint64 GiB = qint64(1) << 30;
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString amount = size >= GiB ? german.toString(size / GiB) + QStringLiteral(" GB")
                                       : german.toString((size + MiB - 1) / MiB) + QStringLiteral(" MB");
    return QStringLiteral("Sie ist mit %1 zu groß, um gelesen zu werden.").arg(amount);
}

}  // namespace platform
