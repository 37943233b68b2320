#include "Runtime/Foundation/Threads/ThreadScheduling.h"

#include "Runtime/Foundation/Threads/ThreadPriority.h"

#include <sched.h>

namespace
{
int GetParameters(pthread_t thread, int* policy, int* priority)
{
    sched_param parameters{};
    const int result = pthread_getschedparam(thread, policy, &parameters);
    if (result == 0)
        *priority = parameters.sched_priority;
    return result;
}

int SetParameters(pthread_t thread, int policy, int priority)
{
    sched_param parameters{};
    parameters.sched_priority = priority;
    return pthread_setschedparam(thread, policy, &parameters);
}

const ThreadScheduling kPlatformScheduling = {GetParameters, SetParameters, sched_get_priority_min,
                                              sched_get_priority_max};
}

const ThreadScheduling& PlatformThreadScheduling()
{
    return kPlatformScheduling;
}

int PlatformPriorityFor(int32_t priority, int lowest, int highest, int defaultPriority)
{
    switch (priority)
    {
    case kHighPriority:
        return highest;
    case kNormalPriority:
        return defaultPriority;
    case kBelowNormalPriority:
        return lowest + (defaultPriority - lowest) / 2;
    default:
        return lowest;
    }
}
