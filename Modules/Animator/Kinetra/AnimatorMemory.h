#pragma once
// An animator's runtime records. The memories persist between updates (the avatar's, holding
// the controller's with one state machine memory per machine, one blending state per layer, the
// layer weights and the parameters); input, workspace and output are the scratch of one update,
// sized when the animator binds for the worst case, so evaluation never allocates. All come from
// the animator's allocator; every release accepts null and frees the parts before the record.

#include "Modules/Animation/Kinetra/HumanPose.h"
#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animation/Kinetra/OffsetPtr.h"
#include "Modules/Animation/Kinetra/Xform.h"
#include "Modules/Animator/Kinetra/AnimationSet.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Modules/Animator/Kinetra/ClipSampling.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"
#include "Modules/Animator/Kinetra/MotionOutput.h"
#include "Modules/Animator/Kinetra/StateMachine.h"
#include "Modules/Animator/Kinetra/ValueArray.h"

#include <cstdint>

namespace kinetra
{
// What a layer keeps of an interrupted transition to blend from.
struct BlendingState
{
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;
    OffsetPtr<HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0.0f;
};

struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    // The parameters; bools and triggers are set here by the animator.
    OffsetPtr<ValueArray> m_Values;
};

struct alignas(16) AvatarMemory
{
    // Null until a controller is bound: the animator counts as bound only with it.
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot{0.0f, 0.0f, 0.0f, 0.0f};
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

// The per-animator sampling state of the controller's clips.
struct AnimationSetMemory
{
    uint32_t m_ClipCount = 0;
    // One per clip, null for a clip without a constant.
    ClipMemory** m_ClipMemory = nullptr;
    // Sized for the largest curve count among the clips.
    ClipOutput* m_ClipOutput = nullptr;
};

// The blended clip capacity's slots one update samples its clips into.
struct ClipSlotSet
{
    ValueArray** m_Values = nullptr;
    // With a root-motion bone or a human.
    MotionOutput** m_Motions = nullptr;
    // With a human.
    HumanPose** m_HumanPoses = nullptr;
    float* m_Weights = nullptr;
    uint32_t m_Count = 0;
};

// One event range a state's clip passed over in an update.
struct AnimatorEventRecord
{
    int32_t m_ClipIndex = -1;
    int32_t m_LayerIndex = 0;
    float m_Weight = 0.0f;
    float m_FromTime = 0.0f;
    float m_ToTime = 0.0f;
    bool m_Reverse = false;
};

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    StateMachineOutput** m_StateMachineOutput = nullptr;
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetTimingWeightArray = nullptr;
    ClipSlotSet* m_ClipSlots = nullptr;
    OffsetPtr<ValueArray> m_LayerValues;
    OffsetPtr<MotionOutput> m_LayerMotion;
    OffsetPtr<HumanPose> m_LayerHumanPose;
    uint32_t m_EventCount = 0;
    uint32_t m_EventCapacity = 0;
    AnimatorEventRecord* m_Events = nullptr;
    ValueArray* m_ClipStartValues = nullptr;
    ValueArray* m_ClipStopValues = nullptr;
    ValueArrayMask* m_ClipMask = nullptr;
    ValueArrayMask* m_LayerMask = nullptr;
    ValueArrayMask* m_FirstWriteMask = nullptr;
    // One flag per bool or trigger parameter; none without such parameters.
    uint32_t m_TriggerResetFlagCount = 0;
    uint8_t* m_TriggerResetFlags = nullptr;
    bool m_IKPassRequested = false;
    bool m_WritePassRequested = false;
};

struct AvatarInput
{
    // One per layer, added when the controller binds.
    GotoStateRequest* m_GotoStateRequests = nullptr;
    float m_DeltaTime = 0.0f;
    int32_t m_TargetIndex = -1;
    float m_TargetNormalizedTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    // Carried in the record's layout; no operation sets them.
    bool m_ReservedFlag0 = false;
    bool m_ReservedFlag1 = false;
    float m_ReservedValue = 0.0f;
    bool m_ReservedFlag2 = false;
};

struct AvatarWorkspace
{
    SkeletonPose* m_BodySkeletonPoseWs = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsA = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsB = nullptr;
    SkeletonPose* m_RootMotionSkeletonPoseWsA = nullptr;
    SkeletonPose* m_RootMotionSkeletonPoseWsB = nullptr;
    HumanPose* m_HumanPoseWs = nullptr;
    // Made and released on its own when the controller binds.
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    void* m_Reserved = nullptr;
    xform m_AvatarX;
    float m_LeftFootSpeedT = 0.0f;
    float m_LeftFootSpeedQ = 0.0f;
    float m_RightFootSpeedT = 0.0f;
    float m_RightFootSpeedQ = 0.0f;
    bool m_IKOnFeet = false;
};

struct AvatarOutput
{
    // Added when the controller binds.
    ValueArray* m_DynamicValuesOutput = nullptr;
    SkeletonPose* m_SkeletonPoseOutput = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    HumanPose* m_HumanPoseBaseOutput = nullptr;
    HumanPose* m_HumanPoseOutput = nullptr;
};

// A human's skeleton has at least one node.
bool AvatarIsHuman(const AvatarConstant& avatar);
bool AvatarHasRootMotionBone(const AvatarConstant& avatar);

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);
AvatarInput* CreateAvatarInput(memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy, memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);

// useStoredCurveCounts: the clip entries' counts instead of each constant's own.
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool useStoredCurveCounts,
                                             memory::Allocator& allocator);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator);

// Pointer arrays of slotCount cleared entries; the slots' records are the caller's to add.
ClipSlotSet* CreateClipSlotSet(uint32_t slotCount, bool withMotion, bool withHumanPose, memory::Allocator& allocator);
void DestroyClipSlotSet(ClipSlotSet* slots, memory::Allocator& allocator);

// Every parameter at its default, every layer at its default weight.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet& set, const ValueArrayConstant& values,
                                         memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant& values,
                                               memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
} // namespace kinetra
