#pragma once
// The C library's heap under an address-space limit.

namespace platform {

// Whether a soft address-space limit is set (`ulimit -v`, a service's limit).
bool addressSpaceLimited();

// Every malloc arena a new thread opens reserves 64 MiB of address space at once, and
// threads come and go (the window system's, the parts of a large read or write). Under
// an address-space limit all threads share one arena, which leaves that room to the
// ledger; without one, reserved space costs nothing and each thread keeps its own.
// Call before the first thread starts.
void shareMallocArenaUnderAddressSpaceLimit();

}  // namespace platform
