#pragma once
// Conversion of the platform's monotonic clock ticks to nanoseconds.

#include <cstdint>

struct Timebase
{
    uint32_t numerator;
    uint32_t denominator;
};

// ticks * numerator / denominator; 0 when the denominator is 0. The product is formed in
// 128 bits so that long uptimes do not overflow.
inline uint64_t TicksToNanoseconds(uint64_t ticks, const Timebase& timebase)
{
    if (timebase.denominator == 0)
        return 0;
    return static_cast<uint64_t>(static_cast<unsigned __int128>(ticks) * timebase.numerator / timebase.denominator);
}

// The platform's timebase, read once.
const Timebase& GetPlatformTimebase();

uint64_t TicksToNanoseconds(uint64_t ticks);

// Current value of the monotonic clock in ticks of the platform timebase.
uint64_t GetPlatformTicks();
