#include "Modules/Animator/AnimatorBoundValues.h"

#include "Modules/Animation/AnimationBindingCache.h"
#include "Modules/Animation/AnimationPathHash.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace
{
constexpr int32_t kRectTransformClassID = 224;
constexpr uint32_t kBoundTransformBits = 3;
constexpr uint32_t kBoundScaleBits = 8;
constexpr float kConstantPoseTolerance = 0.00001f;
// Marks a skeleton node that must get a transform while binding; never survives it.
Transform* const kRequiredNode = reinterpret_cast<Transform*>(~uintptr_t(0));

struct TransformPathRecord
{
    uint32_t pathHash;
    Transform* transform;
    int32_t skeletonIndex;
};
using TransformPathList = std::vector<TransformPathRecord, LabelledStlAllocator<TransformPathRecord, kMemTempAlloc>>;

const char* TransformName(Transform& transform)
{
    GameObject* gameObject = transform.GetGameObject();
    return gameObject != nullptr ? gameObject->GetNameText() : "";
}

int32_t SkeletonNodeOfPath(const kinetra::Skeleton* skeleton, uint32_t pathHash)
{
    return skeleton != nullptr ? kinetra::Skeleton::FindNodeIndex(*skeleton, pathHash) : -1;
}

// Without a hierarchy a transform's node is the position of its path hash among the avatar's
// name IDs (only the transforms right below the root are exposed, whose path is their name).
int32_t NameIDNodeOfPath(const kinetra::AvatarConstant& avatar, uint32_t pathHash)
{
    const uint32_t* ids = avatar.m_SkeletonNameIDArray.Get();
    for (uint32_t i = 0; ids != nullptr && i < avatar.m_SkeletonNameIDCount; ++i)
        if (ids[i] == pathHash)
            return static_cast<int32_t>(i);
    return -1;
}

// Depth-first pre-order from the root, with each transform's path hash and skeleton node.
template <class NodeOfPath>
void CollectHierarchyTransforms(Transform& transform, uint32_t state, const NodeOfPath& nodeOfPath,
                                TransformPathList& records)
{
    const uint32_t pathHash = FinishPathHash(state);
    records.push_back({pathHash, &transform, nodeOfPath(pathHash)});
    for (size_t i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.ChildAt(i))
            CollectHierarchyTransforms(*child, AppendPathHash(state, TransformName(*child)), nodeOfPath, records);
}

void CollectHierarchyTransforms(Transform& root, const kinetra::Skeleton* skeleton, TransformPathList& records)
{
    CollectHierarchyTransforms(root, kPathHashRootState,
                               [skeleton](uint32_t pathHash) { return SkeletonNodeOfPath(skeleton, pathHash); },
                               records);
}

void CollectHierarchyTransformsByNameID(Transform& root, const kinetra::AvatarConstant& avatar,
                                        TransformPathList& records)
{
    CollectHierarchyTransforms(root, kPathHashRootState,
                               [&avatar](uint32_t pathHash) { return NameIDNodeOfPath(avatar, pathHash); }, records);
}

Transform* FindTransformOfPath(const TransformPathList& records, uint32_t pathHash)
{
    for (const TransformPathRecord& record : records)
        if (record.pathHash == pathHash)
            return record.transform;
    return nullptr;
}

int32_t SkeletonNodeOfTransform(const TransformPathList& records, const Transform* transform)
{
    for (const TransformPathRecord& record : records)
        if (record.transform == transform)
            return record.skeletonIndex;
    return -1;
}

template <class T>
T* AllocateRecords(uint32_t count, kinetra::memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    auto* records = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T)));
    if (records != nullptr)
        for (uint32_t i = 0; i < count; ++i)
            new (records + i) T();
    return records;
}

void ClearTargetsOf(CurveTarget* targets, uint32_t count, const Object* destroyed)
{
    for (uint32_t i = 0; i < count; ++i)
        if (targets[i].target == destroyed)
            targets[i] = {};
}

void OnValueTargetDestroyed(void* userData, Object* sender, int32_t eventCode)
{
    if (eventCode != static_cast<int32_t>(ObjectEventCode::WillDelete))
        return;
    auto& bindings = *static_cast<AnimatorValueBindings*>(userData);
    ClearTargetsOf(bindings.transformValues, bindings.transformValueCount, sender);
    ClearTargetsOf(bindings.floatValues, bindings.floatValueCount, sender);
    ClearTargetsOf(bindings.referenceValues, bindings.referenceValueCount, sender);
}

void OnSkeletonTransformDestroyed(void* userData, Object* sender, int32_t eventCode)
{
    if (eventCode != static_cast<int32_t>(ObjectEventCode::WillDelete))
        return;
    auto& binding = *static_cast<SkeletonTransformBinding*>(userData);
    for (uint32_t i = 0; i < binding.nodeCount; ++i)
        if (binding.nodeTransforms[i] == sender)
            binding.nodeTransforms[i] = nullptr;
    for (uint32_t i = 0; i < binding.exposedCount; ++i)
        if (binding.exposed[i].transform == sender)
            binding.exposed[i].transform = nullptr;
}

void WatchTarget(Object* target, ObjectEventCallback callback, void* userData)
{
    if (target != nullptr && !target->HasEventCallback(callback, userData))
        target->AddEventCallback(callback, userData);
}

void ForgetTarget(Object* target, ObjectEventCallback callback, void* userData)
{
    if (target != nullptr)
        target->RemoveEventCallback(callback, userData);
}

bool ValidNode(int32_t index, uint32_t count)
{
    return index >= 0 && static_cast<uint32_t>(index) < count;
}

Quaternionf Normalized(const kinetra::float4& q)
{
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(lengthSquared > 0.0f))
        return Quaternionf{0.0f, 0.0f, 0.0f, 1.0f};
    const float scale = 1.0f / std::sqrt(lengthSquared);
    return Quaternionf{q.x * scale, q.y * scale, q.z * scale, q.w * scale};
}

Vector3f AsVector(const kinetra::float4& v)
{
    return Vector3f{v.x, v.y, v.z};
}

// The transform's current value of the kind as up to four floats.
uint32_t CurrentTransformValue(const Transform& transform, uint32_t kind, float out[4])
{
    switch (kind)
    {
    case kTransformValuePosition:
    {
        const Vector3f& p = transform.GetLocalPosition();
        out[0] = p.x, out[1] = p.y, out[2] = p.z, out[3] = 0.0f;
        return 3;
    }
    case kTransformValueRotation:
    {
        const Quaternionf& q = transform.GetLocalRotation();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return 4;
    }
    case kTransformValueScale:
    {
        const Vector3f& s = transform.GetLocalScale();
        out[0] = s.x, out[1] = s.y, out[2] = s.z, out[3] = 0.0f;
        return 3;
    }
    default: return 0;
    }
}

kinetra::float4* TransformValueSlot(const kinetra::ValueArray& values, uint32_t kind, int32_t index)
{
    switch (kind)
    {
    case kTransformValuePosition:
        return static_cast<uint32_t>(index) < values.m_PositionCount ? const_cast<kinetra::float4*>(values.m_PositionValues.Get()) + index : nullptr;
    case kTransformValueRotation:
        return static_cast<uint32_t>(index) < values.m_QuaternionCount ? const_cast<kinetra::float4*>(values.m_QuaternionValues.Get()) + index : nullptr;
    case kTransformValueScale:
        return static_cast<uint32_t>(index) < values.m_ScaleCount ? const_cast<kinetra::float4*>(values.m_ScaleValues.Get()) + index : nullptr;
    default: return nullptr;
    }
}

void WriteTransformValue(Transform& transform, uint32_t kind, const kinetra::float4& value)
{
    switch (kind)
    {
    case kTransformValuePosition: transform.SetLocalPositionDeferred(AsVector(value)); break;
    case kTransformValueRotation: transform.SetLocalRotationDeferred(Normalized(value)); break;
    case kTransformValueScale: transform.SetLocalScaleDeferred(AsVector(value)); break;
    default: break;
    }
}

struct TransformKindCounters
{
    int32_t counts[4] = {0, 0, 0, 0};
    // The index of this value within its kind; kinds outside 1-3 give -1.
    int32_t Next(uint32_t kind) { return kind >= 1 && kind <= 3 ? counts[kind]++ : -1; }
};

// transformNodes: the skeleton node of each kept transform binding, or -1.
void FillAvatarValueBinding(const ControllerClipBindings& clipBindings, uint32_t keptTransforms,
                            const int32_t* transformNodes, const kinetra::AvatarConstant& avatar,
                            const kinetra::ControllerConstant& controller, kinetra::memory::Allocator& allocator,
                            AvatarValueBinding& out)
{
    out.avatar = &avatar;
    out.controller = &controller;
    out.animationSet = clipBindings.animationSet;
    const kinetra::ValueArrayConstant* setValues =
        clipBindings.animationSet != nullptr ? clipBindings.animationSet->m_ValueConstant.Get() : nullptr;
    if (setValues != nullptr)
    {
        const uint32_t count = setValues->m_Count - clipBindings.transformBindingCount + keptTransforms;
        out.valueConstant = kinetra::CopyValueArrayConstant(*setValues, count, allocator);
        if (out.valueConstant != nullptr)
            out.defaultValues = kinetra::CreateValueArray(*out.valueConstant, allocator);
    }

    const kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton != nullptr && skeleton->m_Count != 0)
    {
        out.skeletonNodeCount = skeleton->m_Count;
        out.skeletonValueIndices = AllocateRecords<int32_t>(3 * skeleton->m_Count, allocator);
        if (out.skeletonValueIndices != nullptr)
        {
            std::fill(out.skeletonValueIndices, out.skeletonValueIndices + 3 * skeleton->m_Count, -1);
            int32_t counters[4] = {-1, -1, -1, -1};
            for (uint32_t i = 0; i < keptTransforms; ++i)
            {
                const uint32_t kind = clipBindings.transformBindings[i].attribute;
                if (kind < 1 || kind > 3)
                    continue;
                ++counters[kind];
                const int32_t node = transformNodes[i];
                if (ValidNode(node, skeleton->m_Count))
                    out.skeletonValueIndices[3 * node + kind - 1] = counters[kind];
            }
        }
    }

    out.layerCount = controller.m_LayerCount;
    out.layerRootMotion = AllocateRecords<uint8_t>(controller.m_LayerCount, allocator);
    const int32_t rootBone = avatar.m_RootMotionBoneIndex;
    const bool hasRootBone = skeleton != nullptr && ValidNode(rootBone, skeleton->m_Count) && skeleton->m_ID.Get() != nullptr;
    for (uint32_t l = 0; out.layerRootMotion != nullptr && l < controller.m_LayerCount; ++l)
    {
        const kinetra::LayerConstant* layer = controller.m_LayerArray.Get()[l].Get();
        const kinetra::SkeletonMask* mask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
        if (!hasRootBone || mask == nullptr || mask->m_Data.Get() == nullptr)
            continue;
        const uint32_t rootID = skeleton->m_ID.Get()[rootBone];
        for (uint32_t e = 0; e < mask->m_Count; ++e)
            if (mask->m_Data.Get()[e].m_PathHash == rootID)
            {
                out.layerRootMotion[l] = mask->m_Data.Get()[e].m_Weight > 0.0f ? 1 : 0;
                break;
            }
    }
}

void InitializeAnimatorDefaultValues(const AnimatorValueBindings& bindings)
{
    kinetra::ValueArray* values = bindings.avatarBinding.defaultValues;
    if (values == nullptr)
        return;
    TransformKindCounters counters;
    for (uint32_t i = 0; i < bindings.transformValueCount; ++i)
    {
        const CurveTarget& value = bindings.transformValues[i];
        const int32_t index = counters.Next(static_cast<uint32_t>(value.kind));
        kinetra::float4* slot = TransformValueSlot(*values, static_cast<uint32_t>(value.kind), index);
        float current[4];
        if (value.target != nullptr && slot != nullptr &&
            CurrentTransformValue(*static_cast<Transform*>(value.target), static_cast<uint32_t>(value.kind), current) != 0)
            *slot = {current[0], current[1], current[2], current[3]};
    }
    for (uint32_t i = 0; i < bindings.floatValueCount && i < values->m_FloatCount; ++i)
        if (bindings.floatValues[i].kind != kCurveTargetUnbound)
            values->m_FloatValues.Get()[i] = GetCurveTargetFloat(bindings.floatValues[i]);
    for (uint32_t i = 0; i < bindings.referenceValueCount && i < values->m_IntCount; ++i)
        if (bindings.referenceValues[i].kind != kCurveTargetUnbound)
            values->m_IntValues.Get()[i] = GetCurveTargetReference(bindings.referenceValues[i]);

    // Parameter curves start from the controller's parameter defaults.
    const kinetra::AnimationSet* set = bindings.avatarBinding.animationSet;
    const kinetra::ControllerConstant* controller = bindings.avatarBinding.controller;
    const kinetra::ValueArrayConstant* parameters = controller != nullptr ? controller->m_Values.Get() : nullptr;
    const kinetra::ValueArray* parameterDefaults = controller != nullptr ? controller->m_DefaultValues.Get() : nullptr;
    if (set == nullptr || parameters == nullptr || parameterDefaults == nullptr || set->m_ParameterMap.Get() == nullptr)
        return;
    for (uint32_t p = 0; p < set->m_ValueCount && p < parameters->m_Count; ++p)
    {
        const int32_t floatIndex = set->m_ParameterMap.Get()[p];
        const kinetra::ValueConstant& parameter = parameters->m_ValueArray.Get()[p];
        if (floatIndex < 0 || static_cast<uint32_t>(floatIndex) >= values->m_FloatCount ||
            parameter.m_Type != kinetra::kFloatType || parameter.m_Index >= parameterDefaults->m_FloatCount)
            continue;
        values->m_FloatValues.Get()[floatIndex] = parameterDefaults->m_FloatValues.Get()[parameter.m_Index];
    }
}

// Writes each value and awakens a target after its run of changed values.
template <class Write>
void ApplyGenericValues(const CurveTarget* targets, uint32_t count, Write write)
{
    Object* pending = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        const CurveTarget& target = targets[i];
        if (target.kind == kCurveTargetUnbound || !write(target, i))
            continue;
        if (pending != target.target) [[unlikely]]
        {
            if (pending != nullptr)
                pending->Awaken(kAwakeAnimatedPropertiesChanged);
            pending = target.target;
        }
    }
    if (pending != nullptr)
        pending->Awaken(kAwakeAnimatedPropertiesChanged);
}
} // namespace

SkeletonTransformBinding* BindSkeletonTransforms(Transform& root, const kinetra::AvatarConstant& avatar,
                                                 kinetra::memory::Allocator& allocator)
{
    const kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    auto* binding = AllocateRecords<SkeletonTransformBinding>(1, allocator);
    if (binding == nullptr || skeleton == nullptr || skeleton->m_Count == 0)
        return binding;
    TransformPathList records;
    CollectHierarchyTransforms(root, skeleton, records);

    const uint32_t count = skeleton->m_Count;
    binding->nodeTransforms = AllocateRecords<Transform*>(count, allocator);
    if (binding->nodeTransforms == nullptr)
        return binding;
    binding->nodeCount = count;
    Transform** nodes = binding->nodeTransforms;
    const int32_t* human = avatar.m_HumanSkeletonIndexArray.Get();
    const uint32_t humanCount = human != nullptr ? avatar.m_HumanSkeletonIndexCount : 0;
    const kinetra::SkeletonNode* skeletonNodes = skeleton->m_Node.Get();
    if (humanCount != 0 && ValidNode(human[0], count))
    {
        // The first human bone and its ancestors; a parent chain longer than the skeleton is a
        // cycle and stops.
        int32_t node = human[0];
        for (uint32_t steps = 0; ValidNode(node, count) && steps <= count; ++steps)
        {
            nodes[node] = kRequiredNode;
            node = skeletonNodes != nullptr ? skeletonNodes[node].m_ParentId : -1;
        }
    }
    for (uint32_t i = 0; i < humanCount; ++i)
        if (ValidNode(human[i], count))
            nodes[human[i]] = kRequiredNode;
    for (const TransformPathRecord& record : records)
    {
        if (!ValidNode(record.skeletonIndex, count) || nodes[record.skeletonIndex] != kRequiredNode)
            continue;
        nodes[record.skeletonIndex] = record.transform;
        binding->bits = kBoundTransformBits;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        if (nodes[i] == kRequiredNode)
            nodes[i] = nullptr;
        WatchTarget(nodes[i], &OnSkeletonTransformDestroyed, binding);
    }
    return binding;
}

void UnregisterSkeletonBindingCallbacks(SkeletonTransformBinding& binding)
{
    for (uint32_t i = 0; i < binding.nodeCount; ++i)
        ForgetTarget(binding.nodeTransforms[i], &OnSkeletonTransformDestroyed, &binding);
    for (uint32_t i = 0; i < binding.exposedCount; ++i)
        ForgetTarget(binding.exposed[i].transform, &OnSkeletonTransformDestroyed, &binding);
}

SkeletonTransformBinding* BindExposedTransforms(Transform& root, const kinetra::AvatarConstant& avatar,
                                                kinetra::memory::Allocator& allocator)
{
    auto* binding = AllocateRecords<SkeletonTransformBinding>(1, allocator);
    if (binding == nullptr)
        return nullptr;
    TransformPathList records;
    CollectHierarchyTransformsByNameID(root, avatar, records);
    const kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();

    std::vector<ExposedTransform, LabelledStlAllocator<ExposedTransform, kMemTempAlloc>> exposed;
    for (const TransformPathRecord& record : records)
    {
        if (record.transform->GetParent() != &root)
            continue;
        int32_t poseNode = record.skeletonIndex;
        // A skinned mesh is placed by the node of its root bone, when the skeleton has it.
        GameObject* gameObject = record.transform->GetGameObject();
        auto* skin = gameObject != nullptr ? static_cast<SkinnedMeshRenderer*>(
                                                 gameObject->FindComponentDerivedFrom(SkinnedMeshRenderer::kClassID))
                                           : nullptr;
        Mesh* mesh = skin != nullptr ? skin->GetMesh() : nullptr;
        if (mesh != nullptr && mesh->GetRootBoneNameHash() != 0 && skeleton != nullptr)
        {
            const int32_t boneNode = kinetra::Skeleton::FindNodeIndex(*skeleton, mesh->GetRootBoneNameHash());
            if (boneNode != -1)
                poseNode = boneNode;
        }
        if (poseNode != -1)
            exposed.push_back({record.transform, record.skeletonIndex, poseNode});
    }
    const uint32_t count = static_cast<uint32_t>(exposed.size());
    binding->exposed = AllocateRecords<ExposedTransform>(count, allocator);
    if (binding->exposed == nullptr)
        return binding;
    binding->exposedCount = count;
    for (uint32_t i = 0; i < count; ++i)
    {
        binding->exposed[i] = exposed[i];
        WatchTarget(exposed[i].transform, &OnSkeletonTransformDestroyed, binding);
    }
    return binding;
}

void DestroySkeletonTransformBinding(SkeletonTransformBinding* binding, kinetra::memory::Allocator& allocator)
{
    if (binding == nullptr)
        return;
    allocator.Deallocate(binding->nodeTransforms);
    allocator.Deallocate(binding->exposed);
    allocator.Deallocate(binding);
}

namespace
{
// currentValue(i, kind, out) gives the current value of transform binding i and its float count,
// 0 when it has none.
template <class CurrentValue>
uint32_t CountConstantValuesDiffering(const ControllerClipBindings& clipBindings, const CurrentValue& currentValue)
{
    uint32_t kept = clipBindings.animatedTransformCount;
    uint32_t offset = 0;
    for (uint32_t i = clipBindings.animatedTransformCount; i < clipBindings.transformBindingCount; ++i)
    {
        const uint32_t kind = clipBindings.transformBindings[i].attribute;
        const uint32_t count = static_cast<uint32_t>(BindingCurveCount(kind));
        float current[4];
        if (offset + count <= clipBindings.constantValueCount && currentValue(i, kind, current) == count)
        {
            for (uint32_t k = 0; k < count; ++k)
                if (std::fabs(current[k] - clipBindings.constantValues[offset + k]) >= kConstantPoseTolerance)
                {
                    kept = i + 1;
                    break;
                }
        }
        offset += count;
    }
    return kept;
}

// The value of a transform property in a skeleton pose node, as up to four floats.
uint32_t PoseTransformValue(const kinetra::xform& node, uint32_t kind, float out[4])
{
    const kinetra::float4* source = kind == kTransformValuePosition   ? &node.t
                                    : kind == kTransformValueRotation ? &node.q
                                    : kind == kTransformValueScale    ? &node.s
                                                                      : nullptr;
    if (source == nullptr)
        return 0;
    out[0] = source->x, out[1] = source->y, out[2] = source->z;
    out[3] = kind == kTransformValueRotation ? source->w : 0.0f;
    return kind == kTransformValueRotation ? 4 : 3;
}

AnimatorValueBindings* AllocateValueBindings(const ControllerClipBindings& clipBindings, uint32_t transformValueCount,
                                             kinetra::memory::Allocator& allocator)
{
    auto* bindings = AllocateRecords<AnimatorValueBindings>(1, allocator);
    if (bindings == nullptr)
        return nullptr;
    bindings->transformValueCount = transformValueCount;
    bindings->transformValues = AllocateRecords<CurveTarget>(transformValueCount, allocator);
    bindings->floatValueCount = clipBindings.floatBindingCount;
    bindings->floatValues = AllocateRecords<CurveTarget>(clipBindings.floatBindingCount, allocator);
    bindings->referenceValueCount = clipBindings.referenceBindingCount;
    bindings->referenceValues = AllocateRecords<CurveTarget>(clipBindings.referenceBindingCount, allocator);
    if ((transformValueCount != 0 && bindings->transformValues == nullptr) ||
        (bindings->floatValueCount != 0 && bindings->floatValues == nullptr) ||
        (bindings->referenceValueCount != 0 && bindings->referenceValues == nullptr))
    {
        DestroyAnimatorValueBindings(bindings, allocator);
        return nullptr;
    }
    return bindings;
}

// Floats and object references through the binding cache, each on the transform transformOfPath
// finds for its path (none: it stays unbound).
template <class TransformOfPath>
void BindGenericValues(const ControllerClipBindings& clipBindings, AnimatorValueBindings& bindings,
                       const TransformOfPath& transformOfPath)
{
    AnimationBindingCache* cache = GetAnimationBindingCache();
    if (cache == nullptr)
        return;
    for (uint32_t i = 0; i < bindings.floatValueCount; ++i)
        if (Transform* transform = transformOfPath(clipBindings.floatBindings[i].path))
            cache->BindGeneric(clipBindings.floatBindings[i], *transform, bindings.floatValues[i]);
    for (uint32_t i = 0; i < bindings.referenceValueCount; ++i)
        if (Transform* transform = transformOfPath(clipBindings.referenceBindings[i].path))
            cache->BindObjectReference(clipBindings.referenceBindings[i], *transform, bindings.referenceValues[i]);
}

void WatchValueTargets(AnimatorValueBindings& bindings)
{
    for (const auto& [targets, count] : {std::pair{bindings.transformValues, bindings.transformValueCount},
                                         std::pair{bindings.floatValues, bindings.floatValueCount},
                                         std::pair{bindings.referenceValues, bindings.referenceValueCount}})
        for (uint32_t i = 0; i < count; ++i)
            if (targets[i].kind != kCurveTargetUnbound)
                WatchTarget(targets[i].target, &OnValueTargetDestroyed, &bindings);
}

const kinetra::xform* AvatarPoseNode(const kinetra::AvatarConstant& avatar, int32_t node)
{
    const kinetra::SkeletonPose* pose = avatar.m_AvatarSkeletonPose.Get();
    if (pose == nullptr || pose->m_X.Get() == nullptr || !ValidNode(node, pose->m_Count))
        return nullptr;
    return pose->m_X.Get() + node;
}
} // namespace

uint32_t CountTransformValuesToKeep(const ControllerClipBindings& clipBindings, Transform* const* matches)
{
    return CountConstantValuesDiffering(clipBindings, [matches](uint32_t i, uint32_t kind, float out[4]) {
        return matches[i] != nullptr ? CurrentTransformValue(*matches[i], kind, out) : 0u;
    });
}

uint32_t CountTransformValuesToKeepInPose(const ControllerClipBindings& clipBindings,
                                          const kinetra::AvatarConstant& avatar)
{
    const kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    return CountConstantValuesDiffering(clipBindings, [&](uint32_t i, uint32_t kind, float out[4]) {
        const kinetra::xform* node =
            AvatarPoseNode(avatar, SkeletonNodeOfPath(skeleton, clipBindings.transformBindings[i].path));
        return node != nullptr ? PoseTransformValue(*node, kind, out) : 0u;
    });
}

AnimatorValueBindings* BindAnimatorValues(const ControllerClipBindings& clipBindings, Transform& root,
                                          const kinetra::AvatarConstant& avatar,
                                          const kinetra::ControllerConstant& controller, bool dropConstantValues,
                                          kinetra::memory::Allocator& allocator)
{
    TransformPathList records;
    CollectHierarchyTransforms(root, avatar.m_AvatarSkeleton.Get(), records);
    std::vector<Transform*, LabelledStlAllocator<Transform*, kMemTempAlloc>> matches(clipBindings.transformBindingCount);
    for (uint32_t i = 0; i < clipBindings.transformBindingCount; ++i)
        matches[i] = FindTransformOfPath(records, clipBindings.transformBindings[i].path);

    const uint32_t kept = dropConstantValues ? CountTransformValuesToKeep(clipBindings, matches.data())
                                             : clipBindings.transformBindingCount;
    AnimatorValueBindings* bindings = AllocateValueBindings(clipBindings, kept, allocator);
    if (bindings == nullptr)
        return nullptr;
    bindings->droppedConstantValues = dropConstantValues && kept == clipBindings.animatedTransformCount;

    TransformKindCounters counters;
    for (uint32_t i = 0; i < kept; ++i)
    {
        const uint32_t kind = clipBindings.transformBindings[i].attribute;
        Transform* target = matches[i];
        bindings->transformValues[i] = {0, static_cast<int32_t>(kind), nullptr, target};
        const int32_t index = counters.Next(kind);
        if (target == nullptr)
            continue;
        if (target->GetClassID() == kRectTransformClassID)
            bindings->isRectTransform = true;
        bindings->bits |= kBoundTransformBits | (kind == kTransformValueScale ? kBoundScaleBits : 0);
        if (target == &root)
        {
            int32_t* rootIndex[] = {nullptr, &bindings->rootPositionIndex, &bindings->rootRotationIndex,
                                    &bindings->rootScaleIndex};
            if (kind >= 1 && kind <= 3)
                *rootIndex[kind] = index;
        }
    }

    BindGenericValues(clipBindings, *bindings,
                      [&records](uint32_t path) { return FindTransformOfPath(records, path); });

    std::vector<int32_t, LabelledStlAllocator<int32_t, kMemTempAlloc>> transformNodes(kept);
    for (uint32_t i = 0; i < kept; ++i)
        transformNodes[i] = matches[i] != nullptr ? SkeletonNodeOfTransform(records, matches[i]) : -1;
    FillAvatarValueBinding(clipBindings, kept, transformNodes.data(), avatar, controller, allocator,
                           bindings->avatarBinding);
    WatchValueTargets(*bindings);
    InitializeAnimatorDefaultValues(*bindings);
    return bindings;
}

AnimatorValueBindings* BindAnimatorValuesOptimized(const ControllerClipBindings& clipBindings, Transform& root,
                                                   const kinetra::AvatarConstant& avatar,
                                                   const kinetra::ControllerConstant& controller,
                                                   bool dropConstantValues, kinetra::memory::Allocator& allocator)
{
    TransformPathList records;
    CollectHierarchyTransformsByNameID(root, avatar, records);
    const uint32_t kept = dropConstantValues ? CountTransformValuesToKeepInPose(clipBindings, avatar)
                                             : clipBindings.transformBindingCount;
    // The skeleton pose carries the transform values, so none is bound to a transform.
    AnimatorValueBindings* bindings = AllocateValueBindings(clipBindings, 0, allocator);
    if (bindings == nullptr)
        return nullptr;
    bindings->droppedConstantValues = dropConstantValues && kept == clipBindings.animatedTransformCount;

    const kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    BindGenericValues(clipBindings, *bindings, [&](uint32_t path) -> Transform* {
        const int32_t node = SkeletonNodeOfPath(skeleton, path);
        if (node == -1)
            return nullptr;
        for (const TransformPathRecord& record : records)
            if (record.skeletonIndex == node)
                return record.transform;
        return nullptr;
    });

    std::vector<int32_t, LabelledStlAllocator<int32_t, kMemTempAlloc>> transformNodes(kept);
    for (uint32_t i = 0; i < kept; ++i)
        transformNodes[i] = SkeletonNodeOfPath(skeleton, clipBindings.transformBindings[i].path);
    FillAvatarValueBinding(clipBindings, kept, transformNodes.data(), avatar, controller, allocator,
                           bindings->avatarBinding);
    WatchValueTargets(*bindings);
    InitializeAnimatorDefaultValues(*bindings);

    // The kept transform values start from the avatar's own skeleton pose.
    if (kinetra::ValueArray* values = bindings->avatarBinding.defaultValues)
    {
        TransformKindCounters counters;
        for (uint32_t i = 0; i < kept; ++i)
        {
            const uint32_t kind = clipBindings.transformBindings[i].attribute;
            const int32_t index = counters.Next(kind);
            kinetra::float4* slot = TransformValueSlot(*values, kind, index);
            const kinetra::xform* node = AvatarPoseNode(avatar, transformNodes[i]);
            float current[4];
            if (slot != nullptr && node != nullptr && PoseTransformValue(*node, kind, current) != 0)
                *slot = {current[0], current[1], current[2], current[3]};
        }
    }
    return bindings;
}

void UnregisterAnimatorBindingCallbacks(AnimatorValueBindings& bindings)
{
    for (const auto& [targets, count] : {std::pair{bindings.transformValues, bindings.transformValueCount},
                                         std::pair{bindings.floatValues, bindings.floatValueCount},
                                         std::pair{bindings.referenceValues, bindings.referenceValueCount}})
        for (uint32_t i = 0; i < count; ++i)
            ForgetTarget(targets[i].target, &OnValueTargetDestroyed, &bindings);
}

void DestroyAnimatorValueBindings(AnimatorValueBindings* bindings, kinetra::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    AvatarValueBinding& avatar = bindings->avatarBinding;
    kinetra::DestroyValueArray(avatar.defaultValues, allocator);
    kinetra::DestroyValueArrayConstant(avatar.valueConstant, allocator);
    allocator.Deallocate(avatar.skeletonValueIndices);
    allocator.Deallocate(avatar.layerRootMotion);
    allocator.Deallocate(bindings->transformValues);
    allocator.Deallocate(bindings->floatValues);
    allocator.Deallocate(bindings->referenceValues);
    allocator.Deallocate(bindings);
}

void ApplyFloatValues(const AnimatorValueBindings& bindings, const kinetra::ValueArray& values)
{
    const float* floats = values.m_FloatValues.Get();
    const uint32_t count = std::min(bindings.floatValueCount, values.m_FloatCount);
    const CurveTarget* targets = bindings.floatValues;
    Object* pending = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        const CurveTarget& target = targets[i];
        const float value = floats[i];
        bool changed;
        // Plain float fields, nearly every animated value, are stored here without a call; an
        // unbound value (kind 0) changes nothing there either.
        if (target.kind == kCurveTargetFloat) [[likely]]
        {
            auto* field = reinterpret_cast<float*>(target.address);
            changed = *field != value;
            *field = value;
        }
        else
            changed = target.kind != kCurveTargetUnbound && SetCurveTargetFloat(target, value);
        if (changed && pending != target.target) [[unlikely]]
        {
            if (pending != nullptr)
                pending->Awaken(kAwakeAnimatedPropertiesChanged);
            pending = target.target;
        }
    }
    if (pending != nullptr)
        pending->Awaken(kAwakeAnimatedPropertiesChanged);
}

void ApplyReferenceValues(const AnimatorValueBindings& bindings, const kinetra::ValueArray& values)
{
    const int32_t* ints = values.m_IntValues.Get();
    const uint32_t count = std::min(bindings.referenceValueCount, values.m_IntCount);
    ApplyGenericValues(bindings.referenceValues, count, [ints](const CurveTarget& target, uint32_t i) {
        return SetCurveTargetReference(target, ints[i]);
    });
}

void ApplyTransformValues(const AnimatorValueBindings& bindings, const kinetra::ValueArray& values, Transform& root)
{
    TransformKindCounters counters;
    for (uint32_t i = 0; i < bindings.transformValueCount; ++i)
    {
        const CurveTarget& value = bindings.transformValues[i];
        const uint32_t kind = static_cast<uint32_t>(value.kind);
        const int32_t index = counters.Next(kind);
        if (value.target == nullptr || value.target == &root)
            continue;
        if (const kinetra::float4* slot = TransformValueSlot(values, kind, index))
            WriteTransformValue(*static_cast<Transform*>(value.target), kind, *slot);
    }
}

bool HasRootTransformValues(const AnimatorValueBindings& bindings)
{
    return bindings.rootPositionIndex != -1 || bindings.rootRotationIndex != -1 || bindings.rootScaleIndex != -1;
}

void ApplyRootTransformValues(const AnimatorValueBindings& bindings, const kinetra::ValueArray& values, Transform& root)
{
    const int32_t indices[] = {bindings.rootPositionIndex, bindings.rootRotationIndex, bindings.rootScaleIndex};
    for (uint32_t kind = 1; kind <= 3; ++kind)
        if (indices[kind - 1] != -1)
            if (const kinetra::float4* slot = TransformValueSlot(values, kind, indices[kind - 1]))
                WriteTransformValue(root, kind, *slot);
    root.SendPendingTransformChanges();
}

void ApplySkeletonPoseToTransforms(const SkeletonTransformBinding& binding, const kinetra::SkeletonPose& pose)
{
    const kinetra::xform* nodes = pose.m_X.Get();
    const uint32_t count = std::min(binding.nodeCount, pose.m_Count);
    // Node 0 is the root, which the animator places itself.
    for (uint32_t i = 1; nodes != nullptr && i < count; ++i)
        if (Transform* transform = binding.nodeTransforms[i])
        {
            transform->SetLocalPositionDeferred(AsVector(nodes[i].t));
            transform->SetLocalRotationDeferred(Normalized(nodes[i].q));
        }
}

void FlushAnimatedTransforms(Transform& root, const AnimatorValueBindings* bindings,
                             const SkeletonTransformBinding* skeletonBinding)
{
    if ((bindings != nullptr && bindings->bits != 0) || (skeletonBinding != nullptr && skeletonBinding->bits != 0))
        root.SendPendingTransformChanges();
}

void ApplyExposedTransformPose(const SkeletonTransformBinding& binding, const kinetra::SkeletonPose& pose)
{
    const kinetra::xform* nodes = pose.m_X.Get();
    for (uint32_t i = 0; nodes != nullptr && i < binding.exposedCount; ++i)
    {
        const ExposedTransform& exposed = binding.exposed[i];
        if (exposed.transform != nullptr && ValidNode(exposed.poseIndex, pose.m_Count))
            exposed.transform->SetPositionAndRotation(AsVector(nodes[exposed.poseIndex].t),
                                                      Normalized(nodes[exposed.poseIndex].q));
    }
}
