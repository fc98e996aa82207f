#include "platform/read_limit.h"

#include <QLocale>
#include <unistd.h>

namespace platform {

qint64 memoryReadLimit() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return ListFileLimit;  // memory unknown: at least a list still reads
    return qint64(pages) * pageSize / 16;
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
