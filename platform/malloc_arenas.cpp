#include "platform/malloc_arenas.h"

#include <malloc.h>
#include <sys/resource.h>

namespace platform {

void shareMallocArenaUnderAddressSpaceLimit() {
    struct rlimit addressSpace {};
    if (::getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY)
        ::mallopt(M_ARENA_MAX, 1);
}

}  // namespace platform
