/*
 * Tests that check memoryStillFree and memoryReadLimit against made-up machines, then
 * tooLargeToRead against the limits those machines give. Each Machine holds an address-space limit
 * and file contents keyed by path. sourcesOf turns a Machine into MemorySources, so the functions
 * under test read only these maps. The expected read limit is always a sixteenth of what is still
 * free, or ListFileLimit when nothing is known.
 */
#include <QMap>
#include <gtest/gtest.h>
#include <optional>

#include "platform/read_limit.h"

using namespace platform;

namespace {

constexpr quint64 MiB = quint64(1) << 20;
constexpr quint64 GiB = quint64(1) << 30;

// Integer division drops any remainder, as /proc does: kB(900 * MiB) gives "921600 kB".
QByteArray kB(quint64 bytes) { return QByteArray::number(bytes / 1024) + " kB"; }

// One case of the table: addressSpaceLimit is empty when the process has no limit, files maps a
// path to its contents, and stillFree is the expected result.
struct Machine {
    const char* what;
    std::optional<quint64> addressSpaceLimit;
    QMap<QString, QByteArray> files;
    std::optional<quint64> stillFree;
};

MemorySources sourcesOf(const Machine& machine) {
    // The lambda holds its own copy of the map, so the sources stay usable after the Machine is
    // gone; a path not in the map reads as an empty QByteArray.
    return {machine.addressSpaceLimit, [files = machine.files](const QString& path) { return files.value(path); }};
}

// MemAvailable (20 GiB) is the figure the cases without any tighter limit expect, not MemTotal or
// MemFree.
const QByteArray Meminfo24G = "MemTotal:       24681764 kB\nMemFree:  1000 kB\nMemAvailable:   " + kB(20 * GiB) + "\n";
// A cgroup v1 that holds 800 MiB of file cache; its own figure leaves out the subtree.
const QByteArray V1Stat800MCache = "cache " + QByteArray::number(800 * MiB) + "\ninactive_file 0\ntotal_cache "
                                   + QByteArray::number(800 * MiB) + "\ntotal_inactive_file "
                                   + QByteArray::number(800 * MiB) + "\n";
// VmSize is what the address-space cases take as used (1000 - 800 = 200 MiB); VmPeak is not.
const QByteArray Status800M = "Name:\tKolvarent\nVmPeak:\t" + kB(900 * MiB) + "\nVmSize:\t" + kB(800 * MiB) + "\n";

// What the process may still take, on machines and in containers as they are met.
TEST(ReadLimit, TakesTheLeastRoomOfMachineAddressSpaceAndEveryEnclosingContainer) {
    // Worked figures: the address-space limit of 1000 MiB leaves 1000 - 800 = 200, while 700 MiB
    // gives 0, not a negative number. A limit above 2^63 counts as no limit. For cgroup v1 in its
    // own folder, 2048 - 512 = 1536, and the huge root figure does not bind. For cgroup v2 with a
    // limited parent, the result is min(1024 - 100, 512 - (500 - 200)) = 212. Inactive file cache
    // is taken off the usage: 1024 - (900 - 300) = 424. When the cache exceeds the usage (100 -
    // 150), the usage goes to zero, not below it. The last v1 case gives 1000 - (900 - 800) = 900.
    const Machine machines[] = {
        {"unlimited, cgroup v2 without a limit", std::nullopt,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/status", Status800M}, {"/proc/self/cgroup", "0::/\n"},
          {"/sys/fs/cgroup/memory.max", "max\n"}, {"/sys/fs/cgroup/memory.current", "123456\n"}},
         20 * GiB},
        {"address-space limit above 2^63", (quint64(1) << 63) + GiB,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/status", Status800M}},
         20 * GiB},
        {"address space of 1000 MiB, 800 MiB of it taken", 1000 * MiB,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/status", Status800M}},
         200 * MiB},
        {"address space already used up", 700 * MiB,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/status", Status800M}},
         0},
        {"cgroup v1, own folder", std::nullopt,
         {{"/proc/meminfo", Meminfo24G},
          {"/proc/self/cgroup", "9:name=systemd:/\n4:memory:/dienst/kv\n1:cpu:/\n0::/\n"},
          {"/sys/fs/cgroup/memory/dienst/kv/memory.limit_in_bytes", QByteArray::number(2 * GiB)},
          {"/sys/fs/cgroup/memory/dienst/kv/memory.usage_in_bytes", QByteArray::number(512 * MiB)},
          {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
         1536 * MiB},
        {"cgroup v1 shared with other controllers, seen from inside the container", std::nullopt,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/cgroup", "3:cpu,memory:/docker/abc\n"},
          {"/sys/fs/cgroup/memory/memory.limit_in_bytes", QByteArray::number(GiB)},
          {"/sys/fs/cgroup/memory/memory.usage_in_bytes", QByteArray::number(100 * MiB)}},
         924 * MiB},
        {"cgroup v2, own folder", std::nullopt,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/cgroup", "0::/user.slice/kv.scope\n"},
          {"/sys/fs/cgroup/user.slice/kv.scope/memory.max", QByteArray::number(GiB)},
          {"/sys/fs/cgroup/user.slice/kv.scope/memory.current", QByteArray::number(256 * MiB)},
          {"/sys/fs/cgroup/user.slice/memory.max", "max\n"}},
         768 * MiB},
        {"cgroup v2, the parent's limit binds a child without one", std::nullopt,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/cgroup", "0::/user.slice/kv.scope\n"},
          {"/sys/fs/cgroup/user.slice/kv.scope/memory.max", "max\n"},
          {"/sys/fs/cgroup/user.slice/memory.max", QByteArray::number(512 * MiB)},
          {"/sys/fs/cgroup/user.slice/memory.current", QByteArray::number(128 * MiB)}},
         384 * MiB},
        {"cgroup v1, most of the usage file cache the kernel would drop", std::nullopt,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/cgroup", "4:memory:/kv\n"},
          {"/sys/fs/cgroup/memory/kv/memory.limit_in_bytes", QByteArray::number(1000 * MiB)},
          {"/sys/fs/cgroup/memory/kv/memory.usage_in_bytes", QByteArray::number(900 * MiB)},
          {"/sys/fs/cgroup/memory/kv/memory.stat", V1Stat800MCache}},
         900 * MiB},
        {"cgroup v2, inactive file cache counts as room, active cache does not", std::nullopt,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/cgroup", "0::/kv.scope\n"},
          {"/sys/fs/cgroup/kv.scope/memory.max", QByteArray::number(GiB)},
          {"/sys/fs/cgroup/kv.scope/memory.current", QByteArray::number(900 * MiB)},
          {"/sys/fs/cgroup/kv.scope/memory.stat",
           "anon " + QByteArray::number(200 * MiB) + "\nfile " + QByteArray::number(700 * MiB) + "\nactive_file "
               + QByteArray::number(400 * MiB) + "\ninactive_file " + QByteArray::number(300 * MiB) + "\n"}},
         424 * MiB},
        {"cgroup v2, the parent's cache counts for the parent's limit", std::nullopt,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/cgroup", "0::/user.slice/kv.scope\n"},
          {"/sys/fs/cgroup/user.slice/kv.scope/memory.max", QByteArray::number(GiB)},
          {"/sys/fs/cgroup/user.slice/kv.scope/memory.current", QByteArray::number(100 * MiB)},
          {"/sys/fs/cgroup/user.slice/memory.max", QByteArray::number(512 * MiB)},
          {"/sys/fs/cgroup/user.slice/memory.current", QByteArray::number(500 * MiB)},
          {"/sys/fs/cgroup/user.slice/memory.stat", "inactive_file " + QByteArray::number(200 * MiB) + "\n"}},
         212 * MiB},
        {"cgroup v2, cache counted after the usage shrank", std::nullopt,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/cgroup", "0::/kv.scope\n"},
          {"/sys/fs/cgroup/kv.scope/memory.max", QByteArray::number(GiB)},
          {"/sys/fs/cgroup/kv.scope/memory.current", QByteArray::number(100 * MiB)},
          {"/sys/fs/cgroup/kv.scope/memory.stat", "inactive_file " + QByteArray::number(150 * MiB) + "\n"}},
         GiB},
        {"container fuller than the address space", 1000 * MiB,
         {{"/proc/meminfo", Meminfo24G}, {"/proc/self/status", Status800M}, {"/proc/self/cgroup", "0::/\n"},
          {"/sys/fs/cgroup/memory.max", QByteArray::number(GiB)},
          {"/sys/fs/cgroup/memory.current", QByteArray::number(GiB - 50 * MiB)}},
         50 * MiB},
        {"nothing known", std::nullopt, {}, std::nullopt},
    };
    // Each case runs on its own sources; SCOPED_TRACE names the failing machine.
    for (const Machine& machine : machines) {
        SCOPED_TRACE(machine.what);
        const MemorySources sources = sourcesOf(machine);
        EXPECT_EQ(memoryStillFree(sources), machine.stillFree);
        // For example 200 MiB still free gives a limit of 12.5 MiB.
        EXPECT_EQ(memoryReadLimit(sources), machine.stillFree ? qint64(*machine.stillFree / 16) : ListFileLimit);
    }
}

// The ledgers met under those limits: read when their work fits, named when it does not.
TEST(ReadLimit, ALedgerIsReadOnlyWhenWhatIsStillFreeHoldsItsWork) {
    // 20 GiB / 16 = 1280 MiB, so a ledger of 104 MB is read.
    const MemorySources unlimited = sourcesOf({"", std::nullopt, {{"/proc/meminfo", Meminfo24G}}, {}});
    EXPECT_EQ(tooLargeToRead(104'000'000, memoryReadLimit(unlimited)), QString());
    // 200 MiB free / 16 = 12.5 MiB, so 54 MiB is named as too large.
    const MemorySources addressSpace1000M =
        sourcesOf({"", 1000 * MiB, {{"/proc/meminfo", Meminfo24G}, {"/proc/self/status", Status800M}}, {}});
    EXPECT_EQ(tooLargeToRead(54 * MiB, memoryReadLimit(addressSpace1000M)),
              QStringLiteral("Sie ist mit 54 MB zu groß, um gelesen zu werden."));
    // A container of 1000 MiB whose usage is mostly file cache still reads a 20 MB ledger.
    const MemorySources cachedContainer =
        sourcesOf({"", std::nullopt,
                   {{"/proc/meminfo", Meminfo24G}, {"/proc/self/cgroup", "4:memory:/\n"},
                    {"/sys/fs/cgroup/memory/memory.limit_in_bytes", QByteArray::number(1000 * MiB)},
                    {"/sys/fs/cgroup/memory/memory.usage_in_bytes", QByteArray::number(900 * MiB)},
                    {"/sys/fs/cgroup/memory/memory.stat", V1Stat800MCache}},
                   {}});
    // The cgroup path "/" reads the files at the controller's root: 1000 - (900 - 800) = 900 MiB
    // free, and / 16 that is about 56 MiB, above 20 MB.
    EXPECT_EQ(tooLargeToRead(20'000'000, memoryReadLimit(cachedContainer)), QString());
}

// A limit of 0 makes every size too large, so the message always shows the wording. The sizes are
// binary MiB and GiB written as MB and GB, rounded up, with a decimal comma, a thousands dot and
// no trailing zeros.
TEST(ReadLimit, SizesAreWordedAsTheyAre) {
    const struct {
        qint64 size;
        const char* words;
    } cases[] = {
        {qint64(54 * MiB), "54 MB"},
        {qint64(54 * MiB) + 1, "55 MB"},  // never smaller than it is
        {qint64(GiB), "1 GB"},
        {qint64(1.5 * GiB), "1,5 GB"},
        {qint64(2.04 * GiB), "2,04 GB"},
        {qint64(2 * GiB) - 1, "2 GB"},
        {qint64(1) << 40, "1.024 GB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(tooLargeToRead(c.size, 0), QStringLiteral("Sie ist mit %1 zu groß, um gelesen zu werden.").arg(c.words));
    }
    // A size equal to the limit still fits, so no message is given.
    EXPECT_EQ(tooLargeToRead(qint64(GiB), qint64(GiB)), QString());
}

}  // namespace
