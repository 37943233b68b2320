#include "Modules/Animator/Kinetra/AnimatorMemory.h"

#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/RuntimeArrays.h"
#include "Modules/Animator/Kinetra/Skeleton.h"

#include <algorithm>

namespace kinetra
{
namespace
{
template <class T>
T* NewRecord(memory::Allocator& allocator)
{
    // 16 bytes for the four-float vectors the records hold.
    return ConstructInBlob<T>(allocator, std::max<size_t>(alignof(T), 16));
}

template <class T>
void DeleteRecord(T* record, memory::Allocator& allocator)
{
    if (record == nullptr)
        return;
    record->~T();
    allocator.Deallocate(record);
}

HumanPose* NewHumanPose(memory::Allocator& allocator)
{
    HumanPose* pose = NewRecord<HumanPose>(allocator);
    if (pose != nullptr)
        HumanPoseInit(*pose);
    return pose;
}

// A motion output starts with identity transforms and gravity weight 0.
MotionOutput* NewMotionOutput(memory::Allocator& allocator)
{
    return NewRecord<MotionOutput>(allocator);
}

const Skeleton* NonEmpty(const Skeleton* skeleton)
{
    return skeleton != nullptr && skeleton->m_Count != 0 ? skeleton : nullptr;
}
} // namespace

bool AvatarIsHuman(const AvatarConstant& avatar)
{
    const Human* human = avatar.m_Human.Get();
    return human != nullptr && NonEmpty(human->m_Skeleton.Get()) != nullptr;
}

bool AvatarHasRootMotionBone(const AvatarConstant& avatar)
{
    return avatar.m_RootMotionBoneIndex != -1;
}

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator)
{
    return NewRecord<AvatarMemory>(allocator);
}

void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator)
{
    DeleteRecord(memory, allocator);
}

AvatarInput* CreateAvatarInput(memory::Allocator& allocator)
{
    return NewRecord<AvatarInput>(allocator);
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    allocator.Deallocate(input->m_GotoStateRequests);
    DeleteRecord(input, allocator);
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = NewRecord<AvatarWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const Skeleton* avatarSkeleton = NonEmpty(avatar.m_AvatarSkeleton.Get());
    bool complete = true;
    if (AvatarIsHuman(avatar))
    {
        if (avatarSkeleton != nullptr)
        {
            const Skeleton& humanSkeleton = *avatar.m_Human.Get()->m_Skeleton.Get();
            workspace->m_BodySkeletonPoseWs = CreateSkeletonPose(humanSkeleton, allocator);
            workspace->m_BodySkeletonPoseWsA = CreateSkeletonPose(humanSkeleton, allocator);
            workspace->m_BodySkeletonPoseWsB = CreateSkeletonPose(humanSkeleton, allocator);
            workspace->m_HumanPoseWs = NewHumanPose(allocator);
            complete = workspace->m_BodySkeletonPoseWs != nullptr && workspace->m_BodySkeletonPoseWsA != nullptr &&
                       workspace->m_BodySkeletonPoseWsB != nullptr && workspace->m_HumanPoseWs != nullptr;
        }
    }
    else if (AvatarHasRootMotionBone(avatar))
    {
        if (const Skeleton* rootMotion = NonEmpty(avatar.m_RootMotionSkeleton.Get()))
        {
            workspace->m_RootMotionSkeletonPoseWsA = CreateSkeletonPose(*rootMotion, allocator);
            workspace->m_RootMotionSkeletonPoseWsB = CreateSkeletonPose(*rootMotion, allocator);
            complete = workspace->m_RootMotionSkeletonPoseWsA != nullptr &&
                       workspace->m_RootMotionSkeletonPoseWsB != nullptr;
        }
    }
    if (!complete)
    {
        DestroyAvatarWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (SkeletonPose* pose : {workspace->m_BodySkeletonPoseWs, workspace->m_BodySkeletonPoseWsA,
                               workspace->m_BodySkeletonPoseWsB, workspace->m_RootMotionSkeletonPoseWsA,
                               workspace->m_RootMotionSkeletonPoseWsB})
        DestroySkeletonPose(pose, allocator);
    DeleteRecord(workspace->m_HumanPoseWs, allocator);
    DeleteRecord(workspace, allocator);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy, memory::Allocator& allocator)
{
    AvatarOutput* output = NewRecord<AvatarOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    const bool human = AvatarIsHuman(avatar);
    bool complete = true;
    const Skeleton* avatarSkeleton = NonEmpty(avatar.m_AvatarSkeleton.Get());
    if ((!hasTransformHierarchy || human) && avatarSkeleton != nullptr)
        complete &= (output->m_SkeletonPoseOutput = CreateSkeletonPose(*avatarSkeleton, allocator)) != nullptr;
    if (human || AvatarHasRootMotionBone(avatar))
        complete &= (output->m_MotionOutput = NewMotionOutput(allocator)) != nullptr;
    if (human)
    {
        complete &= (output->m_HumanPoseBaseOutput = NewHumanPose(allocator)) != nullptr;
        complete &= (output->m_HumanPoseOutput = NewHumanPose(allocator)) != nullptr;
    }
    if (!complete)
    {
        DestroyAvatarOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->m_DynamicValuesOutput, allocator);
    DestroySkeletonPose(output->m_SkeletonPoseOutput, allocator);
    DeleteRecord(output->m_MotionOutput, allocator);
    DeleteRecord(output->m_HumanPoseBaseOutput, allocator);
    DeleteRecord(output->m_HumanPoseOutput, allocator);
    DeleteRecord(output, allocator);
}

AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool useStoredCurveCounts,
                                             memory::Allocator& allocator)
{
    AnimationSetMemory* memory = NewRecord<AnimationSetMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    const AnimationSetClip* clips = set.m_Clips.Get();
    const uint32_t clipCount = clips != nullptr ? set.m_ClipCount : 0;
    memory->m_ClipMemory = AllocateRuntimeArray<ClipMemory*>(clipCount, allocator);
    if (clipCount != 0 && memory->m_ClipMemory == nullptr)
    {
        DestroyAnimationSetMemory(memory, allocator);
        return nullptr;
    }
    memory->m_ClipCount = clipCount;
    uint32_t largest = 0;
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        const ClipMuscleConstant* constant = clips[i].m_Clip.Get();
        const Clip* clip = constant != nullptr ? constant->m_Clip.Get() : nullptr;
        if (clip == nullptr)
            continue;
        const uint32_t curves = useStoredCurveCounts ? clips[i].m_CurveCount : GetClipMuscleCurveCount(*constant);
        largest = std::max(largest, curves);
        memory->m_ClipMemory[i] = CreateClipMemory(*clip, curves, allocator);
        if (memory->m_ClipMemory[i] == nullptr)
        {
            DestroyAnimationSetMemory(memory, allocator);
            return nullptr;
        }
    }
    memory->m_ClipOutput = CreateClipOutput(largest, allocator);
    if (memory->m_ClipOutput == nullptr)
    {
        DestroyAnimationSetMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; memory->m_ClipMemory != nullptr && i < memory->m_ClipCount; ++i)
        DestroyClipMemory(memory->m_ClipMemory[i], allocator);
    allocator.Deallocate(memory->m_ClipMemory);
    DestroyClipOutput(memory->m_ClipOutput, allocator);
    DeleteRecord(memory, allocator);
}

ClipSlotSet* CreateClipSlotSet(uint32_t slotCount, bool withMotion, bool withHumanPose, memory::Allocator& allocator)
{
    ClipSlotSet* slots = NewRecord<ClipSlotSet>(allocator);
    if (slots == nullptr)
        return nullptr;
    slots->m_Values = AllocateRuntimeArray<ValueArray*>(slotCount, allocator);
    slots->m_Weights = AllocateRuntimeArray<float>(slotCount, allocator);
    bool complete = slotCount == 0 || (slots->m_Values != nullptr && slots->m_Weights != nullptr);
    if (withMotion || withHumanPose)
        complete &= slotCount == 0 || (slots->m_Motions = AllocateRuntimeArray<MotionOutput*>(slotCount, allocator));
    if (withHumanPose)
        complete &= slotCount == 0 || (slots->m_HumanPoses = AllocateRuntimeArray<HumanPose*>(slotCount, allocator));
    slots->m_Count = slotCount;
    if (!complete)
    {
        DestroyClipSlotSet(slots, allocator);
        return nullptr;
    }
    return slots;
}

void DestroyClipSlotSet(ClipSlotSet* slots, memory::Allocator& allocator)
{
    if (slots == nullptr)
        return;
    for (uint32_t i = 0; i < slots->m_Count; ++i)
    {
        if (slots->m_Values != nullptr)
            DestroyValueArray(slots->m_Values[i], allocator);
        if (slots->m_Motions != nullptr)
            DeleteRecord(slots->m_Motions[i], allocator);
        if (slots->m_HumanPoses != nullptr)
            DeleteRecord(slots->m_HumanPoses[i], allocator);
    }
    allocator.Deallocate(slots->m_Values);
    allocator.Deallocate(slots->m_Motions);
    allocator.Deallocate(slots->m_HumanPoses);
    allocator.Deallocate(slots->m_Weights);
    DeleteRecord(slots, allocator);
}

ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet& set, const ValueArrayConstant& values,
                                         memory::Allocator& allocator)
{
    (void)set;
    ControllerMemory* memory = NewRecord<ControllerMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    const bool human = AvatarIsHuman(avatar);
    const bool rootMotionBone = AvatarHasRootMotionBone(avatar);
    const uint32_t layerCount = controller.m_LayerArray.Get() != nullptr ? controller.m_LayerCount : 0;
    const uint32_t machineCount = controller.m_StateMachineArray.Get() != nullptr ? controller.m_StateMachineCount : 0;
    bool complete = AssignRuntimeArray(memory->m_StateMachineMemory, machineCount, allocator) &&
                    AssignRuntimeArray(memory->m_InteruptedTransitionsBlendingStateArray, layerCount, allocator) &&
                    AssignRuntimeArray(memory->m_LayerWeights, layerCount, allocator);
    if (!complete)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    memory->m_StateMachineCount = machineCount;
    memory->m_LayerCount = layerCount;

    if (const ValueArrayConstant* parameters = controller.m_Values.Get())
    {
        ValueArray* parameterValues = CreateValueArray(*parameters, allocator);
        memory->m_Values.Set(parameterValues);
        complete &= parameterValues != nullptr;
        if (parameterValues != nullptr && controller.m_DefaultValues.Get() != nullptr)
            ValueArrayCopy(*controller.m_DefaultValues.Get(), *parameterValues);
    }
    for (uint32_t i = 0; complete && i < layerCount; ++i)
    {
        const LayerConstant* layer = controller.m_LayerArray.Get()[i].Get();
        memory->m_LayerWeights.Get()[i] = layer != nullptr ? layer->m_DefaultWeight : 0.0f;
        BlendingState& blending = memory->m_InteruptedTransitionsBlendingStateArray.Get()[i];
        ValueArray* blendValues = CreateValueArray(values, allocator);
        ValueArrayMask* blendMask = CreateValueArrayMask(values, allocator);
        blending.m_DynamicValuesBlending.Set(blendValues);
        blending.m_DynamicValuesBlendingMask.Set(blendMask);
        complete &= blendValues != nullptr && blendMask != nullptr;
        if (human || rootMotionBone)
        {
            MotionOutput* motion = NewMotionOutput(allocator);
            blending.m_MotionBlending.Set(motion);
            complete &= motion != nullptr;
        }
        if (human)
        {
            HumanPose* pose = NewHumanPose(allocator);
            blending.m_HumanPoseBlending.Set(pose);
            complete &= pose != nullptr;
        }
        blending.m_BlendFactor = 0.0f;
    }
    for (uint32_t i = 0; complete && i < machineCount; ++i)
    {
        const StateMachineConstant* machine = controller.m_StateMachineArray.Get()[i].Get();
        StateMachineMemory* machineMemory = machine != nullptr ? CreateStateMachineMemory(*machine, allocator) : nullptr;
        memory->m_StateMachineMemory.Get()[i].Set(machineMemory);
        complete &= machine == nullptr || machineMemory != nullptr;
    }
    if (!complete)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    if (BlendingState* states = memory->m_InteruptedTransitionsBlendingStateArray.Get())
        for (uint32_t i = 0; i < memory->m_LayerCount; ++i)
        {
            DestroyValueArray(states[i].m_DynamicValuesBlending.Get(), allocator);
            DestroyValueArrayMask(states[i].m_DynamicValuesBlendingMask.Get(), allocator);
            DeleteRecord(states[i].m_MotionBlending.Get(), allocator);
            DeleteRecord(states[i].m_HumanPoseBlending.Get(), allocator);
        }
    if (OffsetPtr<StateMachineMemory>* machines = memory->m_StateMachineMemory.Get())
        for (uint32_t i = 0; i < memory->m_StateMachineCount; ++i)
            DestroyStateMachineMemory(machines[i].Get(), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.Deallocate(memory->m_LayerWeights.Get());
    allocator.Deallocate(memory->m_InteruptedTransitionsBlendingStateArray.Get());
    allocator.Deallocate(memory->m_StateMachineMemory.Get());
    DeleteRecord(memory, allocator);
}

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant& values,
                                               memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = NewRecord<ControllerWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const bool human = AvatarIsHuman(avatar);
    const bool rootMotionBone = AvatarHasRootMotionBone(avatar);
    const uint32_t capacity = set.m_BlendedClipCapacity;
    const uint32_t layerCount = controller.m_LayerArray.Get() != nullptr ? controller.m_LayerCount : 0;
    const uint32_t machineCount = controller.m_StateMachineArray.Get() != nullptr ? controller.m_StateMachineCount : 0;

    workspace->m_StateMachineWorkspace = AllocateRuntimeArray<StateMachineWorkspace*>(machineCount, allocator);
    workspace->m_StateMachineOutput = AllocateRuntimeArray<StateMachineOutput*>(machineCount, allocator);
    bool complete =
        machineCount == 0 || (workspace->m_StateMachineWorkspace != nullptr && workspace->m_StateMachineOutput != nullptr);
    if (complete)
        workspace->m_StateMachineCount = machineCount;
    uint32_t mostMotionSets = 0;
    for (uint32_t i = 0; complete && i < machineCount; ++i)
    {
        const StateMachineConstant* machine = controller.m_StateMachineArray.Get()[i].Get();
        if (machine == nullptr)
            continue;
        mostMotionSets = std::max(mostMotionSets, machine->m_MotionSetCount);
        workspace->m_StateMachineWorkspace[i] = CreateStateMachineWorkspace(*machine, capacity, allocator);
        workspace->m_StateMachineOutput[i] = CreateStateMachineOutput(*machine, capacity, allocator);
        complete = workspace->m_StateMachineWorkspace[i] != nullptr && workspace->m_StateMachineOutput[i] != nullptr;
    }
    if (complete)
    {
        workspace->m_MotionSetTimingWeightArray = AllocateRuntimeArray<float>(mostMotionSets, allocator);
        complete = mostMotionSets == 0 || workspace->m_MotionSetTimingWeightArray != nullptr;
    }

    if (complete)
        complete = (workspace->m_ClipSlots = CreateClipSlotSet(capacity, rootMotionBone, human, allocator)) != nullptr;
    for (uint32_t i = 0; complete && i < capacity; ++i)
    {
        ClipSlotSet& slots = *workspace->m_ClipSlots;
        complete &= (slots.m_Values[i] = CreateValueArray(values, allocator)) != nullptr;
        if (human || rootMotionBone)
            complete &= (slots.m_Motions[i] = NewMotionOutput(allocator)) != nullptr;
        if (human)
            complete &= (slots.m_HumanPoses[i] = NewHumanPose(allocator)) != nullptr;
    }

    if (complete)
    {
        ValueArray* layerValues = CreateValueArray(values, allocator);
        workspace->m_LayerValues.Set(layerValues);
        complete = layerValues != nullptr;
        if (human || rootMotionBone)
        {
            MotionOutput* motion = NewMotionOutput(allocator);
            workspace->m_LayerMotion.Set(motion);
            complete &= motion != nullptr;
        }
        if (human)
        {
            HumanPose* pose = NewHumanPose(allocator);
            workspace->m_LayerHumanPose.Set(pose);
            complete &= pose != nullptr;
        }
    }
    if (complete)
    {
        complete &= (workspace->m_ClipStartValues = CreateValueArray(values, allocator)) != nullptr;
        complete &= (workspace->m_ClipStopValues = CreateValueArray(values, allocator)) != nullptr;
        const uint32_t eventCapacity = layerCount * capacity;
        workspace->m_Events = AllocateRuntimeArray<AnimatorEventRecord>(eventCapacity, allocator);
        complete &= eventCapacity == 0 || workspace->m_Events != nullptr;
        workspace->m_EventCapacity = workspace->m_Events != nullptr ? eventCapacity : 0;
        complete &= (workspace->m_ClipMask = CreateValueArrayMask(values, allocator)) != nullptr;
        complete &= (workspace->m_LayerMask = CreateValueArrayMask(values, allocator)) != nullptr;
        complete &= (workspace->m_FirstWriteMask = CreateValueArrayMask(values, allocator)) != nullptr;
    }
    if (complete)
    {
        // One flag per bool or trigger parameter.
        uint32_t flags = 0;
        if (const ValueArrayConstant* parameters = controller.m_Values.Get())
            for (uint32_t i = 0; parameters->m_ValueArray.Get() != nullptr && i < parameters->m_Count; ++i)
            {
                const uint32_t type = parameters->m_ValueArray.Get()[i].m_Type;
                flags += type == kBoolType || type == kTriggerType ? 1 : 0;
            }
        workspace->m_TriggerResetFlags = AllocateRuntimeArray<uint8_t>(flags, allocator);
        complete = flags == 0 || workspace->m_TriggerResetFlags != nullptr;
        workspace->m_TriggerResetFlagCount = workspace->m_TriggerResetFlags != nullptr ? flags : 0;
    }
    if (!complete)
    {
        DestroyControllerWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (uint32_t i = 0; i < workspace->m_StateMachineCount; ++i)
    {
        DestroyStateMachineOutput(workspace->m_StateMachineOutput[i], allocator);
        DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspace[i], allocator);
    }
    DestroyClipSlotSet(workspace->m_ClipSlots, allocator);
    DestroyValueArray(workspace->m_LayerValues.Get(), allocator);
    DeleteRecord(workspace->m_LayerMotion.Get(), allocator);
    DeleteRecord(workspace->m_LayerHumanPose.Get(), allocator);
    allocator.Deallocate(workspace->m_Events);
    allocator.Deallocate(workspace->m_MotionSetTimingWeightArray);
    allocator.Deallocate(workspace->m_StateMachineWorkspace);
    allocator.Deallocate(workspace->m_StateMachineOutput);
    DestroyValueArray(workspace->m_ClipStartValues, allocator);
    DestroyValueArray(workspace->m_ClipStopValues, allocator);
    DestroyValueArrayMask(workspace->m_ClipMask, allocator);
    DestroyValueArrayMask(workspace->m_LayerMask, allocator);
    DestroyValueArrayMask(workspace->m_FirstWriteMask, allocator);
    allocator.Deallocate(workspace->m_TriggerResetFlags);
    DeleteRecord(workspace, allocator);
}
} // namespace kinetra
