#pragma once
// Qt's shared thread pool under an address-space limit.

namespace platform {

// Qt paints large areas in parts on its shared thread pool and waits for every part; a
// pool thread that cannot be started later, when the ledger has taken the room, leaves
// that wait hanging for good. Under an address-space limit the pool's few threads are
// started now, with small stacks, and kept. Call once the application object exists.
void startPoolThreadsUnderAddressSpaceLimit();

}  // namespace platform
