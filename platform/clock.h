#pragma once
// Waits that keep the window painted but let no user command run meanwhile.

namespace platform {

// Waits ms milliseconds on a monotonic clock. With processEvents, paint events and
// timers are handled during the wait; user input is held back until it ends.
void waitMilliseconds(unsigned ms, bool processEvents);

}  // namespace platform
