/*
 * Runs test work in a forked child whose address space may grow only by a set amount, so
 * allocations can run out without harming the test process. limitAddressSpaceRoom sets the soft
 * RLIMIT_AS from the process's current size plus the room. exitCodeWithAddressSpaceRoom forks,
 * applies that limit in the child, and passes the work's result back as the exit status.
 */
#include "tests/support/address_space.h"

#include <QFile>
#include <gtest/gtest.h>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

bool limitAddressSpaceRoom(quint64 room) {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // The first field of statm is the total program size in pages.
    const rlim_t pages = status.readAll().split(' ').at(0).toULongLong();
    rlimit addressSpace{};
    if (getrlimit(RLIMIT_AS, &addressSpace) != 0)
        return false;
    // For example, 10000 pages of 4096 bytes plus 1048576 bytes of room gives a limit of 42008576
    // bytes. The hard limit is left as it was.
    addressSpace.rlim_cur = pages * rlim_t(sysconf(_SC_PAGESIZE)) + room;
    return setrlimit(RLIMIT_AS, &addressSpace) == 0;
}

int exitCodeWithAddressSpaceRoom(quint64 room, const std::function<int()>& work) {
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return -1;
    }
    if (child == 0) {
        // Exit code 121 tells the parent that the limit could not be set.
        if (!limitAddressSpaceRoom(room))
            _exit(121);
        // The child never returns into the test: an exception left over ends it as the program.
        try {
            // _exit skips atexit handlers and static destructors, so the child never runs the test
            // framework's shutdown.
            _exit(work());
        } catch (...) {
            std::abort();
        }
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "waitpid failed";
        return -1;
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the child ended by signal " << WTERMSIG(status);
        return -1;
    }
    // Only the low 8 bits of the work's result survive, so work should return 0 to 255.
    return WEXITSTATUS(status);
}
