// A controller's clips merged into one value set: constant transform values behind the animated
// ones, per-clip curve maps, layer masks, parameter curves and the scratch memory of the build.
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/ControllerClipBindings.h"
#include "Modules/Animator/Kinetra/PlugID.h"
#include "Tests/Animator/ClipBindingFixtures.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace controllerclipbindingstests
{
using namespace clipbindingfixtures;
using kinetra::builder::NameID;

constexpr int16_t kNoCurve = -1;

class ControllerClipBindingsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DestroyControllerClipBindings(m_Bindings, m_Allocator);
        m_Made.DeleteAll();
    }

    kinetra::ControllerConstant* MakeController(const kinetra::builder::ControllerDescription& description)
    {
        return kinetra::builder::BuildControllerConstant(description, m_ControllerAllocator);
    }
    static kinetra::builder::ControllerDescription Layers(std::vector<std::vector<kinetra::SkeletonMaskElement>> masks,
                                                         std::vector<kinetra::builder::ParameterDescription> parameters = {})
    {
        kinetra::builder::ControllerDescription description;
        description.stateMachines.resize(1);
        description.stateMachines[0].states.resize(1);
        for (auto& mask : masks)
        {
            kinetra::builder::LayerDescription layer;
            layer.skeletonMask = mask;
            description.layers.push_back(layer);
        }
        description.parameters = std::move(parameters);
        return description;
    }
    ControllerClipBindings* Build(const kinetra::ControllerConstant* controller, const std::vector<AnimationClip*>& clips)
    {
        std::vector<PPtr<AnimationClip>> references;
        for (AnimationClip* clip : clips)
            references.emplace_back(clip);
        DestroyControllerClipBindings(m_Bindings, m_Allocator);
        m_Bindings = BuildControllerClipBindings(controller, references, m_Allocator);
        return m_Bindings;
    }
    // The value-constant entry of the ID and type.
    static const kinetra::ValueConstant* Value(const ControllerClipBindings& bindings, uint32_t id, uint32_t type)
    {
        const kinetra::ValueArrayConstant* values = bindings.animationSet->m_ValueConstant.Get();
        for (uint32_t i = 0; i < values->m_Count; ++i)
            if (values->m_ValueArray.Get()[i].m_ID == id && values->m_ValueArray.Get()[i].m_Type == type)
                return &values->m_ValueArray.Get()[i];
        return nullptr;
    }

    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    // The constants go with the test.
    kinetra::memory::ChainedAllocator m_ControllerAllocator;
    MadeObjects m_Made;
    ControllerClipBindings* m_Bindings = nullptr;
};

TEST_F(ControllerClipBindingsTest, ConstantTransformsSortAfterAnimatedOnesWithTheirValuesOnce)
{
    const uint32_t weight = ComputeCrc32("m_Weight");
    // Hips is sampled in A; Arm holds (1, 2, 3) in both; Leg is constant in A, sampled in B; the
    // scale holds different constants; the float is constant in both.
    AnimationClip* a = MakeCompiledClip(
        m_Made, {Position("Hips"), Position("Arm"), Rotation("Leg"), FloatBinding("Arm", weight, 23), Scale("Hips")}, 3,
        {1, 2, 3, 0, 0, 0, 1, 5, 1, 1, 1});
    AnimationClip* b = MakeCompiledClip(m_Made, {Rotation("Leg"), Position("Arm"), FloatBinding("Arm", weight, 23), Scale("Hips")},
                                        4, {1, 2, 3, 5, 2, 2, 2});
    kinetra::ControllerConstant* controller =
        MakeController(Layers({{}, {{ComputeCrc32("Hips"), 1.0f}, {ComputeCrc32("Arm"), 0.0f}}}));
    ControllerClipBindings* bindings = Build(controller, {a, b});
    ASSERT_NE(bindings, nullptr);

    ASSERT_EQ(bindings->transformBindingCount, 4u);
    EXPECT_EQ(bindings->animatedTransformCount, 3u);
    const TransformBindingKey expected[] = {{ComputeCrc32("Hips"), 1}, {ComputeCrc32("Leg"), 2}, {ComputeCrc32("Hips"), 3},
                                            {ComputeCrc32("Arm"), 1}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(bindings->transformBindings[i].path, expected[i].path) << i;
        EXPECT_EQ(bindings->transformBindings[i].attribute, expected[i].attribute) << i;
    }
    ASSERT_EQ(bindings->constantValueCount, 3u);
    EXPECT_EQ(std::vector<float>(bindings->constantValues, bindings->constantValues + 3), (std::vector<float>{1, 2, 3}));
    ASSERT_EQ(bindings->floatBindingCount, 1u) << "a float is animated even when constant everywhere";
    EXPECT_EQ(bindings->referenceBindingCount, 0u);

    // Values: the float, then positions (Hips 0, Arm 1), the rotation and the scale.
    const kinetra::AnimationSet& set = *bindings->animationSet;
    ASSERT_EQ(set.m_ValueConstant->m_Count, 5u);
    EXPECT_EQ(set.m_ObjectTableStride, 4u);
    const kinetra::AnimationSetClip& clipA = set.m_Clips.Get()[0];
    const kinetra::AnimationSetClip& clipB = set.m_Clips.Get()[1];
    EXPECT_EQ(clipA.m_PositionCurveMap.Get()[0], 0);
    EXPECT_EQ(clipA.m_PositionCurveMap.Get()[1], 3);
    EXPECT_EQ(clipA.m_QuaternionCurveMap.Get()[0], 6);
    EXPECT_EQ(clipA.m_FloatCurveMap.Get()[0], 10);
    EXPECT_EQ(clipA.m_ScaleCurveMap.Get()[0], 11);
    EXPECT_EQ(clipA.m_CurveCount, 14u);
    EXPECT_EQ(clipA.m_IntCurveMap.Get(), nullptr) << "no map for an empty kind";
    EXPECT_EQ(clipB.m_PositionCurveMap.Get()[0], kNoCurve) << "B does not animate the Hips position";
    EXPECT_EQ(clipB.m_PositionCurveMap.Get()[1], 4);
    EXPECT_EQ(clipB.m_QuaternionCurveMap.Get()[0], 0);
    EXPECT_EQ(clipB.m_FloatCurveMap.Get()[0], 7);
    EXPECT_EQ(clipB.m_ScaleCurveMap.Get()[0], 8);
    EXPECT_EQ(clipB.m_CurveCount, 11u);
    EXPECT_EQ(clipB.m_ClipIndex, 1);
    EXPECT_EQ(clipB.m_Clip.Get(), b->GetMuscleClipConstant());

    // Layer 0 has no mask; layer 1 lets floats and the masked Hips through.
    const kinetra::ValueArrayMask& open = *set.m_LayerMasks.Get()[0].Get();
    const kinetra::ValueArrayMask& masked = *set.m_LayerMasks.Get()[1].Get();
    EXPECT_EQ(open.m_PositionValues.Get()[1], 1);
    EXPECT_EQ(open.m_QuaternionValues.Get()[0], 1);
    EXPECT_EQ(masked.m_FloatValues.Get()[0], 1);
    EXPECT_EQ(masked.m_PositionValues.Get()[0], 1);
    EXPECT_EQ(masked.m_PositionValues.Get()[1], 0) << "weight 0";
    EXPECT_EQ(masked.m_QuaternionValues.Get()[0], 0) << "not in the mask";
    EXPECT_EQ(masked.m_ScaleValues.Get()[0], 1);
}

TEST_F(ControllerClipBindingsTest, AnimatorCurvesDriveParametersAndCustomType8TakesOnlyACurve)
{
    const uint32_t speed = NameID("Speed");
    const uint32_t gravity = kinetra::GetPlugID(kinetra::kPlugGravityWeight);
    GenericBinding noValue = FloatBinding("", 77, 95);
    noValue.customType = 8;
    AnimationClip* clip = MakeCompiledClip(
        m_Made, {FloatBinding("", speed, 95), noValue, FloatBinding("", gravity, 95), ReferenceBinding("Body", 212, 23)}, 4,
        {});
    kinetra::builder::ParameterDescription jump{NameID("Jump"), kinetra::kBoolType};
    kinetra::builder::ParameterDescription speedParameter{speed, kinetra::kFloatType, 0.5f};
    kinetra::ControllerConstant* controller = MakeController(Layers({{}}, {jump, speedParameter}));
    // A missing clip and a legacy clip without constant contribute nothing.
    AnimationClip* legacy = m_Made.Make<AnimationClip>();
    std::vector<PPtr<AnimationClip>> references{PPtr<AnimationClip>(clip), PPtr<AnimationClip>(),
                                                PPtr<AnimationClip>(legacy)};
    m_Bindings = BuildControllerClipBindings(controller, references, m_Allocator);
    ASSERT_NE(m_Bindings, nullptr);

    ASSERT_EQ(m_Bindings->floatBindingCount, 2u);
    ASSERT_EQ(m_Bindings->referenceBindingCount, 1u);
    EXPECT_EQ(m_Bindings->referenceBindings[0].classID, 212);
    const kinetra::AnimationSet& set = *m_Bindings->animationSet;
    ASSERT_EQ(set.m_ValueConstant->m_Count, 3u) << "the custom-type-8 curve has no value";
    const kinetra::ValueConstant* speedValue = Value(*m_Bindings, speed, kBindingValueFloat);
    const kinetra::ValueConstant* gravityValue = Value(*m_Bindings, gravity, kBindingValueFloat);
    ASSERT_NE(speedValue, nullptr);
    ASSERT_NE(gravityValue, nullptr);
    ASSERT_NE(Value(*m_Bindings, 0, kBindingValueReference), nullptr);

    const kinetra::AnimationSetClip& record = set.m_Clips.Get()[0];
    EXPECT_EQ(record.m_FloatCurveMap.Get()[speedValue->m_Index], 0);
    EXPECT_EQ(record.m_FloatCurveMap.Get()[gravityValue->m_Index], 2) << "past the curve without value";
    EXPECT_EQ(record.m_IntCurveMap.Get()[0], 3);
    EXPECT_EQ(record.m_CurveCount, 4u);
    EXPECT_EQ(set.m_ParameterMap.Get()[0], -1) << "Jump has no curve";
    EXPECT_EQ(set.m_ParameterMap.Get()[1], static_cast<int32_t>(speedValue->m_Index));
    EXPECT_EQ(set.m_GravityWeightIndex, static_cast<int32_t>(gravityValue->m_Index));

    for (uint32_t c : {1u, 2u})
    {
        EXPECT_EQ(set.m_Clips.Get()[c].m_Clip.Get(), nullptr) << c;
        EXPECT_EQ(set.m_Clips.Get()[c].m_FloatCurveMap.Get(), nullptr) << c;
        EXPECT_EQ(set.m_Clips.Get()[c].m_ClipIndex, static_cast<int32_t>(c));
    }
}

TEST_F(ControllerClipBindingsTest, BindingsBeyondTheClipsCurvesAndUnknownTransformAttributesStaySafe)
{
    const uint32_t weight = ComputeCrc32("m_Weight");
    // The position needs three constant values where the clip holds two; attribute 7 of a
    // transform has no value but takes the one curve the merge counts for it.
    AnimationClip* clip = MakeCompiledClip(
        m_Made, {TransformBinding("Odd", 7), FloatBinding("Arm", weight, 23), Position("Hips")}, 2, {1, 2});
    // A stored human-curve index at the top of the int range counts no curve past the clip's.
    clip->GetHeldMuscleClip()->m_IndexArray[0] = std::numeric_limits<int32_t>::max();
    ControllerClipBindings* bindings = Build(MakeController(Layers({{}})), {clip});
    ASSERT_NE(bindings, nullptr);
    ASSERT_EQ(bindings->transformBindingCount, 1u);
    EXPECT_EQ(bindings->animatedTransformCount, 1u) << "no constant value to read: animated";
    EXPECT_EQ(bindings->constantValueCount, 0u);
    const kinetra::AnimationSetClip& record = bindings->animationSet->m_Clips.Get()[0];
    EXPECT_EQ(record.m_FloatCurveMap.Get()[0], 1);
    EXPECT_EQ(record.m_PositionCurveMap.Get()[0], 2);
    EXPECT_EQ(record.m_CurveCount, 4u) << "never more curves than the clip holds";
    EXPECT_EQ(bindings->animationSet->m_ValueConstant->m_Count, 2u);
}

std::vector<std::pair<size_t, MemoryLabel>>& Allocations()
{
    static std::vector<std::pair<size_t, MemoryLabel>> allocations;
    return allocations;
}
void RecordAllocation(size_t size, MemoryLabel label)
{
    if (Allocations().size() < Allocations().capacity())
        Allocations().emplace_back(size, label);
}

TEST_F(ControllerClipBindingsTest, WithoutAControllerNothingIsBuiltAndManyClipsTakeScratchFromTempAlloc)
{
    Allocations().clear();
    Allocations().reserve(100000);
    AnimationClip* clip = MakeCompiledClip(m_Made, {Position("Hips")}, 3, {});
    std::vector<PPtr<AnimationClip>> references(1, PPtr<AnimationClip>(clip));
    SetAllocationObserver(&RecordAllocation);
    EXPECT_EQ(BuildControllerClipBindings(nullptr, references, m_Allocator), nullptr);
    SetAllocationObserver(nullptr);
    EXPECT_TRUE(Allocations().empty());

    kinetra::ControllerConstant* controller = MakeController(Layers({{}}));
    // 8 bytes per clip and 15 more fit the stack up to 1999 bytes: 248 clips, not 249 or 300.
    for (const auto& [count, onHeap] : {std::pair{248u, false}, std::pair{249u, true}, std::pair{300u, true}})
    {
        references.assign(count, PPtr<AnimationClip>(clip));
        const size_t scratch = 2 * (8 * count + 15);
        Allocations().clear();
        SetAllocationObserver(&RecordAllocation);
        ControllerClipBindings* bindings = BuildControllerClipBindings(controller, references, m_Allocator);
        SetAllocationObserver(nullptr);
        ASSERT_NE(bindings, nullptr);
        EXPECT_EQ(bindings->animationSet->m_ClipCount, count);
        EXPECT_EQ(bindings->animationSet->m_Clips.Get()[count - 1].m_PositionCurveMap.Get()[0], 0);
        DestroyControllerClipBindings(bindings, m_Allocator);
        const bool sawScratch = std::any_of(Allocations().begin(), Allocations().end(), [&](const auto& allocation) {
            return allocation.first == scratch && allocation.second == kMemTempAlloc;
        });
        EXPECT_EQ(sawScratch, onHeap) << count;
    }
}
} // namespace controllerclipbindingstests
