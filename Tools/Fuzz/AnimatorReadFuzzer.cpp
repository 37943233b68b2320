// libFuzzer driver for the binary read of the Animator component: any bytes read as one must end
// within the input with at most a logged corruption message, and what was read must write and
// read back to the same bytes. Its fields are then put on an animator of a small active
// hierarchy, which awakes (binding whatever its references name), collects its renderers for its
// culling mode, joins the manager's list of its update mode and runs both passes and the script
// controls, whatever the modes hold.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animator/AnimatorClasses.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <limits>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<Animator>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    Animator read(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(read, source, size) > size + 4)
        __builtin_trap();

    auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
    auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
    auto animator = std::make_unique<Animator>(kMemBaseObject, ObjectCreationMode::Default);
    transform->Reset();
    animator->Reset();
    animator->SetAvatar(read.GetAvatar());
    animator->SetController(read.GetController());
    animator->SetCullingMode(read.GetCullingMode());
    animator->SetUpdateMode(read.GetUpdateMode());
    animator->SetApplyRootMotion(read.GetApplyRootMotion());
    animator->SetHasTransformHierarchy(read.GetHasTransformHierarchy());
    gameObject->AddComponentEntry(transform.get());
    gameObject->AddComponentEntry(animator.get());
    gameObject->SetActive(true);
    animator->Awaken(AwakeMode::LoadedOnDemand);
    animator->UpdateManagerState();
    Animator* self = animator.get();
    UpdateAnimatorList(&self, 1, true, true, 0.1f, 0.1f);
    animator->Play(Animator::StringToHash("Rest"), -1, -std::numeric_limits<float>::infinity());
    animator->SetTrigger(Animator::StringToHash("Flip"));
    AnimatorStateInfo info;
    animator->GetAnimatorStateInfo(0, true, info);
    animator->RemoveFromManager();
    if (animator->IsListed())
        __builtin_trap();
    animator.reset();
    transform.reset();
    gameObject.reset();
    return 0;
}
