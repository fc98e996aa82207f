#include "platform/parts.h"

#include <algorithm>

namespace platform {

size_t partsFor(size_t items, size_t perPart) {
    constexpr size_t MaxParts = 8;  // beyond this the memory bus, not the cores, sets the pace
    const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, MaxParts);
    return std::clamp<size_t>(items / perPart, 1, cores);
}

}  // namespace platform
