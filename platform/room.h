#pragma once
// Room checked before work handed to Qt's widgets: they do not survive memory that runs
// out inside them, so the command stops before, with the error box.

#include <cstddef>

namespace platform {

// Throws std::bad_alloc when `bytes` of memory cannot be had now.
void requireRoom(size_t bytes);

}  // namespace platform
