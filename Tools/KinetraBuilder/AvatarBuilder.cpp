#include "Tools/KinetraBuilder/AvatarBuilder.h"

#include "Tools/KinetraBuilder/BuilderArrays.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

namespace kinetra::builder
{
namespace
{
// The path of node i below the root (the root's own path is empty).
std::string NodePath(const SkeletonDescription& description, int32_t node)
{
    std::string path;
    while (node > 0)
    {
        path = path.empty() ? description.names[node] : description.names[node] + "/" + path;
        node = description.parents[node];
    }
    return path;
}

Hand* BuildHand(const HandDescription& description, memory::Allocator& allocator)
{
    Hand* hand = ConstructInBlob<Hand>(allocator);
    if (hand != nullptr)
    {
        for (int i = 0; i < kHandBoneCount; ++i)
            hand->m_HandBoneIndex[i] = description.boneIndex[i];
    }
    return hand;
}

Human* BuildHuman(const HumanDescription& description, memory::Allocator& allocator)
{
    Human* human = ConstructInBlob<Human>(allocator);
    if (human == nullptr)
        return nullptr;
    human->m_Skeleton.Set(BuildSkeleton(description.skeleton, allocator));
    human->m_SkeletonPose.Set(BuildSkeletonPose(static_cast<uint32_t>(description.skeleton.names.size()), 0.1f, allocator));
    if (description.withLeftHand)
        human->m_LeftHand.Set(BuildHand(description.leftHand, allocator));
    if (description.withRightHand)
        human->m_RightHand.Set(BuildHand(description.rightHand, allocator));
    human->m_HasLeftHand = description.withLeftHand;
    human->m_HasRightHand = description.withRightHand;
    AssignArray(human->m_Handles, human->m_HandlesCount, description.handles, allocator);
    AssignArray(human->m_ColliderArray, human->m_ColliderCount, description.colliders, allocator);
    for (int i = 0; i < kHumanBoneCount; ++i)
        human->m_HumanBoneIndex[i] = description.boneIndex[i];
    human->m_Scale = description.scale;
    return human;
}
} // namespace

Skeleton* BuildSkeleton(const SkeletonDescription& description, memory::Allocator& allocator)
{
    Skeleton* skeleton = ConstructInBlob<Skeleton>(allocator);
    if (skeleton == nullptr)
        return nullptr;
    const auto count = static_cast<uint32_t>(description.names.size());
    SkeletonNode* nodes = AllocateRecords<SkeletonNode>(count, allocator);
    uint32_t* ids = AllocateRecords<uint32_t>(count, allocator);
    for (uint32_t i = 0; nodes != nullptr && ids != nullptr && i < count; ++i)
    {
        nodes[i].m_ParentId = description.parents[i];
        nodes[i].m_AxesId = description.withAxes ? static_cast<int32_t>(i) : -1;
        ids[i] = NameID(NodePath(description, static_cast<int32_t>(i)));
    }
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(ids);
    skeleton->m_Count = nodes != nullptr && ids != nullptr ? count : 0;
    if (description.withAxes)
    {
        Axes* axes = AllocateRecords<Axes>(count, allocator);
        for (uint32_t i = 0; axes != nullptr && i < count; ++i)
        {
            axes[i].m_Limit.m_Min = {-1.0f, -0.5f, -0.5f, 0.0f};
            axes[i].m_Limit.m_Max = {1.0f, 0.5f, 0.5f, 0.0f};
            axes[i].m_Length = 0.1f * static_cast<float>(i + 1);
            axes[i].m_Type = 1;
        }
        skeleton->m_AxesArray.Set(axes);
        skeleton->m_AxesCount = axes != nullptr ? count : 0;
    }
    return skeleton;
}

SkeletonPose* BuildSkeletonPose(uint32_t nodeCount, float spacing, memory::Allocator& allocator)
{
    SkeletonPose* pose = ConstructInBlob<SkeletonPose>(allocator);
    if (pose == nullptr)
        return nullptr;
    xform* transforms = AllocateRecords<xform>(nodeCount, allocator);
    for (uint32_t i = 0; transforms != nullptr && i < nodeCount; ++i)
        transforms[i].t = {0.0f, spacing * static_cast<float>(i), 0.0f, 0.0f};
    pose->m_X.Set(transforms);
    pose->m_Count = transforms != nullptr ? nodeCount : 0;
    return pose;
}

AvatarConstant* BuildAvatarConstant(const AvatarDescription& description, memory::Allocator& allocator)
{
    AvatarConstant* avatar = CreateAvatarConstant(allocator);
    if (avatar == nullptr)
        return nullptr;
    const auto count = static_cast<uint32_t>(description.skeleton.names.size());
    avatar->m_AvatarSkeleton.Set(BuildSkeleton(description.skeleton, allocator));
    avatar->m_AvatarSkeletonPose.Set(BuildSkeletonPose(count, 0.1f, allocator));
    avatar->m_DefaultPose.Set(BuildSkeletonPose(count, 0.1f, allocator));
    std::vector<uint32_t> nameIDs;
    for (const std::string& name : description.skeleton.names)
        nameIDs.push_back(NameID(name));
    AssignArray(avatar->m_SkeletonNameIDArray, avatar->m_SkeletonNameIDCount, nameIDs, allocator);
    if (description.human)
    {
        const HumanDescription& human = description.humanDescription;
        avatar->m_Human.Set(BuildHuman(human, allocator));
        // Human nodes map to the avatar node of the same name; the avatar's back to the human's.
        std::vector<int32_t> toAvatar;
        for (const std::string& name : human.skeleton.names)
        {
            int32_t found = -1;
            for (uint32_t i = 0; i < count && found < 0; ++i)
                found = description.skeleton.names[i] == name ? static_cast<int32_t>(i) : -1;
            toAvatar.push_back(found);
        }
        std::vector<int32_t> toHuman(count, -1);
        for (size_t h = 0; h < toAvatar.size(); ++h)
        {
            if (toAvatar[h] >= 0)
                toHuman[toAvatar[h]] = static_cast<int32_t>(h);
        }
        AssignArray(avatar->m_HumanSkeletonIndexArray, avatar->m_HumanSkeletonIndexCount, toAvatar, allocator);
        AssignArray(avatar->m_HumanSkeletonReverseIndexArray, avatar->m_HumanSkeletonReverseIndexCount, toHuman,
                    allocator);
    }
    avatar->m_RootMotionBoneIndex = description.rootMotionBoneIndex;
    if (description.rootMotionBoneIndex >= 0)
    {
        SkeletonDescription root;
        root.names = {"", description.skeleton.names[description.rootMotionBoneIndex]};
        root.parents = {-1, 0};
        root.withAxes = false;
        avatar->m_RootMotionSkeleton.Set(BuildSkeleton(root, allocator));
        avatar->m_RootMotionSkeletonPose.Set(BuildSkeletonPose(2, 0.0f, allocator));
        AssignArray(avatar->m_RootMotionSkeletonIndexArray, avatar->m_RootMotionSkeletonIndexCount,
                    std::vector<int32_t>{0, description.rootMotionBoneIndex}, allocator);
    }
    return avatar;
}

AvatarDescription SampleHumanoidDescription()
{
    AvatarDescription description;
    // Node: name, parent.
    const std::pair<const char*, int32_t> nodes[] = {
        {"", -1},          {"Hips", 0},          {"Spine", 1},         {"Chest", 2},          {"Neck", 3},
        {"Head", 4},       {"LeftUpperLeg", 1},  {"LeftLowerLeg", 6},  {"LeftFoot", 7},       {"RightUpperLeg", 1},
        {"RightLowerLeg", 9}, {"RightFoot", 10}, {"LeftUpperArm", 3},  {"LeftLowerArm", 12},  {"LeftHand", 13},
        {"LeftThumb1", 14}, {"RightUpperArm", 3}, {"RightLowerArm", 16}, {"RightHand", 17},   {"RightThumb1", 18},
    };
    for (const auto& [name, parent] : nodes)
    {
        description.skeleton.names.emplace_back(name);
        description.skeleton.parents.push_back(parent);
    }
    description.human = true;
    HumanDescription& human = description.humanDescription;
    human.skeleton = description.skeleton;
    human.boneIndex.fill(-1);
    // Human bone order: Hips, legs, feet, Spine, Chest, Neck, Head, ..., arms, hands.
    const std::pair<int, int32_t> mapped[] = {{0, 1},  {1, 6},  {2, 9},  {3, 7},   {4, 10},  {5, 8},  {6, 11},
                                              {7, 2},  {8, 3},  {9, 4},  {10, 5},  {13, 12}, {14, 16}, {15, 13},
                                              {16, 17}, {17, 14}, {18, 18}};
    for (const auto& [bone, node] : mapped)
        human.boneIndex[bone] = node;
    human.withLeftHand = true;
    human.withRightHand = true;
    human.leftHand.boneIndex.fill(-1);
    human.rightHand.boneIndex.fill(-1);
    human.leftHand.boneIndex[0] = 15;
    human.rightHand.boneIndex[0] = 19;
    Handle handle;
    handle.m_ParentHumanIndex = 17;
    handle.m_ID = NameID("LeftHandle");
    human.handles.push_back(handle);
    HumanCollider collider;
    collider.m_Type = 1;
    collider.m_MaxLimitX = 0.5f;
    human.colliders.push_back(collider);
    human.scale = 0.9f;
    description.rootMotionBoneIndex = 1;
    return description;
}
} // namespace kinetra::builder
