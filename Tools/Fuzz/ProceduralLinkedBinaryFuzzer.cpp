// libFuzzer driver for the procedural-texture kit's linked-binary reader: any bytes given to
// the runtime as a linked binary make a handle or a failure code; a handle answers its input
// descriptions, takes values of each input's own type and computes its first output.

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
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace proceduralkit;
    LinkedBinary read;
    const bool readable = ReadLinkedBinary(data, size, read);
    if (readable && WriteLinkedBinary(read) != std::vector<uint8_t>(data, data + size))
        __builtin_trap();

    Context* context = nullptr;
    CreateContext(&context, nullptr, 0x10003, 0);
    RegisterCallback(context, kCallbackMalloc, reinterpret_cast<void*>(&Allocate));
    RegisterCallback(context, kCallbackFree, reinterpret_cast<void*>(&Free));
    Handle* handle = nullptr;
    const Result created = CreateHandle(&handle, context, data, size, 0);
    if ((created == kOK) != readable)
        __builtin_trap();
    if (handle != nullptr)
    {
        InputDescription description;
        for (uint32_t i = 0; GetInputDescription(handle, i, &description) == kOK; ++i)
        {
            const int32_t values[4] = {2, 3, 1, 0};
            SetInput(handle, 0, i, description.type, values);
        }
        OutputDescription output;
        if (GetOutputDescription(handle, 0, &output) == kOK)
        {
            PushOutputs(handle, kPushOutputsUIDs, &output.uid, 1);
            if (StartComputation(handle, 0) != kOK)
                __builtin_trap();
            OutputTexture texture;
            if (RetrieveOutput(handle, 0, kRetrieveHandOver, 1, &texture) != kOK)
                __builtin_trap();
            Free(texture.pixels);
        }
        ReleaseHandle(handle);
    }
    ReleaseContext(context);
    return 0;
}
