#include "platform/read_limit.h"

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <limits>
#include <sys/resource.h>

namespace platform {

namespace {

constexpr quint64 KiB = 1024;

// The number after `key` in a "Key:   1234 kB" line of /proc, in bytes.
std::optional<quint64> procValue(const QByteArray& text, const QByteArray& key) {
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith(key + ':'))
            continue;
        const QList<QByteArray> words = line.mid(key.size() + 1).simplified().split(' ');
        bool number = false;
        const quint64 value = words.first().toULongLong(&number);
        if (!number)
            return std::nullopt;
        return words.size() > 1 && words.at(1) == "kB" ? value * KiB : value;
    }
    return std::nullopt;
}

// A cgroup file's number; empty for "max" (no limit) and for a missing file.
std::optional<quint64> cgroupValue(const MemorySources& sources, const QString& path) {
    bool number = false;
    const quint64 value = sources.readFile(path).trimmed().toULongLong(&number);
    return number ? std::optional(value) : std::nullopt;
}

void takeLeast(std::optional<quint64>& least, quint64 value) {
    least = least ? std::min(*least, value) : value;
}

// The number after `key` in a "key 1234" line of a cgroup's memory.stat, in bytes.
std::optional<quint64> statValue(const QByteArray& text, const QByteArray& key) {
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith(key + ' '))
            continue;
        bool number = false;
        const quint64 value = line.mid(key.size() + 1).trimmed().toULongLong(&number);
        return number ? std::optional(value) : std::nullopt;
    }
    return std::nullopt;
}

// The files that tell a cgroup's limit and what it holds; the usage counts the file
// cache charged to it.
struct ContainerFiles {
    QString root;
    QString limit;
    QString usage;
    QByteArray inactiveFileKey;  // in memory.stat: file cache the kernel reclaims before it refuses memory
};

// The room left in the process's own cgroup and in each one enclosing it: a parent's
// limit binds its children too. Cache the kernel would drop counts as room, as container
// tools count a working set.
void takeContainerRoom(const MemorySources& sources, const ContainerFiles& files, QString group,
                       std::optional<quint64>& least) {
    while (true) {
        const QString folder = files.root + (group == u'/' ? QString() : group);
        if (const auto limit = cgroupValue(sources, folder + u'/' + files.limit)) {
            const quint64 usage = cgroupValue(sources, folder + u'/' + files.usage).value_or(0);
            const quint64 cache = statValue(sources.readFile(folder + QStringLiteral("/memory.stat")),
                                            files.inactiveFileKey)
                                      .value_or(0);
            const quint64 used = usage - std::min(cache, usage);
            takeLeast(least, *limit > used ? *limit - used : 0);
        }
        if (group.isEmpty() || group == u'/')
            return;
        group.truncate(group.lastIndexOf(u'/'));
    }
}

}  // namespace

MemorySources systemMemorySources() {
    MemorySources sources;
    struct rlimit addressSpace {};
    if (::getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY)
        sources.addressSpaceLimit = quint64(addressSpace.rlim_cur);
    sources.readFile = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(1 << 16) : QByteArray();
    };
    return sources;
}

std::optional<quint64> memoryStillFree(const MemorySources& sources) {
    std::optional<quint64> least;
    const QByteArray meminfo = sources.readFile(QStringLiteral("/proc/meminfo"));
    if (const auto available = procValue(meminfo, "MemAvailable"))
        takeLeast(least, *available);
    if (sources.addressSpaceLimit) {
        // What the address space holds counts whether it was touched or not.
        const quint64 used = procValue(sources.readFile(QStringLiteral("/proc/self/status")), "VmSize").value_or(0);
        takeLeast(least, *sources.addressSpaceLimit > used ? *sources.addressSpaceLimit - used : 0);
    }
    // "0::/path" for cgroup v2, "4:memory:/path" (or "memory" among others) for v1.
    for (const QByteArray& line : sources.readFile(QStringLiteral("/proc/self/cgroup")).split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        const QString group = QString::fromUtf8(line.mid(fields.at(0).size() + fields.at(1).size() + 2));
        if (fields.at(0) == "0" && fields.at(1).isEmpty())
            takeContainerRoom(sources,
                              {QStringLiteral("/sys/fs/cgroup"), QStringLiteral("memory.max"),
                               QStringLiteral("memory.current"), "inactive_file"},
                              group, least);
        else if (fields.at(1).split(',').contains("memory"))
            // v1 counts its usage over the whole subtree; so does the "total_" figure.
            takeContainerRoom(sources,
                              {QStringLiteral("/sys/fs/cgroup/memory"), QStringLiteral("memory.limit_in_bytes"),
                               QStringLiteral("memory.usage_in_bytes"), "total_inactive_file"},
                              group, least);
    }
    return least;
}

qint64 memoryReadLimit(const MemorySources& sources) {
    const std::optional<quint64> free = memoryStillFree(sources);
    if (!free)
        return ListFileLimit;  // memory unknown: at least a list still reads
    return qint64(std::min(*free / 16, quint64(std::numeric_limits<qint64>::max())));
}

qint64 memoryReadLimit() {
    // Asked anew for every file: what the process may still take changes as it runs.
    return memoryReadLimit(systemMemorySources());
}

QString tooLargeToRead(qint64 size, qint64 limit) {
    if (size <= limit)
        return {};
    constexpr qint64 MiB = qint64(1) << 20;
    constexpr qint64 GiB = qint64(1) << 30;
    const QLocale german(QLocale::German, QLocale::Germany);
    QString amount;
    if (size >= GiB) {
        // Hundredths, rounded up so that no size reads smaller than it is; "2,5", not "2,50".
        const qint64 hundredths = size / GiB * 100 + ((size % GiB) * 100 + GiB - 1) / GiB;
        amount = german.toString(hundredths / 100);
        if (const qint64 rest = hundredths % 100) {
            amount += german.decimalPoint() + QStringLiteral("%1").arg(rest, 2, 10, QChar(u'0'));
            if (amount.endsWith(u'0'))
                amount.chop(1);
        }
        amount += QStringLiteral(" GB");
    } else {
        amount = german.toString((size + MiB - 1) / MiB) + QStringLiteral(" MB");
    }
    return QStringLiteral("Sie ist mit %1 zu groß, um gelesen zu werden.").arg(amount);
}

}  // namespace platform
