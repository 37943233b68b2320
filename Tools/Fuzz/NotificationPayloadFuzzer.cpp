// libFuzzer driver for received notifications: any JSON text, read as the shell reads a push
// payload or a local notification, must be taken in or refused without fault.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Host/HostBundlePropertyList.h"
#include "Platform/iOS/ReceivedNotifications.h"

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
    HostPropertyListValue value;
    std::string error;
    HostParsePropertyListJSON(reinterpret_cast<const char*>(data), size, value, error);
    const bool dictionary = value.kind == HostPropertyListValue::Kind::Dictionary;
    if (AddReceivedRemoteNotification(value) != dictionary || AddReceivedLocalNotification(value) != dictionary)
        __builtin_trap();
    if (dictionary && GetReceivedRemoteNotifications().size() != 1)
        __builtin_trap();
    ResetReceivedNotifications();
    return 0;
}
