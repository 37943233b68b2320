// libFuzzer driver for the procedural-texture kit's package reader and linker: any bytes read
// as a package give a status without reading past them; a package read writes back to the same
// bytes, pushes twice into a link (every UID colliding once), and its first outputs link and
// compute within their bounds.

#include "Kits/ProceduralTextures/KitPackage.h"
#include "Kits/ProceduralTextures/ProceduralKit.h"

#include <cstdlib>
#include <vector>

namespace
{
void* Allocate(size_t size, size_t alignment)
{
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void Free(void* block)
{
    std::free(block);
}

// Outputs computed per input, so that the search stays quick.
constexpr size_t kComputedOutputs = 2;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace proceduralkit;
    Package package;
    if (!ReadPackage(data, size, package))
    {
        if (!package.prototypes.empty())
            __builtin_trap();
        return 0;
    }
    if (WritePackage(package) != std::vector<uint8_t>(data, data + size))
        __builtin_trap();

    LinkerContext* linkerContext = nullptr;
    LinkerHandle* linker = nullptr;
    CreateLinkerContext(&linkerContext, 0x10001, 19);
    CreateLinkerHandle(&linker, linkerContext);
    if (PushAssemblyMemory(linker, data, size) != kOK || PushAssemblyMemory(linker, data, size) != kOK)
        __builtin_trap();
    size_t shuffled = 0;
    for (const PackagePrototype& prototype : package.prototypes)
        for (const PackageOutput& output : prototype.outputs)
        {
            if (shuffled == kComputedOutputs)
                break;
            ChannelRoute routes[4];
            for (uint32_t c = 0; c < 4; ++c)
                routes[c] = ChannelRoute{output.uid, c, 0.0f, 1.0f};
            uint32_t uid = 0;
            const int32_t formats[] = {kOutputRGBA8, kOutputPVRTC4, kOutputDXT5};
            if (output.uid != 0 &&
                CreateShuffledOutput(linker, &uid, formats[shuffled % 3], 0, 2, routes, 0) == kOK)
            {
                SelectOutputs(linker, kSelectOutput, output.uid);
                ++shuffled;
            }
        }
    const void* binary = nullptr;
    size_t binarySize = 0;
    if (Link(linker, &binary, &binarySize) != kOK)
        __builtin_trap();

    Context* context = nullptr;
    CreateContext(&context, nullptr, 0x10003, 0);
    RegisterCallback(context, kCallbackMalloc, reinterpret_cast<void*>(&Allocate));
    RegisterCallback(context, kCallbackFree, reinterpret_cast<void*>(&Free));
    Handle* handle = nullptr;
    if (CreateHandle(&handle, context, binary, binarySize, 0) != kOK)
        __builtin_trap();
    std::vector<uint32_t> uids;
    for (uint32_t i = 0; i < GetOutputCount(handle); ++i)
    {
        OutputDescription description;
        GetOutputDescription(handle, i, &description);
        uids.push_back(description.uid);
    }
    if (PushOutputs(handle, kPushOutputsUIDs, uids.data(), static_cast<uint32_t>(uids.size())) != kOK ||
        StartComputation(handle, 0) != kOK)
        __builtin_trap();
    ReleaseHandle(handle);
    ReleaseContext(context);
    ReleaseLinkerHandle(linker);
    ReleaseLinkerContext(linkerContext);
    return 0;
}
