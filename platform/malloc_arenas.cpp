/*
 * Reads the soft address-space limit and, when one is set, restricts malloc to a single arena.
 */
#include "platform/malloc_arenas.h"

#include <malloc.h>
#include <sys/resource.h>

namespace platform {

bool addressSpaceLimited() {
    struct rlimit addressSpace {};
    // A failing getrlimit counts as no limit.
    return ::getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY;
}

void shareMallocArenaUnderAddressSpaceLimit() {
    if (addressSpaceLimited())
        ::mallopt(M_ARENA_MAX, 1);
}

}  // namespace platform
