#include "Modules/Animator/Kinetra/AnimationSet.h"

#include "Modules/Animator/Kinetra/BlendTree.h"

#include <algorithm>
#include <new>

namespace kinetra
{
namespace
{
constexpr uint32_t kMinimumBlendedClipCapacity = 2;

template <class T>
T* AllocateArray(uint32_t count, size_t alignment, memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    void* storage = allocator.Allocate(static_cast<size_t>(count) * sizeof(T), alignment);
    if (storage == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(storage);
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T();
    return elements;
}

void DestroyClipValuePlan(ClipValuePlan* plan, memory::Allocator& allocator)
{
    if (plan == nullptr)
        return;
    DestroyValueArrayMask(plan->m_Driven.Get(), allocator);
    allocator.Deallocate(plan->m_Runs.Get());
    allocator.Deallocate(plan);
}

// Null when the clip has no value constant to plan against or the allocator fails.
ClipValuePlan* MakeClipValuePlan(const AnimationSetClip& clip, const ValueArrayConstant& values,
                                 memory::Allocator& allocator)
{
    ValueArrayMask* driven = CreateValueArrayMask(values, allocator);
    if (driven == nullptr)
        return nullptr;
    struct Part
    {
        const int16_t* map;
        uint32_t count;
        uint8_t* flags;
        uint32_t components;
    };
    const Part parts[kPlanPartCount] = {
        {clip.m_PositionCurveMap.Get(), driven->m_PositionCount, driven->m_PositionValues.Get(), 3},
        {clip.m_QuaternionCurveMap.Get(), driven->m_QuaternionCount, driven->m_QuaternionValues.Get(), 4},
        {clip.m_ScaleCurveMap.Get(), driven->m_ScaleCount, driven->m_ScaleValues.Get(), 3},
        {clip.m_FloatCurveMap.Get(), driven->m_FloatCount, driven->m_FloatValues.Get(), 1},
    };
    // At most one run per value.
    uint32_t total = 0;
    for (const Part& part : parts)
        total += part.count;
    void* storage = total != 0 ? allocator.Allocate(total * sizeof(ClipValueRun), alignof(ClipValueRun)) : nullptr;
    void* planStorage = allocator.Allocate(sizeof(ClipValuePlan), alignof(ClipValuePlan));
    if ((total != 0 && storage == nullptr) || planStorage == nullptr)
    {
        allocator.Deallocate(storage);
        allocator.Deallocate(planStorage);
        DestroyValueArrayMask(driven, allocator);
        return nullptr;
    }
    ClipValuePlan* plan = new (planStorage) ClipValuePlan();
    ClipValueRun* runs = static_cast<ClipValueRun*>(storage);
    plan->m_Runs.Set(runs);
    plan->m_Driven.Set(driven);
    uint32_t next = 0;
    for (uint32_t p = 0; p < kPlanPartCount; ++p)
    {
        const Part& part = parts[p];
        plan->m_Begin[p] = next;
        const uint32_t drivenBegin = next;
        for (uint32_t i = 0; part.map != nullptr && i < part.count; ++i)
        {
            const int32_t k = part.map[i];
            if (k < 0)
                continue;
            part.flags[i] = 1;
            const uint32_t curve = static_cast<uint32_t>(k);
            plan->m_CurveLimit = std::max(plan->m_CurveLimit, curve + part.components);
            ClipValueRun* last = next != drivenBegin ? &runs[next - 1] : nullptr;
            if (last != nullptr && last->m_Value + last->m_Count == i &&
                last->m_Curve + last->m_Count * part.components == curve)
                ++last->m_Count;
            else
                runs[next++] = {i, curve, 1};
        }
        plan->m_DrivenRuns[p] = next - drivenBegin;
        const uint32_t defaultBegin = next;
        for (uint32_t i = 0; i < part.count; ++i)
        {
            if (part.flags[i] != 0)
                continue;
            ClipValueRun* last = next != defaultBegin ? &runs[next - 1] : nullptr;
            if (last != nullptr && last->m_Value + last->m_Count == i)
                ++last->m_Count;
            else
                runs[next++] = {i, 0, 1};
        }
        plan->m_DefaultRuns[p] = next - defaultBegin;
    }
    return plan;
}

uint32_t MaxBlendedClipsOfMachine(const StateMachineConstant& machine)
{
    uint32_t most = 0;
    for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
    {
        const StateConstant* state = machine.m_StateConstantArray.Get()[s].Get();
        if (state == nullptr)
            continue;
        for (uint32_t t = 0; t < state->m_BlendTreeCount; ++t)
        {
            if (const BlendTreeConstant* tree = state->m_BlendTreeConstantArray.Get()[t].Get())
                most = std::max(most, GetMaxBlendedClipCount(*tree));
        }
    }
    return most;
}
} // namespace

uint32_t GetBlendedClipCapacity(const ControllerConstant& controller)
{
    uint32_t most = 0;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant* layer = controller.m_LayerArray.Get()[l].Get();
        if (layer == nullptr || layer->m_StateMachineIndex >= controller.m_StateMachineCount)
            continue;
        if (const StateMachineConstant* machine = controller.m_StateMachineArray.Get()[layer->m_StateMachineIndex].Get())
            most = std::max(most, MaxBlendedClipsOfMachine(*machine));
    }
    return std::max(kMinimumBlendedClipCapacity, 2 * most);
}

AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount, memory::Allocator& allocator)
{
    AnimationSet* set = ConstructInBlob<AnimationSet>(allocator);
    if (set == nullptr)
        return nullptr;
    set->m_BlendedClipCapacity = GetBlendedClipCapacity(controller);
    set->m_LayerCount = controller.m_LayerCount;
    set->m_ClipCount = clipCount;
    const ValueArrayConstant* values = controller.m_Values.Get();
    set->m_ValueCount = values != nullptr ? values->m_Count : 0;

    AnimationSetClip* clips = AllocateArray<AnimationSetClip>(clipCount, alignof(AnimationSetClip), allocator);
    int32_t* parameterMap = AllocateArray<int32_t>(set->m_ValueCount, alignof(int32_t), allocator);
    auto* masks = AllocateArray<OffsetPtr<ValueArrayMask>>(set->m_LayerCount, kBlobRecordAlignment, allocator);
    set->m_Clips.Set(clips);
    set->m_ParameterMap.Set(parameterMap);
    set->m_LayerMasks.Set(masks);
    if ((clipCount != 0 && clips == nullptr) || (set->m_ValueCount != 0 && parameterMap == nullptr) ||
        (set->m_LayerCount != 0 && masks == nullptr))
    {
        DestroyAnimationSet(set, allocator);
        return nullptr;
    }
    std::fill(parameterMap, parameterMap + set->m_ValueCount, -1);
    return set;
}

void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    if (OffsetPtr<ValueArrayMask>* masks = set->m_LayerMasks.Get())
    {
        for (uint32_t l = 0; l < set->m_LayerCount; ++l)
            DestroyValueArrayMask(masks[l].Get(), allocator);
    }
    if (AnimationSetClip* clips = set->m_Clips.Get())
    {
        for (uint32_t c = 0; c < set->m_ClipCount; ++c)
        {
            allocator.Deallocate(clips[c].m_PositionCurveMap.Get());
            allocator.Deallocate(clips[c].m_QuaternionCurveMap.Get());
            allocator.Deallocate(clips[c].m_ScaleCurveMap.Get());
            allocator.Deallocate(clips[c].m_FloatCurveMap.Get());
            allocator.Deallocate(clips[c].m_IntCurveMap.Get());
            allocator.Deallocate(clips[c].m_ObjectTable.Get());
            DestroyClipValuePlan(clips[c].m_ValuePlan.Get(), allocator);
        }
    }
    allocator.Deallocate(set->m_Clips.Get());
    allocator.Deallocate(set->m_ParameterMap.Get());
    allocator.Deallocate(set->m_LayerMasks.Get());
    DestroyValueArrayConstant(set->m_ValueConstant.Get(), allocator);
    allocator.Deallocate(set);
}
void PrepareClipValuePlans(AnimationSet& set, memory::Allocator& allocator)
{
    AnimationSetClip* clips = set.m_Clips.Get();
    const ValueArrayConstant* values = set.m_ValueConstant.Get();
    for (uint32_t c = 0; clips != nullptr && c < set.m_ClipCount; ++c)
    {
        AnimationSetClip& clip = clips[c];
        DestroyClipValuePlan(clip.m_ValuePlan.Get(), allocator);
        clip.m_ValuePlan.Reset();
        if (values != nullptr && clip.m_Clip.Get() != nullptr)
            clip.m_ValuePlan.Set(MakeClipValuePlan(clip, *values, allocator));
    }
}
} // namespace kinetra
