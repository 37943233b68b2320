// libFuzzer driver for the binary read of avatars: any bytes read as an avatar must end within
// the input with at most logged messages (a corruption, one refusal of a constant pointing
// outside its arrays), never a fault or a huge allocation; what was read writes and reads back
// to the same bytes; the consistency check, the awakening and the root search work on it.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animator/Avatar.h"
#include "Modules/Animator/AvatarRootSearch.h"
#include "Modules/Animator/Kinetra/AnimatorMemory.h"
#include "Modules/Animator/Kinetra/KinetraAllocator.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<Avatar>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    Avatar avatar(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(avatar, source, size) > size + 4)
        __builtin_trap();
    avatar.CheckConsistency();
    avatar.Awaken(AwakeMode::LoadedOnDemand);
    const kinetra::AvatarConstant* constant = avatar.GetAvatarConstant();
    if (constant == nullptr)
        return 0;

    // What an animator binding the avatar makes of it: the root search over a small hierarchy
    // and the avatar's runtime records.
    Transform root(kMemBaseObject, ObjectCreationMode::Default);
    Transform child(kMemBaseObject, ObjectCreationMode::Default);
    child.SetParent(&root, kDisableTransformMessages);
    FindAvatarRootOrSelf(constant, root, true);
    FindAvatarRootOrSelf(constant, root, false);
    child.SetParent(nullptr, kDisableTransformMessages);

    kinetra::memory::KinetraAllocator allocator(kMemTempAlloc);
    kinetra::DestroyAvatarWorkspace(kinetra::CreateAvatarWorkspace(*constant, allocator), allocator);
    kinetra::DestroyAvatarOutput(kinetra::CreateAvatarOutput(*constant, false, allocator), allocator);
    return 0;
}
