#pragma once
// The read-only description of a character: the skeleton of its transforms with poses and name
// IDs, an optional human description (its own skeleton, hands, handles, colliders, bone tables
// and proportions) and the root-motion skeleton. Records joined by offset pointers inside the
// avatar asset's chained allocator; everything holding four-float vectors is 16-byte aligned.

#include "Modules/Animation/Kinetra/BlobTransfer.h"
#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animation/Kinetra/LocalCursorBlobReader.h"
#include "Modules/Animation/Kinetra/OffsetPtr.h"
#include "Modules/Animation/Kinetra/StaticArray.h"
#include "Modules/Animation/Kinetra/Xform.h"

#include <cstdint>

namespace kinetra
{
constexpr int kHumanBoneCount = 24;
constexpr int kHandBoneCount = 15;

struct SkeletonNode
{
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "Node"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ParentId, "m_ParentId");
        transfer.Transfer(m_AxesId, "m_AxesId");
    }
};

struct AxesLimit
{
    float4 m_Min;
    float4 m_Max;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "Limit"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

struct alignas(16) Axes
{
    static constexpr uint64_t kMinimumStreamSize = 88;
    float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    AxesLimit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = 0;

    static const char* GetTypeString() { return "Axes"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PreQ, "m_PreQ");
        transfer.Transfer(m_PostQ, "m_PostQ");
        transfer.Transfer(m_Sgn, "m_Sgn");
        transfer.Transfer(m_Limit, "m_Limit");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_Type, "m_Type");
    }
};

struct Skeleton
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 12;
    // Shared by the nodes and their IDs.
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonNode> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;

    // The first node whose ID is id, -1 when none has it.
    static int32_t FindNodeIndex(const Skeleton& skeleton, uint32_t id);

    static const char* GetTypeString() { return "Skeleton"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_Node, m_Count, "m_Node");
        const uint32_t nodeCount = m_Count;
        transfer.TransferArray(m_ID, m_Count, "m_ID");
        transfer.MatchSharedCount(m_Node, nodeCount, m_Count);
        transfer.TransferArray(m_AxesArray, m_AxesCount, "m_AxesArray");
    }
};

struct SkeletonPose
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 4;
    uint32_t m_Count = 0;
    OffsetPtr<xform> m_X;

    static const char* GetTypeString() { return "SkeletonPose"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_X, m_Count, "m_X");
    }
};

// A hand's 15 skeleton node indices, finger x 3 + phalanx; -1 for a bone the avatar lacks.
struct Hand
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 4;
    StaticArray<int32_t, kHandBoneCount> m_HandBoneIndex;

    Hand();
    static const char* GetTypeString() { return "Hand"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.Transfer(m_HandBoneIndex, "m_HandBoneIndex");
    }
};

struct alignas(16) Handle
{
    static constexpr uint64_t kMinimumStreamSize = 56;
    xform m_X;
    uint32_t m_ParentHumanIndex = 0;
    uint32_t m_ID = 0;

    static const char* GetTypeString() { return "Handle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
        transfer.Transfer(m_ID, "m_ID");
    }
};

// The human's collider record (stored type "Collider"); Y and Z have no minimum.
struct alignas(16) HumanCollider
{
    static constexpr uint64_t kMinimumStreamSize = 80;
    xform m_X;
    uint32_t m_Type = 0;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;

    static const char* GetTypeString() { return "Collider"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_XMotionType, "m_XMotionType");
        transfer.Transfer(m_YMotionType, "m_YMotionType");
        transfer.Transfer(m_ZMotionType, "m_ZMotionType");
        transfer.Transfer(m_MinLimitX, "m_MinLimitX");
        transfer.Transfer(m_MaxLimitX, "m_MaxLimitX");
        transfer.Transfer(m_MaxLimitY, "m_MaxLimitY");
        transfer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
    }
};

// Constructed with the creation values of a new human (CreateHumanDefaults).
struct alignas(16) Human
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 64;
    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<HumanCollider> m_ColliderArray;
    StaticArray<int32_t, kHumanBoneCount> m_HumanBoneIndex;
    StaticArray<float, kHumanBoneCount> m_HumanBoneMass;
    StaticArray<int32_t, kHumanBoneCount> m_ColliderIndex;
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    Human();
    static const char* GetTypeString() { return "Human"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_Skeleton, "m_Skeleton");
        transfer.Transfer(m_SkeletonPose, "m_SkeletonPose");
        transfer.Transfer(m_LeftHand, "m_LeftHand");
        transfer.Transfer(m_RightHand, "m_RightHand");
        transfer.TransferArray(m_Handles, m_HandlesCount, "m_Handles");
        transfer.TransferArray(m_ColliderArray, m_ColliderCount, "m_ColliderArray");
        transfer.Transfer(m_HumanBoneIndex, "m_HumanBoneIndex");
        transfer.Transfer(m_HumanBoneMass, "m_HumanBoneMass");
        transfer.Transfer(m_ColliderIndex, "m_ColliderIndex");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_ArmTwist, "m_ArmTwist");
        transfer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
        transfer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
        transfer.Transfer(m_LegTwist, "m_LegTwist");
        transfer.Transfer(m_ArmStretch, "m_ArmStretch");
        transfer.Transfer(m_LegStretch, "m_LegStretch");
        transfer.Transfer(m_FeetSpacing, "m_FeetSpacing");
        transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
        transfer.Transfer(m_HasRightHand, "m_HasRightHand");
        transfer.Align();
    }
};

struct alignas(16) AvatarConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 68;
    static constexpr int32_t kVersion = 3;
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;

    static const char* GetTypeString() { return "AvatarConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
        transfer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        transfer.Transfer(m_DefaultPose, "m_DefaultPose");
        transfer.TransferArray(m_SkeletonNameIDArray, m_SkeletonNameIDCount, "m_SkeletonNameIDArray");
        transfer.Transfer(m_Human, "m_Human");
        transfer.TransferArray(m_HumanSkeletonIndexArray, m_HumanSkeletonIndexCount, "m_HumanSkeletonIndexArray");
        transfer.TransferArray(m_HumanSkeletonReverseIndexArray, m_HumanSkeletonReverseIndexCount,
                               "m_HumanSkeletonReverseIndexArray");
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        transfer.Transfer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
        transfer.Transfer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        transfer.TransferArray(m_RootMotionSkeletonIndexArray, m_RootMotionSkeletonIndexCount,
                               "m_RootMotionSkeletonIndexArray");
        transfer.Align();
    }
};

// The relative masses of the 24 human bones, Hips first; a new human stores each over their sum.
extern const float kHumanBoneMass[kHumanBoneCount];

// Fills a human with the creation values: identity root, no parts, every bone and collider
// index -1, the bone masses summing to 1, scale 1, twists 0.5, stretches 0.05.
void CreateHumanDefaults(Human& human);
// Every bone index -1.
void CreateHandDefaults(Hand& hand);

// An empty avatar constant (every part absent, every array empty, root-motion bone -1 with the
// identity transform) in the allocator, or null when it gives nothing.
AvatarConstant* CreateAvatarConstant(memory::Allocator& allocator);

template <class TransferFunction>
void TransferAvatarConstant(TransferFunction& transfer, AvatarConstant& constant, memory::Allocator& allocator,
                            const char* name)
{
    BlobTransfer<TransferFunction> blob(transfer, allocator);
    blob.Transfer(constant, name);
}

// The asset's read, with the cursor and the chained allocator's room in registers.
inline void TransferAvatarConstant(BinaryReadTransfer& transfer, AvatarConstant& constant,
                                   memory::ChainedAllocator& allocator, const char* name)
{
    ReadBlobRecord(transfer, constant, allocator, name);
}
} // namespace kinetra
