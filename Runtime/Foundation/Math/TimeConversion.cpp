#include "Runtime/Foundation/Math/TimeConversion.h"

#include <ctime>

const Timebase& GetPlatformTimebase()
{
    // The monotonic clock here already counts nanoseconds.
    static const Timebase timebase{1, 1};
    return timebase;
}

uint64_t TicksToNanoseconds(uint64_t ticks)
{
    return TicksToNanoseconds(ticks, GetPlatformTimebase());
}

uint64_t GetPlatformTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}
