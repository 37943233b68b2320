#pragma once

#include <cstdint>

// The kit's clock: milliseconds of the system's monotonic clock, the same for every process on
// one machine, so timestamps from a peer on the same host need no correction.
uint64_t RakNetClockMilliseconds();
// Gives up the processor for at least `milliseconds` (0: only yields).
void RakNetSleep(uint32_t milliseconds);
