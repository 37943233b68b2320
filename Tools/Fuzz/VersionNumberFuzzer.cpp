// libFuzzer driver for the engine version parser: any text must give a number without fault,
// and the number must not depend on characters after the terminator.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Foundation/Utilities/VersionNumber.h"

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
    const std::string text(reinterpret_cast<const char*>(data), size);
    const uint32_t packed = ParseVersionNumber(text.c_str());
    const std::string cut(text.c_str());
    if (ParseVersionNumber(cut.c_str()) != packed)
        __builtin_trap();
    return 0;
}
