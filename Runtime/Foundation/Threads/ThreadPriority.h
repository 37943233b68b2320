#pragma once

#include <cstdint>

// Engine thread priorities; values other than these are treated as the lowest.
enum ThreadPriority : int32_t
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};

// The platform priority a thread gets for an engine priority, given the platform's range
// for the thread's policy and the priority the thread was created with.
int PlatformPriorityFor(int32_t priority, int lowest, int highest, int defaultPriority);
