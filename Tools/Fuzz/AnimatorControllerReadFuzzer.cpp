// libFuzzer driver for the binary read of animator controllers: any bytes read as a controller
// must end within the input with at most logged messages (a corruption, one refusal of a
// constant failing the state-machine check), never a fault or a huge allocation; what was read
// writes and reads back to the same bytes; awakened, a controller whose constant passed builds
// its clip bindings, and an animator's controller records are made from it and released.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animator/AnimatorController.h"
#include "Modules/Animator/Kinetra/AnimatorMemory.h"
#include "Modules/Animator/Kinetra/KinetraAllocator.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<AnimatorController>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    AnimatorController controller(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(controller, source, size) > size + 4)
        __builtin_trap();
    controller.Awaken(AwakeMode::LoadedOnDemand);
    const kinetra::ControllerConstant* constant = controller.GetControllerConstant();
    ControllerClipBindings* bindings = controller.GetClipBindingSet();
    if (constant == nullptr || bindings == nullptr || bindings->animationSet == nullptr ||
        bindings->animationSet->m_ValueConstant.Get() == nullptr)
        return 0;

    kinetra::memory::KinetraAllocator allocator(kMemTempAlloc);
    kinetra::AvatarConstant* avatar = kinetra::CreateAvatarConstant(allocator);
    const kinetra::AnimationSet& set = *bindings->animationSet;
    kinetra::DestroyControllerMemory(
        kinetra::CreateControllerMemory(*constant, *avatar, set, *set.m_ValueConstant.Get(), allocator), allocator);
    kinetra::DestroyControllerWorkspace(
        kinetra::CreateControllerWorkspace(*constant, *avatar, set, *set.m_ValueConstant.Get(), allocator), allocator);
    kinetra::DestroyAnimationSetMemory(kinetra::CreateAnimationSetMemory(set, true, allocator), allocator);
    allocator.Deallocate(avatar);
    return 0;
}
