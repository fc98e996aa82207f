#include "platform/room.h"

#include <cstdlib>
#include <new>

namespace platform {

void requireRoom(size_t bytes) {
    // Taken and given back at once: under an address-space limit taking it is the test.
    // Held through a volatile pointer, so the compiler cannot drop the pair.
    void* volatile probe = std::malloc(bytes);
    if (!probe)
        throw std::bad_alloc();
    std::free(probe);
}

}  // namespace platform
