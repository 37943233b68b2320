#pragma once
// The read-only description of an animator controller: layers, state machines with their
// states, transitions and conditions, the blend trees of each state, the parameter definitions
// and their defaults. A tree of records joined by offset pointers inside the controller asset's
// chained allocator; each record names its fields once for reading, writing and the type tree.

#include "Modules/Animation/Kinetra/BlobTransfer.h"
#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animation/Kinetra/LocalCursorBlobReader.h"
#include "Modules/Animation/Kinetra/OffsetPtr.h"
#include "Modules/Animation/Kinetra/ValueArrayConstant.h"
#include "Modules/Animator/Kinetra/ValueArray.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>

namespace kinetra
{
// The 64-bit human body mask of a layer.
struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "HumanPoseMask"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(word0, "word0");
        transfer.Transfer(word1, "word1");
    }
};

struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "SkeletonMaskElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PathHash, "m_PathHash");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

struct SkeletonMask
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 4;
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;

    static const char* GetTypeString() { return "SkeletonMask"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_Data, m_Count, "m_Data");
    }
};

struct LayerConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 34;
    uint32_t m_StateMachineIndex = 0;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = 0;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    static const char* GetTypeString() { return "LayerConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        transfer.Transfer(m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        // The stored name is the cast as its first writer spelled it.
        transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
};

struct ConditionConstant
{
    uint32_t m_ConditionMode = 0;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "ConditionConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ConditionMode, "m_ConditionMode");
        transfer.Transfer(m_EventID, "m_EventID");
        transfer.Transfer(m_EventThreshold, "m_EventThreshold");
        transfer.Transfer(m_ExitTime, "m_ExitTime");
    }
};

struct TransitionConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 26;
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_Atomic = false;
    bool m_CanTransitionToSelf = false;

    static const char* GetTypeString() { return "TransitionConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_ConditionConstantArray, m_ConditionConstantCount, "m_ConditionConstantArray");
        transfer.Transfer(m_DestinationState, "m_DestinationState");
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_UserID, "m_UserID");
        transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(m_Atomic, "m_Atomic");
        transfer.Transfer(m_CanTransitionToSelf, "m_CanTransitionToSelf");
        transfer.Align();
    }
};

// The clips of a state's leaves for one motion set, and where they start in the clip list.
struct LeafInfoConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 8;
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;

    static const char* GetTypeString() { return "LeafInfoConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_IDArray, m_Count, "m_IDArray");
        transfer.Transfer(m_IndexOffset, "m_IndexOffset");
    }
};

struct float2
{
    float x = 0.0f;
    float y = 0.0f;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

// The 1D data; its stored type name is the 2D data's, as its first writer named it.
struct Blend1dDataConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 4;
    uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;

    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_ChildThresholdArray, m_ChildCount, "m_ChildThresholdArray");
    }
};

struct MotionNeighborList
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 4;
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_NeighborArray;

    static const char* GetTypeString() { return "MotionNeighborList"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_NeighborArray, m_Count, "m_NeighborArray");
    }
};

struct Blend2dDataConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 20;
    uint32_t m_ChildPositionCount = 0;
    OffsetPtr<float2> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    // Per ordered child pair (i, j) at i + j * N.
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<float2> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;

    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_ChildPositionArray, m_ChildPositionCount, "m_ChildPositionArray", 0, kMetaFloatMembers);
        transfer.TransferArray(m_ChildMagnitudeArray, m_ChildMagnitudeCount, "m_ChildMagnitudeArray");
        transfer.TransferArray(m_ChildPairVectorArray, m_ChildPairVectorCount, "m_ChildPairVectorArray", 0,
                               kMetaFloatMembers);
        transfer.TransferArray(m_ChildPairAvgMagInvArray, m_ChildPairAvgMagInvCount, "m_ChildPairAvgMagInvArray");
        transfer.TransferArray(m_ChildNeighborListArray, m_ChildNeighborListCount, "m_ChildNeighborListArray");
    }
};

// Blend node types (m_BlendType).
enum BlendTreeType : uint32_t
{
    kBlend1d = 0,
    kBlend2dSimpleDirectional = 1,
    kBlend2dFreeformDirectional = 2,
    kBlend2dFreeformCartesian = 3,
};

// The values of a node made for reading (CreateDefaultBlendTreeNodeConstant).
struct BlendTreeNodeConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 53;
    static constexpr int32_t kVersion = 2;
    uint32_t m_BlendType = kBlend1d;
    uint32_t m_BlendEventID = kNoIndex;
    uint32_t m_BlendEventYID = kNoIndex;
    uint32_t m_ChildCount = 0;
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    uint32_t m_ClipID = kNoIndex;
    uint32_t m_ClipIndex = kNoIndex;
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_BlendType, "m_BlendType");
        transfer.Transfer(m_BlendEventID, "m_BlendEventID");
        transfer.Transfer(m_BlendEventYID, "m_BlendEventYID");
        transfer.TransferArray(m_ChildIndices, m_ChildCount, "m_ChildIndices");
        transfer.Transfer(m_Blend1dData, "m_Blend1dData");
        transfer.Transfer(m_Blend2dData, "m_Blend2dData");
        transfer.Transfer(m_ClipID, "m_ClipID");
        transfer.Transfer(m_ClipIndex, "m_ClipIndex");
        transfer.Transfer(m_Duration, "m_Duration");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
    }
};

struct BlendTreeConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 4;
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;

    static const char* GetTypeString() { return "BlendTreeConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_NodeArray, m_NodeCount, "m_NodeArray");
    }
};

// The values of a state made for reading (CreateDefaultStateConstant).
struct StateConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 39;
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // Shared by the blend tree index array and the leaf infos: one entry per motion set.
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "StateConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_TransitionConstantArray, m_TransitionConstantCount, "m_TransitionConstantArray");
        transfer.TransferArray(m_BlendTreeConstantIndexArray, m_MotionSetCount, "m_BlendTreeConstantIndexArray");
        const uint32_t indexCount = m_MotionSetCount;
        transfer.TransferArray(m_LeafInfoArray, m_MotionSetCount, "m_LeafInfoArray");
        transfer.MatchSharedCount(m_BlendTreeConstantIndexArray, indexCount, m_MotionSetCount);
        transfer.TransferArray(m_BlendTreeConstantArray, m_BlendTreeCount, "m_BlendTreeConstantArray");
        transfer.Transfer(m_NameID, "m_NameID");
        transfer.Transfer(m_PathID, "m_PathID");
        transfer.Transfer(m_TagID, "m_TagID");
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(m_Loop, "m_Loop");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
    }
};

struct StateMachineConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 16;
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0;

    static const char* GetTypeString() { return "StateMachineConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_StateConstantArray, m_StateConstantCount, "m_StateConstantArray");
        transfer.TransferArray(m_AnyStateTransitionConstantArray, m_AnyStateTransitionConstantCount,
                               "m_AnyStateTransitionConstantArray");
        transfer.Transfer(m_DefaultState, "m_DefaultState");
        transfer.Transfer(m_MotionSetCount, "m_MotionSetCount");
    }
};

struct ControllerConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 16;
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_LayerArray, m_LayerCount, "m_LayerArray");
        transfer.TransferArray(m_StateMachineArray, m_StateMachineCount, "m_StateMachineArray");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_DefaultValues, "m_DefaultValues");
    }
};

// Records with their creation values in the allocator, or null when it gives nothing.
ControllerConstant* CreateControllerConstant(memory::Allocator& allocator);
LayerConstant* CreateDefaultLayerConstant(memory::Allocator& allocator);
StateConstant* CreateDefaultStateConstant(memory::Allocator& allocator);
BlendTreeNodeConstant* CreateDefaultBlendTreeNodeConstant(memory::Allocator& allocator);

// The constant's transfer with its parts allocated from (or, when missing, created in) the
// allocator; reading over an existing constant reads into the parts it has.
template <class TransferFunction>
void TransferControllerConstant(TransferFunction& transfer, ControllerConstant& constant, memory::Allocator& allocator,
                                const char* name)
{
    BlobTransfer<TransferFunction> blob(transfer, allocator);
    blob.Transfer(constant, name);
}

// The asset's read: its chained allocator lets the whole constant be read with the cursor and
// the allocator's room in registers.
inline void TransferControllerConstant(BinaryReadTransfer& transfer, ControllerConstant& constant,
                                       memory::ChainedAllocator& allocator, const char* name)
{
    ReadBlobRecord(transfer, constant, allocator, name);
}
} // namespace kinetra
