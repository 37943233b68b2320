#include "Tools/KinetraBuilder/AnimationSetBuilder.h"

#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Tools/KinetraBuilder/BuilderArrays.h"

#include <algorithm>

namespace kinetra::builder
{
namespace
{
int16_t* CurveMap(const std::vector<int16_t>& source, uint32_t count, memory::Allocator& allocator)
{
    int16_t* map = AllocateRecords<int16_t>(count, allocator);
    for (uint32_t i = 0; map != nullptr && i < count; ++i)
        map[i] = i < source.size() ? source[i] : int16_t{-1};
    return map;
}
} // namespace

ValueArrayConstant* BuildValueConstant(const ValueLayout& layout, memory::Allocator& allocator)
{
    const uint32_t count = layout.positions + layout.quaternions + layout.scales + layout.floats + layout.ints;
    ValueArrayConstant* constant = CreateValueArrayConstant(kFloatType, count, allocator);
    if (constant == nullptr || count == 0)
        return constant;
    ValueConstant* entries = constant->m_ValueArray.Get();
    uint32_t next = 0;
    for (const auto& [type, typeCount] : {std::pair{kPositionType, layout.positions},
                                          std::pair{kQuaternionType, layout.quaternions},
                                          std::pair{kScaleType, layout.scales}, std::pair{kFloatType, layout.floats},
                                          std::pair{kIntType, layout.ints}})
        for (uint32_t i = 0; i < typeCount; ++i, ++next)
        {
            entries[next].m_ID = next;
            entries[next].m_Type = type;
            entries[next].m_Index = i;
        }
    return constant;
}

AnimationSet* BuildAnimationSet(const ControllerConstant& controller, const ValueLayout& layout,
                                const std::vector<const ClipMuscleConstant*>& clips,
                                const std::vector<ClipCurveMaps>& maps, memory::Allocator& allocator)
{
    AnimationSet* set = CreateAnimationSet(controller, static_cast<uint32_t>(clips.size()), allocator);
    if (set == nullptr)
        return nullptr;
    set->m_ObjectTableStride = 4;
    ValueArrayConstant* values = BuildValueConstant(layout, allocator);
    set->m_ValueConstant.Set(values);
    for (size_t c = 0; c < clips.size(); ++c)
    {
        AnimationSetClip& entry = set->m_Clips[c];
        entry.m_ClipIndex = static_cast<int32_t>(c);
        if (clips[c] == nullptr)
            continue;
        entry.m_Clip.Set(const_cast<ClipMuscleConstant*>(clips[c]));
        entry.m_CurveCount = GetClipMuscleCurveCount(*clips[c]);
        const ClipCurveMaps none;
        const ClipCurveMaps& map = c < maps.size() ? maps[c] : none;
        entry.m_PositionCurveMap.Set(CurveMap(map.positions, layout.positions, allocator));
        entry.m_QuaternionCurveMap.Set(CurveMap(map.quaternions, layout.quaternions, allocator));
        entry.m_ScaleCurveMap.Set(CurveMap(map.scales, layout.scales, allocator));
        entry.m_FloatCurveMap.Set(CurveMap(map.floats, layout.floats, allocator));
        entry.m_IntCurveMap.Set(CurveMap(map.ints, layout.ints, allocator));
        AssignArray(entry.m_ObjectTable, entry.m_ObjectCount, map.objects, allocator);
    }
    for (uint32_t l = 0; values != nullptr && l < set->m_LayerCount; ++l)
    {
        ValueArrayMask* mask = CreateValueArrayMask(*values, allocator);
        if (mask != nullptr)
            SetValueArrayMask(*mask, true);
        set->m_LayerMasks[l].Set(mask);
    }
    PrepareClipValuePlans(*set, allocator);
    return set;
}

EvaluationBindings BuildEvaluationBindings(const AvatarConstant& avatar, const ControllerConstant& controller,
                                           const AnimationSet& set, memory::Allocator& allocator)
{
    EvaluationBindings bindings;
    bindings.avatar = &avatar;
    bindings.controller = &controller;
    bindings.animationSet = &set;
    bindings.valueConstant = const_cast<ValueArrayConstant*>(set.m_ValueConstant.Get());
    if (bindings.valueConstant != nullptr)
        bindings.defaultValues = CreateValueArray(*bindings.valueConstant, allocator);
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton != nullptr && skeleton->m_Count != 0)
    {
        bindings.skeletonNodeCount = skeleton->m_Count;
        bindings.skeletonValueIndices = AllocateRecords<int32_t>(3 * skeleton->m_Count, allocator);
        if (bindings.skeletonValueIndices != nullptr)
            std::fill(bindings.skeletonValueIndices, bindings.skeletonValueIndices + 3 * skeleton->m_Count, -1);
    }
    bindings.layerCount = controller.m_LayerCount;
    bindings.layerRootMotion = AllocateRecords<uint8_t>(controller.m_LayerCount, allocator);
    for (uint32_t l = 0; bindings.layerRootMotion != nullptr && l < controller.m_LayerCount; ++l)
        bindings.layerRootMotion[l] = 1;
    return bindings;
}
} // namespace kinetra::builder
