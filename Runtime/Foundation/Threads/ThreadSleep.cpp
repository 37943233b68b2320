#include "Runtime/Foundation/Threads/ThreadSleep.h"

#include <cmath>

timespec SplitSleepDuration(double seconds)
{
    const float duration = static_cast<float>(seconds);
    const double whole = std::floor(static_cast<double>(duration));
    const double remainder = static_cast<double>(duration) - whole;
    timespec result{};
    result.tv_sec = static_cast<time_t>(whole);
    result.tv_nsec = static_cast<long>(static_cast<long long>(remainder * 1000000.0) * 1000);
    return result;
}

void ThreadSleep(double seconds)
{
    if (seconds < 0.0)
        return;
    const timespec duration = SplitSleepDuration(seconds);
    nanosleep(&duration, nullptr);
}
