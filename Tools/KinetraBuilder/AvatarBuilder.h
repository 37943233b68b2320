#pragma once
// Builds avatar constants from plain descriptions: skeletons, poses, humans and hands.

#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kinetra::builder
{
// A skeleton by node names and parents (-1 for the root, parents before children). Node IDs are
// the path hashes of the names joined by '/' below the root.
struct SkeletonDescription
{
    std::vector<std::string> names;
    std::vector<int32_t> parents;
    bool withAxes = true;
};

struct HandDescription
{
    std::array<int32_t, kHandBoneCount> boneIndex{};
};

struct HumanDescription
{
    SkeletonDescription skeleton;
    // Per human bone the node of the human skeleton, -1 for a missing bone.
    std::array<int32_t, kHumanBoneCount> boneIndex{};
    bool withLeftHand = false;
    bool withRightHand = false;
    HandDescription leftHand;
    HandDescription rightHand;
    std::vector<Handle> handles;
    std::vector<HumanCollider> colliders;
    float scale = 1.0f;
};

struct AvatarDescription
{
    SkeletonDescription skeleton;
    bool human = false;
    HumanDescription humanDescription;
    int32_t rootMotionBoneIndex = -1;
};

Skeleton* BuildSkeleton(const SkeletonDescription& description, memory::Allocator& allocator);
// Node i at (0, i * spacing, 0), identity rotation and unit scale.
SkeletonPose* BuildSkeletonPose(uint32_t nodeCount, float spacing, memory::Allocator& allocator);
AvatarConstant* BuildAvatarConstant(const AvatarDescription& description, memory::Allocator& allocator);

// A small humanoid: hips, spine, chest, neck, head, legs, arms and a thumb on each hand, with
// the human mapped onto it; the sample application's and the tests' avatar.
AvatarDescription SampleHumanoidDescription();
} // namespace kinetra::builder
