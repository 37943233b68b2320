#pragma once

#include <cstddef>

// Device services the engine asks of the host: processor count, random bytes and the
// monotonic clock. Plain results, no engine types.

// Processors online; 0 when the system cannot tell.
int HostProcessorCount();

// Fills the buffer with random bytes from the kernel; false when it could not be filled.
bool HostRandomBytes(void* buffer, size_t size);

// Seconds on the monotonic clock since an arbitrary fixed point.
double HostMonotonicSeconds();
