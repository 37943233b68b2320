#include "Kits/Host/HostSystem.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

int HostProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    if (count < 1)
        return 0;
    return count > 0x7fffffff ? 0x7fffffff : static_cast<int>(count);
}

bool HostRandomBytes(void* buffer, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t filled = 0;
    while (filled < size)
    {
        // Large requests may come back short and any request may be interrupted by a signal.
        const ssize_t got = getrandom(out + filled, size - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    return true;
}

double HostMonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
