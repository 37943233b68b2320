#pragma once
// A small humanoid built in code for the pose tests: a root, hips, spine, chest, neck, head,
// both eyes, legs, shoulders, arms, hands and a three-phalanx thumb on the left hand, standing
// in a T-pose facing +z with its right side on +x. Every node has axes of type 1 with limits
// of ±1 radian, so a value reads as an angle, and pre and post rotations that turn the axes' x
// along the bone toward its first child (identity for a node without children).

#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Tools/KinetraBuilder/BuilderArrays.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace humanfixture
{
using namespace kinetra;

struct NodeDescription
{
    const char* name;
    int32_t parent;
    float4 position;
    int32_t bone;
};

// Node, parent, local position, human bone (-1 for none).
inline const std::vector<NodeDescription>& StandardNodes()
{
    static const std::vector<NodeDescription> nodes = {
        {"Root", -1, {0.0f, 0.0f, 0.0f, 0.0f}, -1},
        {"Hips", 0, {0.0f, 1.0f, 0.0f, 0.0f}, kHips},
        {"Spine", 1, {0.0f, 0.1f, 0.0f, 0.0f}, kSpine},
        {"Chest", 2, {0.0f, 0.15f, 0.0f, 0.0f}, kChest},
        {"Neck", 3, {0.0f, 0.25f, 0.0f, 0.0f}, kNeck},
        {"Head", 4, {0.0f, 0.1f, 0.0f, 0.0f}, kHead},
        {"LeftUpperLeg", 1, {-0.1f, -0.05f, 0.0f, 0.0f}, kLeftUpperLeg},
        {"LeftLowerLeg", 6, {0.0f, -0.45f, 0.0f, 0.0f}, kLeftLowerLeg},
        {"LeftFoot", 7, {0.0f, -0.45f, 0.0f, 0.0f}, kLeftFoot},
        {"RightUpperLeg", 1, {0.1f, -0.05f, 0.0f, 0.0f}, kRightUpperLeg},
        {"RightLowerLeg", 9, {0.0f, -0.45f, 0.0f, 0.0f}, kRightLowerLeg},
        {"RightFoot", 10, {0.0f, -0.45f, 0.0f, 0.0f}, kRightFoot},
        {"LeftShoulder", 3, {-0.05f, 0.2f, 0.0f, 0.0f}, kLeftShoulder},
        {"LeftUpperArm", 12, {-0.1f, 0.0f, 0.0f, 0.0f}, kLeftUpperArm},
        {"LeftLowerArm", 13, {-0.3f, 0.0f, 0.0f, 0.0f}, kLeftLowerArm},
        {"LeftHand", 14, {-0.25f, 0.0f, 0.0f, 0.0f}, kLeftHand},
        {"RightShoulder", 3, {0.05f, 0.2f, 0.0f, 0.0f}, kRightShoulder},
        {"RightUpperArm", 16, {0.1f, 0.0f, 0.0f, 0.0f}, kRightUpperArm},
        {"RightLowerArm", 17, {0.3f, 0.0f, 0.0f, 0.0f}, kRightLowerArm},
        {"RightHand", 18, {0.25f, 0.0f, 0.0f, 0.0f}, kRightHand},
        {"LeftThumb1", 15, {-0.04f, 0.0f, 0.0f, 0.0f}, -1},
        {"LeftThumb2", 20, {-0.03f, 0.0f, 0.0f, 0.0f}, -1},
        {"LeftThumb3", 21, {-0.02f, 0.0f, 0.0f, 0.0f}, -1},
        {"LeftEye", 5, {-0.03f, 0.05f, 0.08f, 0.0f}, kLeftEye},
        {"RightEye", 5, {0.03f, 0.05f, 0.08f, 0.0f}, kRightEye},
    };
    return nodes;
}

inline float BoneLength(const float4& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

// The rotation turning the x axis toward direction (a half turn about y for -x).
inline float4 TurnFromX(const float4& direction)
{
    const float length = BoneLength(direction);
    if (!(length > 0.0f))
        return {0.0f, 0.0f, 0.0f, 1.0f};
    const float4 d{direction.x / length, direction.y / length, direction.z / length, 0.0f};
    if (d.x < -0.9999f)
        return {0.0f, 1.0f, 0.0f, 0.0f};
    return NormalizeQuaternion({0.0f, -d.z, d.y, 1.0f + d.x});
}

// A skeleton and its default local pose; every node gets the standard axes.
struct SkeletonFixture
{
    explicit SkeletonFixture(const std::vector<NodeDescription>& nodes)
    {
        skeleton = ConstructInBlob<Skeleton>(allocator);
        const auto count = static_cast<uint32_t>(nodes.size());
        SkeletonNode* records = builder::AllocateRecords<SkeletonNode>(count, allocator);
        uint32_t* ids = builder::AllocateRecords<uint32_t>(count, allocator);
        Axes* axes = builder::AllocateRecords<Axes>(count, allocator);
        for (uint32_t i = 0; i < count; ++i)
        {
            records[i].m_ParentId = nodes[i].parent;
            records[i].m_AxesId = static_cast<int32_t>(i);
            ids[i] = builder::NameID(nodes[i].name);
            axes[i].m_Limit.m_Min = {-1.0f, -1.0f, -1.0f, 0.0f};
            axes[i].m_Limit.m_Max = {1.0f, 1.0f, 1.0f, 0.0f};
            axes[i].m_Type = 1;
            // A bone's length is the distance to its first child, and its axes' x runs toward it.
            axes[i].m_Length = 0.0f;
            for (uint32_t c = i + 1; c < count; ++c)
            {
                if (nodes[c].parent == static_cast<int32_t>(i))
                {
                    axes[i].m_Length = BoneLength(nodes[c].position);
                    axes[i].m_PreQ = axes[i].m_PostQ = TurnFromX(nodes[c].position);
                    break;
                }
            }
        }
        skeleton->m_Node.Set(records);
        skeleton->m_ID.Set(ids);
        skeleton->m_Count = count;
        skeleton->m_AxesArray.Set(axes);
        skeleton->m_AxesCount = count;
        defaultPose = CreateSkeletonPose(*skeleton, allocator);
        for (uint32_t i = 0; i < count; ++i)
            defaultPose->m_X[i].t = nodes[i].position;
        local = MakePose();
        global = MakePose();
        CopySkeletonPose(*defaultPose, *local);
    }
    SkeletonPose* MakePose() { return CreateSkeletonPose(*skeleton, allocator); }
    Axes& AxesOf(int32_t node) { return skeleton->m_AxesArray[static_cast<size_t>(node)]; }
    xform& Local(int32_t node) { return local->m_X[static_cast<size_t>(node)]; }
    xform& Global(int32_t node) { return global->m_X[static_cast<size_t>(node)]; }

    memory::ChainedAllocator allocator;
    Skeleton* skeleton = nullptr;
    SkeletonPose* defaultPose = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
};

// The standard humanoid with its human; bones listed in withoutBones stay unmapped.
struct HumanFixture : SkeletonFixture
{
    explicit HumanFixture(std::initializer_list<int32_t> withoutBones = {}) : SkeletonFixture(StandardNodes())
    {
        human = ConstructInBlob<Human>(allocator);
        human->m_Skeleton.Set(skeleton);
        human->m_SkeletonPose.Set(defaultPose);
        const std::vector<NodeDescription>& nodes = StandardNodes();
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            if (nodes[i].bone >= 0)
                human->m_HumanBoneIndex[nodes[i].bone] = static_cast<int32_t>(i);
        }
        for (int32_t bone : withoutBones)
            human->m_HumanBoneIndex[bone] = -1;
        Hand* hand = ConstructInBlob<Hand>(allocator);
        for (int32_t phalanx = 0; phalanx < 3; ++phalanx)
            hand->m_HandBoneIndex[phalanx] = Node("LeftThumb1") + phalanx;
        human->m_LeftHand.Set(hand);
        human->m_HasLeftHand = true;
    }
    int32_t Node(const char* name) const
    {
        return Skeleton::FindNodeIndex(*skeleton, builder::NameID(name));
    }
    int32_t BoneNode(int32_t bone) const { return human->m_HumanBoneIndex[bone]; }

    Human* human = nullptr;
};

inline float4 Identity()
{
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

// Equal rotations, whichever sign their quaternions carry.
inline float RotationDistance(const float4& a, const float4& b)
{
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 1.0f - (dot > 1.0f ? 1.0f : dot);
}

inline float Distance(const float4& a, const float4& b)
{
    return BoneLength({a.x - b.x, a.y - b.y, a.z - b.z, 0.0f});
}
} // namespace humanfixture
