// libFuzzer driver for the binary read of animator override controllers: any bytes read as one
// must end within the input with at most a logged corruption message, never a fault or a huge
// allocation; what was read writes and reads back to the same bytes; its clip lists and clip
// bindings answer for whatever its references name.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animator/AnimatorOverrideController.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<AnimatorOverrideController>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    AnimatorOverrideController controller(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(controller, source, size) > size + 4)
        __builtin_trap();
    controller.Awaken(AwakeMode::LoadedOnDemand);
    controller.GetAnimationClipList();
    controller.GetLinkedClips();
    controller.GetClipBindingSet();
    controller.NameForID(0);
    return 0;
}
