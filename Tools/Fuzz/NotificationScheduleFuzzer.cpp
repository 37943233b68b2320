// libFuzzer driver for the local-notification schedule file reader: any byte string must parse
// without fault, and a schedule it accepted must survive a write and a second read unchanged.

#include "Kits/Host/HostLocalNotifications.h"
#include "Tools/Fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostNotificationScheduleFile schedule;
    std::string error;
    if (!HostParseNotificationSchedule(reinterpret_cast<const char*>(data), size, schedule, error))
    {
        if (!schedule.notifications.empty() || error.empty())
            __builtin_trap();
        return 0;
    }
    const std::string written = HostWriteNotificationSchedule(schedule);
    HostNotificationScheduleFile reread;
    if (!HostParseNotificationSchedule(written.data(), written.size(), reread, error) ||
        HostWriteNotificationSchedule(reread) != written)
        __builtin_trap();
    return 0;
}
