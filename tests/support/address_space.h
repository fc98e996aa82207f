#pragma once
// A process under an address-space limit, as `ulimit -v` or a service sets it.

#include <QtGlobal>
#include <functional>

// AddressSanitizer reserves terabytes of address space and ends the program itself when
// a large mapping fails: a limit cannot be tried under it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSpaceLimitsWork = false;
#else
inline constexpr bool AddressSpaceLimitsWork = true;
#endif

// Lets this process's address space grow by only `room` bytes beyond what it holds now.
// Only the soft limit moves, so a later call may widen it again.
bool limitAddressSpaceRoom(quint64 room);

// Runs `work` in a forked child whose address space may grow by only `room` bytes beyond
// what it holds at the fork, and returns its result as the child's exit code. A child
// that ends otherwise (a signal, an exception such as std::bad_alloc left uncaught)
// fails the test: -1.
int exitCodeWithAddressSpaceRoom(quint64 room, const std::function<int()>& work);
