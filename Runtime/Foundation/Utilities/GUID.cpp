#include "Runtime/Foundation/Utilities/GUID.h"

#include "Kits/Host/HostSystem.h"
#include "Runtime/Foundation/Utilities/MurmurHash2A.h"

#include <atomic>

void NewGUID(GUID& out)
{
    if (HostRandomBytes(out.data, sizeof(out.data)))
        return;
    // Without the kernel's generator, names must still differ within and across processes.
    static std::atomic<uint32_t> s_Counter{0};
    const double now = HostMonotonicSeconds();
    const uint32_t counter = s_Counter.fetch_add(1) + 1;
    const void* stackAddress = &out;
    out.data[0] = MurmurHash2A(&now, sizeof(now), counter);
    out.data[1] = MurmurHash2A(&stackAddress, sizeof(stackAddress), out.data[0]);
    out.data[2] = MurmurHash2A(&counter, sizeof(counter), out.data[1]);
    out.data[3] = counter;
}

std::string GUIDToString(const GUID& guid)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string result(32, '0');
    for (int word = 0; word < 4; ++word)
    {
        uint32_t value = guid.data[word];
        for (int digit = 0; digit < 8; ++digit)
        {
            result[word * 8 + digit] = kDigits[value & 0x0F];
            value >>= 4;
        }
    }
    return result;
}
