// An animator's values bound to its hierarchy: paths to transforms, generic values to curve
// targets, defaults from the current state, the write-back and the destruction of targets.
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animation/AnimationBindingCache.h"
#include "Modules/Animator/AnimatorBoundValues.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Animator/AnimatedProbe.h"
#include "Tests/Animator/ClipBindingFixtures.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace animatorboundvaluestests
{
using namespace clipbindingfixtures;

class AnimatorBoundValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(ClassRegistry::FindClass(AnimatedProbe::kClassID), nullptr);
        ASSERT_NE(GetAnimationBindingCache(), nullptr);
        // Root -> Arm -> Hand, and a second "Arm" after the first one's subtree.
        m_Root = MakeTransform("Root", nullptr);
        m_Arm = MakeTransform("Arm", m_Root);
        m_Hand = MakeTransform("Hand", m_Arm);
        m_SecondArm = MakeTransform("Arm", m_Root);
        m_ArmProbe = AddProbe(*m_Arm);
        m_HandProbe = AddProbe(*m_Hand);
        AddProbe(*m_SecondArm);

        kinetra::builder::ControllerDescription description;
        description.stateMachines.resize(1);
        description.stateMachines[0].states.resize(1);
        description.layers.resize(1);
        m_Controller = kinetra::builder::BuildControllerConstant(description, m_ConstantAllocator);
        kinetra::builder::AvatarDescription avatar;
        avatar.skeleton.names = {"Root", "Arm", "Hand"};
        avatar.skeleton.parents = {-1, 0, 1};
        m_Avatar = kinetra::builder::BuildAvatarConstant(avatar, m_ConstantAllocator);
        ASSERT_NE(m_Controller, nullptr);
        ASSERT_NE(m_Avatar, nullptr);
    }
    void TearDown() override
    {
        if (m_Values != nullptr)
        {
            UnregisterAnimatorBindingCallbacks(*m_Values);
            DestroyAnimatorValueBindings(m_Values, m_Allocator);
        }
        DestroyControllerClipBindings(m_ClipBindings, m_Allocator);
        m_Made.DeleteAll();
    }

    Transform* MakeTransform(const char* name, Transform* parent)
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        gameObject->SetName(name);
        Transform* transform = m_Made.Make<Transform>();
        gameObject->AddComponentEntry(transform);
        if (parent != nullptr)
            transform->SetParent(parent, kDisableTransformMessages);
        return transform;
    }
    AnimatedProbe* AddProbe(Transform& transform)
    {
        AnimatedProbe* probe = m_Made.Make<AnimatedProbe>();
        transform.GetGameObject()->AddComponentEntry(probe);
        return probe;
    }
    void Bind(const std::vector<GenericBinding>& bindings, bool drop = false, std::vector<float> constants = {},
              uint32_t sampled = 0)
    {
        if (sampled == 0)
            for (const GenericBinding& binding : bindings)
                sampled += static_cast<uint32_t>(BindingClipCurveCount(binding));
        AnimationClip* clip = MakeCompiledClip(m_Made, bindings, sampled, constants);
        std::vector<PPtr<AnimationClip>> clips{PPtr<AnimationClip>(clip)};
        m_ClipBindings = BuildControllerClipBindings(m_Controller, clips, m_Allocator);
        ASSERT_NE(m_ClipBindings, nullptr);
        m_Values = BindAnimatorValues(*m_ClipBindings, *m_Root, *m_Avatar, *m_Controller, drop, m_Allocator);
        ASSERT_NE(m_Values, nullptr);
    }
    // The float value bound to the probe field, -1 when none.
    int32_t FloatIndex(const Object* target, float AnimatedProbe::*field) const
    {
        for (uint32_t i = 0; i < m_Values->floatValueCount; ++i)
        {
            const CurveTarget& value = m_Values->floatValues[i];
            if (value.target == target &&
                value.address == reinterpret_cast<uint64_t>(&(static_cast<const AnimatedProbe*>(target)->*field)))
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    // The constants go with the test.
    kinetra::memory::ChainedAllocator m_ConstantAllocator;
    MadeObjects m_Made;
    Transform* m_Root = nullptr;
    Transform* m_Arm = nullptr;
    Transform* m_Hand = nullptr;
    Transform* m_SecondArm = nullptr;
    AnimatedProbe* m_ArmProbe = nullptr;
    AnimatedProbe* m_HandProbe = nullptr;
    kinetra::ControllerConstant* m_Controller = nullptr;
    kinetra::AvatarConstant* m_Avatar = nullptr;
    ControllerClipBindings* m_ClipBindings = nullptr;
    AnimatorValueBindings* m_Values = nullptr;
};

const uint32_t kLevel = ComputeCrc32("m_Level");
const uint32_t kSpeed = ComputeCrc32("m_Speed");

TEST_F(AnimatorBoundValuesTest, PathsBindTheFirstTransformInDepthFirstOrderWithDefaultsFromTheScene)
{
    m_Arm->SetLocalPosition(Vector3f{1, 2, 3});
    m_Hand->SetLocalRotation(Quaternionf{0, 1, 0, 0});
    m_ArmProbe->m_Level = 0.25f;
    Bind({Position(""), Position("Arm"), Rotation("Arm/Hand"), Scale("Nowhere"), FloatBinding("Arm", kLevel, 7),
          FloatBinding("Arm", kSpeed, 7), FloatBinding("Arm/Hand", kLevel, 7), FloatBinding("Missing", kLevel, 7)});

    ASSERT_EQ(m_Values->transformValueCount, 4u);
    const Object* targets[] = {m_Root, m_Arm, m_Hand, nullptr};
    const int32_t kinds[] = {1, 1, 2, 3};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m_Values->transformValues[i].target, targets[i]) << i;
        EXPECT_EQ(m_Values->transformValues[i].kind, kinds[i]) << i;
    }
    EXPECT_EQ(m_Values->bits, 3u) << "the scale found no transform";
    EXPECT_EQ(m_Values->rootPositionIndex, 0);
    EXPECT_EQ(m_Values->rootRotationIndex, -1);
    EXPECT_TRUE(HasRootTransformValues(*m_Values));

    ASSERT_EQ(m_Values->floatValueCount, 4u);
    const int32_t armLevel = FloatIndex(m_ArmProbe, &AnimatedProbe::m_Level);
    ASSERT_NE(armLevel, -1);
    ASSERT_NE(FloatIndex(m_HandProbe, &AnimatedProbe::m_Level), -1);
    int unbound = 0;
    for (uint32_t i = 0; i < m_Values->floatValueCount; ++i)
        unbound += m_Values->floatValues[i].kind == kCurveTargetUnbound ? 1 : 0;
    EXPECT_EQ(unbound, 1) << "the missing path";

    const kinetra::ValueArray& defaults = *m_Values->avatarBinding.defaultValues;
    EXPECT_EQ(defaults.m_PositionValues.Get()[1].x, 1.0f);
    EXPECT_EQ(defaults.m_PositionValues.Get()[1].z, 3.0f);
    EXPECT_EQ(defaults.m_QuaternionValues.Get()[0].y, 1.0f);
    EXPECT_EQ(defaults.m_FloatValues.Get()[armLevel], 0.25f);

    // The skeleton table names each node's values.
    const int32_t armNode = kinetra::Skeleton::FindNodeIndex(*m_Avatar->m_AvatarSkeleton.Get(), ComputeCrc32("Arm"));
    ASSERT_GE(armNode, 0);
    EXPECT_EQ(m_Values->avatarBinding.skeletonValueIndices[3 * armNode + 0], 1);
    EXPECT_EQ(m_Values->avatarBinding.skeletonValueIndices[3 * armNode + 1], -1);
}

TEST_F(AnimatorBoundValuesTest, ChangedFloatsAwakenEachTargetOncePerRunAndUnchangedOnesNothing)
{
    Bind({FloatBinding("Arm", kLevel, 7), FloatBinding("Arm", kSpeed, 7), FloatBinding("Arm/Hand", kLevel, 7)});
    kinetra::ValueArray& values = *m_Values->avatarBinding.defaultValues;
    float* floats = values.m_FloatValues.Get();
    const int32_t armLevel = FloatIndex(m_ArmProbe, &AnimatedProbe::m_Level);
    const int32_t armSpeed = FloatIndex(m_ArmProbe, &AnimatedProbe::m_Speed);
    ASSERT_NE(armLevel, -1);
    ASSERT_NE(armSpeed, -1);

    ApplyFloatValues(*m_Values, values);
    EXPECT_EQ(m_ArmProbe->m_AnimatedAwakenings, 0) << "the defaults change nothing";
    EXPECT_EQ(m_HandProbe->m_AnimatedAwakenings, 0);

    floats[armLevel] = 0.5f;
    floats[armSpeed] = 2.0f;
    ApplyFloatValues(*m_Values, values);
    EXPECT_EQ(m_ArmProbe->m_Level, 0.5f);
    EXPECT_EQ(m_ArmProbe->m_Speed, 2.0f);
    EXPECT_EQ(m_ArmProbe->m_AnimatedAwakenings, 1);
    EXPECT_EQ(m_HandProbe->m_AnimatedAwakenings, 0);
    ApplyFloatValues(*m_Values, values);
    EXPECT_EQ(m_ArmProbe->m_AnimatedAwakenings, 1);
}

TEST_F(AnimatorBoundValuesTest, TheRootIsWrittenOnlyByItsOwnOperation)
{
    Bind({Position(""), Position("Arm"), Rotation("Arm/Hand")});
    kinetra::ValueArray& values = *m_Values->avatarBinding.defaultValues;
    values.m_PositionValues.Get()[0] = {9, 9, 9, 0};
    values.m_PositionValues.Get()[1] = {4, 5, 6, 0};
    values.m_QuaternionValues.Get()[0] = {0, 0, 2, 0};
    ApplyTransformValues(*m_Values, values, *m_Root);
    EXPECT_EQ(m_Arm->GetLocalPosition().y, 5.0f);
    EXPECT_EQ(m_Hand->GetLocalRotation().z, 1.0f) << "rotations are normalised";
    EXPECT_EQ(m_Root->GetLocalPosition().x, 0.0f);
    ApplyRootTransformValues(*m_Values, values, *m_Root);
    EXPECT_EQ(m_Root->GetLocalPosition().x, 9.0f);
    FlushAnimatedTransforms(*m_Root, m_Values, nullptr);
    EXPECT_EQ(m_Arm->GetPendingChanges() & 1, 0);
}

TEST_F(AnimatorBoundValuesTest, ADestroyedTargetsRecordsAreClearedAndSkipped)
{
    Bind({Rotation("Arm/Hand"), FloatBinding("Arm/Hand", kLevel, 7), FloatBinding("Arm", kLevel, 7)});
    m_Made.Forget(m_HandProbe);
    DeleteObject(m_HandProbe);
    Transform* hand = m_Hand;
    hand->RemoveFromParent(false);
    m_Made.Forget(hand);
    DeleteObject(hand);
    EXPECT_EQ(m_Values->transformValues[0].target, nullptr);
    EXPECT_EQ(m_Values->transformValues[0].kind, 0);
    int bound = 0;
    for (uint32_t i = 0; i < m_Values->floatValueCount; ++i)
        bound += m_Values->floatValues[i].kind != kCurveTargetUnbound ? 1 : 0;
    EXPECT_EQ(bound, 1);
    kinetra::ValueArray& values = *m_Values->avatarBinding.defaultValues;
    std::fill(values.m_FloatValues.Get(), values.m_FloatValues.Get() + values.m_FloatCount, 0.75f);
    ApplyTransformValues(*m_Values, values, *m_Root);
    ApplyFloatValues(*m_Values, values);
    EXPECT_EQ(m_ArmProbe->m_Level, 0.75f);
}

TEST_F(AnimatorBoundValuesTest, ConstantValuesThatHoldThePoseAreDropped)
{
    m_Arm->SetLocalPosition(Vector3f{1, 2, 3});
    // Two constant positions: Arm already at (1, 2, 3), the second arm not at (7, 7, 7).
    const std::vector<GenericBinding> bindings{Rotation("Arm/Hand"), Position("Arm"), Position("Nowhere")};
    Bind(bindings, true, {1, 2, 3, 7, 7, 7}, 4);
    EXPECT_EQ(m_ClipBindings->animatedTransformCount, 1u);
    ASSERT_EQ(m_ClipBindings->transformBindingCount, 3u);
    EXPECT_EQ(m_Values->transformValueCount, 1u) << "a missing transform cannot differ";
    EXPECT_TRUE(m_Values->droppedConstantValues);
}

// Without a hierarchy only the root's children are exposed, each placed by the node of its name,
// or of its skinned mesh's root bone; a child without a node is left out.
TEST_F(AnimatorBoundValuesTest, ExposedTransformsAreTheRootsChildrenPlacedByTheirNodes)
{
    Transform* stray = MakeTransform("Stray", m_Root);
    Mesh* mesh = m_Made.Make<Mesh>();
    mesh->SetRootBoneNameHash(ComputeCrc32("Arm/Hand"));
    auto* skin = m_Made.Make<SkinnedMeshRenderer>();
    m_SecondArm->GetGameObject()->AddComponentEntry(skin);
    skin->SetMesh(PPtr<Mesh>(mesh));

    SkeletonTransformBinding* binding = BindExposedTransforms(*m_Root, *m_Avatar, m_Allocator);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->nodeCount, 0u);
    EXPECT_EQ(binding->bits, 0u);
    ASSERT_EQ(binding->exposedCount, 2u) << "the stray child has no node";
    EXPECT_EQ(binding->exposed[0].transform, m_Arm);
    EXPECT_EQ(binding->exposed[0].skeletonIndex, 1);
    EXPECT_EQ(binding->exposed[0].poseIndex, 1);
    EXPECT_EQ(binding->exposed[1].transform, m_SecondArm);
    EXPECT_EQ(binding->exposed[1].poseIndex, 2) << "the skinned mesh's root bone";

    // A global pose: node i at (0, i, 0), rotated by an unnormalised quaternion.
    kinetra::SkeletonPose* pose = kinetra::builder::BuildSkeletonPose(3, 1.0f, m_ConstantAllocator);
    pose->m_X.Get()[2].q = {0, 0, 0, 2};
    ApplyExposedTransformPose(*binding, *pose);
    EXPECT_EQ(m_Arm->GetPosition().y, 1.0f);
    EXPECT_EQ(m_SecondArm->GetPosition().y, 2.0f);
    EXPECT_EQ(m_SecondArm->GetRotation().w, 1.0f);
    EXPECT_EQ(stray->GetPosition().y, 0.0f);

    // A destroyed exposed transform is forgotten.
    m_Made.Forget(skin);
    DeleteObject(skin);
    m_Made.Forget(m_SecondArm);
    m_SecondArm->RemoveFromParent(false);
    DeleteObject(m_SecondArm);
    EXPECT_EQ(binding->exposed[1].transform, nullptr);
    ApplyExposedTransformPose(*binding, *pose);
    UnregisterSkeletonBindingCallbacks(*binding);
    DestroySkeletonTransformBinding(binding, m_Allocator);
}

TEST_F(AnimatorBoundValuesTest, OptimizedValuesBindGenericsByNodeAndTakeTransformDefaultsFromThePose)
{
    AnimationClip* clip = MakeCompiledClip(m_Made,
                                           {Position("Arm"), Rotation("Arm/Hand"), Position("Nowhere"),
                                            FloatBinding("Arm", kLevel, 7), FloatBinding("Arm/Hand", kLevel, 7),
                                            FloatBinding("Missing", kLevel, 7)},
                                           13, {});
    std::vector<PPtr<AnimationClip>> clips{PPtr<AnimationClip>(clip)};
    m_ClipBindings = BuildControllerClipBindings(m_Controller, clips, m_Allocator);
    ASSERT_NE(m_ClipBindings, nullptr);
    m_ArmProbe->m_Level = 0.5f;
    m_Values = BindAnimatorValuesOptimized(*m_ClipBindings, *m_Root, *m_Avatar, *m_Controller, false, m_Allocator);
    ASSERT_NE(m_Values, nullptr);

    EXPECT_EQ(m_Values->transformValueCount, 0u);
    EXPECT_EQ(m_Values->bits, 0u);
    EXPECT_FALSE(HasRootTransformValues(*m_Values));
    const int32_t armLevel = FloatIndex(m_ArmProbe, &AnimatedProbe::m_Level);
    ASSERT_NE(armLevel, -1) << "the node of \"Arm\" is the first arm's by name";
    EXPECT_EQ(FloatIndex(m_HandProbe, &AnimatedProbe::m_Level), -1) << "the hand is not exposed by its name";

    const kinetra::ValueArray& defaults = *m_Values->avatarBinding.defaultValues;
    EXPECT_EQ(defaults.m_FloatValues.Get()[armLevel], 0.5f);
    // The skeleton table names the nodes' values; the avatar's pose puts node i at (0, 0.1 i, 0).
    const int32_t* table = m_Values->avatarBinding.skeletonValueIndices;
    const int32_t armPosition = table[3 * 1 + 0];
    const int32_t handRotation = table[3 * 2 + 1];
    ASSERT_GE(armPosition, 0);
    ASSERT_EQ(handRotation, 0);
    EXPECT_EQ(table[3 * 0 + 0], -1);
    EXPECT_FLOAT_EQ(defaults.m_PositionValues.Get()[armPosition].y, 0.1f);
    EXPECT_EQ(defaults.m_QuaternionValues.Get()[handRotation].w, 1.0f);
}

TEST_F(AnimatorBoundValuesTest, OptimizedConstantValuesAreComparedWithTheAvatarsPose)
{
    // "Arm" rests at (0, 0.1, 0) in the avatar's pose, "Arm/Hand" at (0, 0.2, 0); constant values
    // follow their path hashes.
    const std::vector<GenericBinding> bindings{Rotation("Arm/Hand"), Position("Arm"), Position("Arm/Hand")};
    const bool armFirst = ComputeCrc32("Arm") < ComputeCrc32("Arm/Hand");
    struct Row
    {
        float armY, handY;
        uint32_t kept;
    };
    for (const Row& row : {Row{0.1f, 0.2f, 1u}, Row{0.1f, 5.0f, armFirst ? 3u : 2u}, Row{4.0f, 0.2f, armFirst ? 2u : 3u}})
    {
        std::vector<float> constants{0, row.armY, 0, 0, row.handY, 0};
        if (!armFirst)
            std::swap(constants[1], constants[4]);
        const uint32_t kept = row.kept;
        AnimationClip* clip = MakeCompiledClip(m_Made, bindings, 4, constants);
        std::vector<PPtr<AnimationClip>> clips{PPtr<AnimationClip>(clip)};
        ControllerClipBindings* clipBindings = BuildControllerClipBindings(m_Controller, clips, m_Allocator);
        ASSERT_NE(clipBindings, nullptr);
        ASSERT_EQ(clipBindings->animatedTransformCount, 1u);
        EXPECT_EQ(CountTransformValuesToKeepInPose(*clipBindings, *m_Avatar), kept);
        AnimatorValueBindings* values =
            BindAnimatorValuesOptimized(*clipBindings, *m_Root, *m_Avatar, *m_Controller, true, m_Allocator);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->droppedConstantValues, kept == 1u);
        EXPECT_EQ(values->avatarBinding.valueConstant->m_Count, kept);
        UnregisterAnimatorBindingCallbacks(*values);
        DestroyAnimatorValueBindings(values, m_Allocator);
        DestroyControllerClipBindings(clipBindings, m_Allocator);
    }
}
} // namespace animatorboundvaluestests
