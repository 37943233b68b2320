// libFuzzer driver for the bundle's information-file reader: any byte string must be read
// without fault; a refusal leaves an empty dictionary and says why.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Host/HostBundlePropertyList.h"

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
    const bool accepted = HostParsePropertyListJSON(reinterpret_cast<const char*>(data), size, value, error);
    if (accepted != error.empty())
        __builtin_trap();
    if (!accepted && (value.kind != HostPropertyListValue::Kind::Dictionary || !value.members.empty()))
        __builtin_trap();
    return 0;
}
