// libFuzzer driver for the launch interface file's reader: any byte string is read without
// fault; a refusal makes no views and says why, and a description that is taken has a top-level
// view for every entry and stays within the limits on views.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Host/HostInterfaceFile.h"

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
    HostInterfaceObjects objects;
    std::string error;
    // No image file exists in this folder: image views stay empty.
    const bool accepted =
        HostReadInterfaceFile(std::string(reinterpret_cast<const char*>(data), size), "/nonexistent", objects, error);
    if (!accepted && error.empty())
        __builtin_trap();
    if (!accepted && (!objects.views.empty() || !objects.topLevel.empty()))
        __builtin_trap();
    if (accepted && (objects.topLevel.empty() || objects.views.size() > kHostInterfaceMaxViews))
        __builtin_trap();
    return 0;
}
