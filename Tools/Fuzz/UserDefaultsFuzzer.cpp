// libFuzzer driver for the user-defaults JSON reader: any byte string must parse without
// fault, and whatever it accepted must survive a write and a second read unchanged.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Host/HostUserDefaults.h"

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
    HostUserDefaults defaults("");
    if (!defaults.ParseText(reinterpret_cast<const char*>(data), size))
        return 0;
    const std::string written = defaults.ToText();
    HostUserDefaults reread("");
    if (!reread.ParseText(written.data(), written.size()) || reread.GetCount() != defaults.GetCount() ||
        reread.ToText() != written)
        __builtin_trap();
    return 0;
}
