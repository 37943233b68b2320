// libFuzzer driver for the controller's clip bindings: two clips read from the bytes (the first
// two bytes give the first clip's length, the rest is the second) are merged with a missing clip
// under a two-layer controller, as a controller does when it awakens; the merged values are then
// bound to a small hierarchy and written back as an animator does. Whatever the clips say, every
// curve offset must lie within its clip's curves, the constant values must be exactly those of
// the constant transform bindings, and binding and writing must never fault.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animation/AnimationBindingCache.h"
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animator/AnimatorBoundValues.h"
#include "Modules/Animator/ControllerClipBindings.h"
#include "Modules/Animator/Kinetra/KinetraAllocator.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tools/Fixtures/TransferSample.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <vector>

namespace
{
constexpr uint64_t kBlockSize = 64;

kinetra::memory::KinetraAllocator& ConstantAllocator()
{
    static kinetra::memory::KinetraAllocator allocator(kMemAnimation);
    return allocator;
}

const kinetra::ControllerConstant& Controller()
{
    static kinetra::ControllerConstant* controller = [] {
        kinetra::builder::ControllerDescription description;
        description.stateMachines.resize(1);
        description.stateMachines[0].states.resize(1);
        description.layers.resize(2);
        description.layers[1].skeletonMask = {{ComputeCrc32("Hips"), 1.0f}};
        description.parameters = {{kinetra::builder::NameID("Speed"), kinetra::kFloatType, 0.5f}};
        return kinetra::builder::BuildControllerConstant(description, ConstantAllocator());
    }();
    return *controller;
}

const kinetra::AvatarConstant& Avatar()
{
    static kinetra::AvatarConstant* avatar = [] {
        kinetra::builder::AvatarDescription description;
        description.skeleton.names = {"Root", "Hips", "Spine"};
        description.skeleton.parents = {-1, 0, 1};
        return kinetra::builder::BuildAvatarConstant(description, ConstantAllocator());
    }();
    return *avatar;
}

AnimationClip* ReadClip(const uint8_t* data, size_t size)
{
    auto* clip = ConstructEngineObject<AnimationClip>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(clip);
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < size; offset += kBlockSize)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks source(blocks.data(), static_cast<int32_t>(size), kBlockSize);
    ReadFromSource(*clip, source, size);
    clip->CheckConsistency();
    return clip;
}

Transform* MakeTransform(const char* name, Transform* parent, std::vector<Object*>& made)
{
    auto* gameObject = ConstructEngineObject<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(gameObject);
    gameObject->Reset();
    gameObject->SetName(name);
    auto* transform = ConstructEngineObject<Transform>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(transform);
    transform->Reset();
    gameObject->AddComponentEntry(transform);
    if (parent != nullptr)
        transform->SetParent(parent, kDisableTransformMessages);
    made.push_back(gameObject);
    made.push_back(transform);
    return transform;
}

// Every curve offset of a clip lies within the curves its bindings describe.
void CheckClipRecord(const kinetra::AnimationSetClip& record, const AnimationClip& clip,
                     const ControllerClipBindings& bindings)
{
    if (record.m_Clip.Get() == nullptr)
        return;
    uint64_t curves = 0;
    for (const GenericBinding& binding : const_cast<AnimationClip&>(clip).GetBindingConstant().genericBindings)
        curves += static_cast<uint64_t>(BindingClipCurveCount(binding));
    const kinetra::ValueArrayConstant& values = *bindings.animationSet->m_ValueConstant.Get();
    uint32_t counts[9] = {};
    for (uint32_t i = 0; i < values.m_Count; ++i)
        ++counts[values.m_ValueArray.Get()[i].m_Type < 9 ? values.m_ValueArray.Get()[i].m_Type : 0];
    const int16_t* maps[] = {record.m_PositionCurveMap.Get(), record.m_QuaternionCurveMap.Get(),
                             record.m_ScaleCurveMap.Get(), record.m_FloatCurveMap.Get(), record.m_IntCurveMap.Get()};
    const uint32_t mapCounts[] = {counts[6], counts[7], counts[8], counts[1], counts[3]};
    for (int m = 0; m < 5; ++m)
        for (uint32_t i = 0; maps[m] != nullptr && i < mapCounts[m]; ++i)
        {
            const uint16_t offset = static_cast<uint16_t>(maps[m][i]);
            if (offset != 0xFFFF && offset >= curves)
                __builtin_trap();
        }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    if (!ClassRegistry::IsRegistered(GameObject::kClassID))
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        ClassRegistry::RunInitializeClassCallbacks();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t firstSize = std::min<size_t>(data[0] | (size_t(data[1]) << 8), size - 2);
    AnimationClip* first = ReadClip(data + 2, firstSize);
    AnimationClip* second = ReadClip(data + 2 + firstSize, size - 2 - firstSize);
    const std::vector<PPtr<AnimationClip>> clips{PPtr<AnimationClip>(first), PPtr<AnimationClip>(second),
                                                 PPtr<AnimationClip>()};

    kinetra::memory::KinetraAllocator allocator(kMemAnimation);
    ControllerClipBindings* bindings = BuildControllerClipBindings(&Controller(), clips, allocator);
    if (bindings == nullptr || bindings->animatedTransformCount > bindings->transformBindingCount)
        __builtin_trap();
    uint32_t constantFloats = 0;
    for (uint32_t i = bindings->animatedTransformCount; i < bindings->transformBindingCount; ++i)
        constantFloats += static_cast<uint32_t>(BindingCurveCount(bindings->transformBindings[i].attribute));
    if (constantFloats != bindings->constantValueCount)
        __builtin_trap();
    CheckClipRecord(bindings->animationSet->m_Clips.Get()[0], *first, *bindings);
    CheckClipRecord(bindings->animationSet->m_Clips.Get()[1], *second, *bindings);

    std::vector<Object*> made;
    Transform* root = MakeTransform("Root", nullptr, made);
    Transform* hips = MakeTransform("Hips", root, made);
    MakeTransform("Spine", hips, made);
    for (bool drop : {false, true})
    {
        AnimatorValueBindings* values = BindAnimatorValues(*bindings, *root, Avatar(), Controller(), drop, allocator);
        if (values == nullptr)
            __builtin_trap();
        if (kinetra::ValueArray* defaults = values->avatarBinding.defaultValues)
        {
            ApplyTransformValues(*values, *defaults, *root);
            ApplyRootTransformValues(*values, *defaults, *root);
            ApplyFloatValues(*values, *defaults);
            ApplyReferenceValues(*values, *defaults);
        }
        UnregisterAnimatorBindingCallbacks(*values);
        DestroyAnimatorValueBindings(values, allocator);
    }
    DestroyControllerClipBindings(bindings, allocator);
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        DeleteObject(*it);
    DeleteObject(first);
    DeleteObject(second);
    return 0;
}
