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
        }
    }
    allocator.Deallocate(set->m_Clips.Get());
    allocator.Deallocate(set->m_ParameterMap.Get());
    allocator.Deallocate(set->m_LayerMasks.Get());
    DestroyValueArrayConstant(set->m_ValueConstant.Get(), allocator);
    allocator.Deallocate(set);
}
} // namespace kinetra
