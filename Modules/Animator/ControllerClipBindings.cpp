#include "Modules/Animator/ControllerClipBindings.h"

#include "Modules/Animator/Kinetra/PlugID.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace
{
constexpr uint16_t kTransformClassID = 4;
constexpr uint16_t kAnimatorClassID = 95;
// Animator curves of this custom type take a clip curve but no generic value.
constexpr uint8_t kAnimatorCurveWithoutValue = 8;
// Per-clip scratch arrays up to this size stay on the stack.
constexpr size_t kStackScratchBytes = 1999;
constexpr uint16_t kNoCurve = 0xFFFF;

enum class EntryState : uint8_t
{
    New = 0,
    Constant = 2,
    Animated = 3,
};

struct BindingEntry
{
    int32_t kind = kBindingValueNone;
    int32_t index = -1;
    int32_t size = -1;
    EntryState state = EntryState::New;
    float constant[4] = {};
};

bool IsTransform(const GenericBinding& binding)
{
    return binding.classID == kTransformClassID;
}

// Transform bindings first, by attribute then path; the others by class, curve kind, custom
// type, path, script and attribute.
struct BindingOrder
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const
    {
        if (IsTransform(a) && IsTransform(b))
        {
            if (a.attribute != b.attribute)
                return a.attribute < b.attribute;
            return a.path < b.path;
        }
        const int32_t classA = IsTransform(a) ? -1 : static_cast<int16_t>(a.classID);
        const int32_t classB = IsTransform(b) ? -1 : static_cast<int16_t>(b.classID);
        if (classA != classB)
            return classA < classB;
        if (a.isPPtrCurve != b.isPPtrCurve)
            return a.isPPtrCurve < b.isPPtrCurve;
        if (a.customType != b.customType)
            return a.customType < b.customType;
        if (a.path != b.path)
            return a.path < b.path;
        if (a.script.GetInstanceID() != b.script.GetInstanceID())
            return a.script.GetInstanceID() < b.script.GetInstanceID();
        return a.attribute < b.attribute;
    }
};

using BindingMap = std::map<GenericBinding, BindingEntry, BindingOrder,
                            LabelledStlAllocator<std::pair<const GenericBinding, BindingEntry>, kMemTempAlloc>>;
using EntryList = std::vector<BindingMap::value_type*, LabelledStlAllocator<BindingMap::value_type*, kMemTempAlloc>>;
template <class T>
using TempVector = std::vector<T, LabelledStlAllocator<T, kMemTempAlloc>>;

// The clip's curves: streamed and dense first, then the constant ones.
uint32_t SampledCurveCount(const kinetra::Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
}

template <class T>
T* CopyToBlock(const T* source, uint32_t count, kinetra::memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    auto* block = static_cast<T*>(allocator.Allocate(sizeof(T) * count, 4));
    if (block != nullptr)
        std::memcpy(static_cast<void*>(block), source, sizeof(T) * count);
    return block;
}

int16_t* NewCurveMap(uint32_t count, kinetra::memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    auto* map = static_cast<int16_t*>(allocator.Allocate(sizeof(int16_t) * count, 2));
    if (map != nullptr)
        std::fill(map, map + count, static_cast<int16_t>(kNoCurve));
    return map;
}

// Two arrays of one pointer per clip: on the stack while small, else from "TempAlloc".
class ClipScratch
{
public:
    explicit ClipScratch(size_t clipCount)
    {
        const size_t bytes = 8 * clipCount + 15;
        if (bytes <= kStackScratchBytes)
        {
            m_Constants = reinterpret_cast<const kinetra::ClipMuscleConstant**>(m_StackConstants);
            m_Bindings = reinterpret_cast<const AnimationClipBindingConstant**>(m_StackBindings);
            return;
        }
        m_Heap = MemoryAllocate(2 * bytes, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        m_Constants = static_cast<const kinetra::ClipMuscleConstant**>(m_Heap);
        m_Bindings = reinterpret_cast<const AnimationClipBindingConstant**>(static_cast<uint8_t*>(m_Heap) + bytes - 15);
    }
    ~ClipScratch()
    {
        if (m_Heap != nullptr)
            MemoryFree(m_Heap, kMemTempAlloc);
    }
    ClipScratch(const ClipScratch&) = delete;
    ClipScratch& operator=(const ClipScratch&) = delete;

    const kinetra::ClipMuscleConstant** Constants() { return m_Constants; }
    const AnimationClipBindingConstant** Bindings() { return m_Bindings; }

private:
    alignas(16) uint8_t m_StackConstants[kStackScratchBytes];
    alignas(16) uint8_t m_StackBindings[kStackScratchBytes];
    void* m_Heap = nullptr;
    const kinetra::ClipMuscleConstant** m_Constants = nullptr;
    const AnimationClipBindingConstant** m_Bindings = nullptr;
};

// First pass over one clip: every binding enters the map; transform bindings among the clip's
// constant curves stay constant while every clip holds the same value.
void MergeClipBindings(const kinetra::Clip& clip, const AnimationClipBindingConstant& constant, BindingMap& map)
{
    const uint32_t sampled = SampledCurveCount(clip);
    const uint32_t constantCount = clip.m_ConstantClip.dataSize;
    const float* constantValues = clip.m_ConstantClip.data.Get();
    uint64_t offset = 0;
    for (const GenericBinding& binding : constant.genericBindings)
    {
        BindingEntry& entry = map.try_emplace(binding).first->second;
        const uint32_t size = static_cast<uint32_t>(BindingClipCurveCount(binding));
        const uint64_t constantOffset = offset - sampled;
        // A binding beyond the clip's constant curves has no constant value to read: it is
        // sampled (or nothing) like any animated one.
        if (offset < sampled || !IsTransform(binding) || constantValues == nullptr ||
            constantOffset + size > constantCount)
            entry.state = EntryState::Animated;
        else if (entry.state == EntryState::New)
        {
            entry.state = EntryState::Constant;
            std::memcpy(entry.constant, constantValues + constantOffset, size * sizeof(float));
        }
        else if (entry.state == EntryState::Constant &&
                 std::memcmp(entry.constant, constantValues + constantOffset, size * sizeof(float)) != 0)
            entry.state = EntryState::Animated;
        offset += size;
    }
}

struct KindCounters
{
    int32_t positions = 0;
    int32_t rotations = 0;
    int32_t scales = 0;
    int32_t floats = 0;
    int32_t references = 0;
};

void SetKind(BindingEntry& entry, int32_t kind, int32_t index, int32_t size)
{
    entry.kind = kind;
    entry.index = index;
    entry.size = size;
}

void AssignKind(const GenericBinding& binding, BindingEntry& entry, KindCounters& counters)
{
    if (IsTransform(binding))
    {
        switch (binding.attribute)
        {
        case 3: SetKind(entry, kBindingValueScale, counters.scales++, 3); break;
        case 2: SetKind(entry, kBindingValueRotation, counters.rotations++, 4); break;
        case 1: SetKind(entry, kBindingValuePosition, counters.positions++, 3); break;
        default: break;
        }
        return;
    }
    if (binding.isPPtrCurve != 0)
        SetKind(entry, kBindingValueReference, counters.references++, 1);
    else if (binding.classID == kAnimatorClassID && binding.customType == kAnimatorCurveWithoutValue)
        SetKind(entry, kBindingValueNone, -1, 1);
    else
        SetKind(entry, kBindingValueFloat, counters.floats++, 1);
}

// Fills the clip's curve maps and returns its number of curves to evaluate.
uint32_t FillClipCurveMaps(const kinetra::ClipMuscleConstant& muscle, const AnimationClipBindingConstant& constant,
                           const BindingMap& map, kinetra::AnimationSetClip& record)
{
    int16_t* maps[] = {record.m_FloatCurveMap.Get(), nullptr, record.m_IntCurveMap.Get(), nullptr, nullptr,
                       record.m_PositionCurveMap.Get(), record.m_QuaternionCurveMap.Get(), record.m_ScaleCurveMap.Get()};
    uint64_t offset = 0;
    uint64_t animatedEnd = 0;
    for (const GenericBinding& binding : constant.genericBindings)
    {
        const BindingEntry& entry = map.find(binding)->second;
        if (entry.kind >= kBindingValueFloat && entry.kind <= kBindingValueScale && entry.index >= 0)
        {
            int16_t* curveMap = maps[entry.kind - kBindingValueFloat];
            if (curveMap != nullptr && offset < kNoCurve)
                curveMap[entry.index] = static_cast<int16_t>(offset);
        }
        // A transform binding of an unknown attribute has no size of its own: it advances by
        // the one curve the first pass counted for it.
        offset += entry.size > 0 ? static_cast<uint32_t>(entry.size) : static_cast<uint32_t>(BindingClipCurveCount(binding));
        if (entry.state == EntryState::Animated)
            animatedEnd = offset;
    }
    uint64_t count = animatedEnd;
    for (size_t i = 0; i < muscle.m_IndexArray.size(); ++i)
        count = std::max<uint64_t>(count, static_cast<uint64_t>(std::max<int64_t>(muscle.m_IndexArray[i], -1) + 1));
    // Human-curve indices and bindings come from the clip file: never more curves than the clip
    // holds, so evaluation reads nothing beyond them.
    const kinetra::Clip& clip = *muscle.m_Clip.Get();
    const uint64_t held = uint64_t(SampledCurveCount(clip)) + clip.m_ConstantClip.dataSize;
    return static_cast<uint32_t>(std::min(count, held));
}

bool MaskAllows(const kinetra::SkeletonMask& mask, uint32_t id)
{
    const kinetra::SkeletonMaskElement* elements = mask.m_Data.Get();
    for (uint32_t i = 0; elements != nullptr && i < mask.m_Count; ++i)
        if (elements[i].m_PathHash == id && elements[i].m_Weight > 0.0f)
            return true;
    return false;
}

void FillLayerMask(const kinetra::LayerConstant* layer, const kinetra::ValueArrayConstant& values,
                   kinetra::ValueArrayMask& mask)
{
    const kinetra::SkeletonMask* skeletonMask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
    if (skeletonMask == nullptr || skeletonMask->m_Count == 0 || skeletonMask->m_Data.Get() == nullptr)
    {
        kinetra::SetValueArrayMask(mask, true);
        return;
    }
    const kinetra::ValueConstant* entries = values.m_ValueArray.Get();
    for (uint32_t i = 0; i < values.m_Count; ++i)
    {
        const kinetra::ValueConstant& value = entries[i];
        const uint8_t allowed = value.m_Type == kBindingValueFloat || MaskAllows(*skeletonMask, value.m_ID) ? 1 : 0;
        uint8_t* part = nullptr;
        uint32_t partCount = 0;
        switch (value.m_Type)
        {
        case kBindingValueFloat: part = mask.m_FloatValues.Get(); partCount = mask.m_FloatCount; break;
        case kBindingValueReference: part = mask.m_IntValues.Get(); partCount = mask.m_IntCount; break;
        case kBindingValuePosition: part = mask.m_PositionValues.Get(); partCount = mask.m_PositionCount; break;
        case kBindingValueRotation: part = mask.m_QuaternionValues.Get(); partCount = mask.m_QuaternionCount; break;
        case kBindingValueScale: part = mask.m_ScaleValues.Get(); partCount = mask.m_ScaleCount; break;
        default: break;
        }
        if (part != nullptr && value.m_Index < partCount)
            part[value.m_Index] = allowed;
    }
}
} // namespace

int32_t BindingCurveCount(uint32_t attribute)
{
    switch (attribute)
    {
    case 2: return 4;
    case 1:
    case 3: return 3;
    default: return 1;
    }
}

int32_t BindingClipCurveCount(const GenericBinding& binding)
{
    return IsTransform(binding) ? BindingCurveCount(binding.attribute) : 1;
}

ControllerClipBindings* BuildControllerClipBindings(const kinetra::ControllerConstant* controller,
                                                    std::span<const PPtr<AnimationClip>> clips,
                                                    kinetra::memory::Allocator& allocator)
{
    if (controller == nullptr)
        return nullptr;
    kinetra::AnimationSet* set = kinetra::CreateAnimationSet(*controller, static_cast<uint32_t>(clips.size()), allocator);
    if (set == nullptr)
        return nullptr;
    set->m_ObjectTableStride = 4;
    kinetra::AnimationSetClip* records = set->m_Clips.Get();

    ClipScratch scratch(clips.size());
    const kinetra::ClipMuscleConstant** muscles = scratch.Constants();
    const AnimationClipBindingConstant** constants = scratch.Bindings();
    size_t remembered = 0;
    std::vector<size_t, LabelledStlAllocator<size_t, kMemTempAlloc>> positions;
    for (size_t c = 0; c < clips.size(); ++c)
    {
        AnimationClip* clip = clips[c];
        const kinetra::ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClipConstant() : nullptr;
        records[c].m_ClipIndex = static_cast<int32_t>(c);
        // A constant without curves has nothing to sample: the clip counts as having none.
        if (muscle == nullptr || muscle->m_Clip.Get() == nullptr)
            continue;
        records[c].m_Clip.Set(const_cast<kinetra::ClipMuscleConstant*>(muscle));
        const AnimationClipBindingConstant& constant = clip->GetBindingConstant();
        const uint32_t objectCount = static_cast<uint32_t>(constant.pptrCurveMapping.size());
        if (objectCount != 0)
        {
            auto* table = static_cast<int32_t*>(allocator.Allocate(sizeof(int32_t) * objectCount, 4));
            if (table != nullptr)
            {
                for (uint32_t i = 0; i < objectCount; ++i)
                    table[i] = constant.pptrCurveMapping[i].GetInstanceID();
                records[c].m_ObjectTable.Set(table);
                records[c].m_ObjectCount = objectCount;
            }
        }
        muscles[remembered] = muscle;
        constants[remembered] = &constant;
        positions.push_back(c);
        ++remembered;
    }

    BindingMap map;
    for (size_t r = 0; r < remembered; ++r)
        MergeClipBindings(*muscles[r]->m_Clip.Get(), *constants[r], map);

    EntryList list;
    list.reserve(map.size());
    for (EntryState state : {EntryState::Animated, EntryState::Constant})
        for (auto& item : map)
            if (item.second.state == state)
                list.push_back(&item);

    KindCounters counters;
    for (auto* item : list)
        AssignKind(item->first, item->second, counters);

    TempVector<GenericBinding> floats;
    TempVector<GenericBinding> references;
    TempVector<TransformBindingKey> transforms;
    TempVector<float> constantValues;
    uint32_t animatedTransforms = 0;
    for (auto* item : list)
    {
        const GenericBinding& binding = item->first;
        const BindingEntry& entry = item->second;
        if (IsTransform(binding))
        {
            // An unknown transform attribute takes a curve but gives no value.
            if (entry.index < 0)
                continue;
            transforms.push_back({binding.path, binding.attribute});
            if (entry.state == EntryState::Animated)
                animatedTransforms = static_cast<uint32_t>(transforms.size());
            else
                constantValues.insert(constantValues.end(), entry.constant, entry.constant + entry.size);
        }
        else if (binding.isPPtrCurve != 0)
            references.push_back(binding);
        else if (entry.kind == kBindingValueFloat)
            floats.push_back(binding);
    }

    for (size_t r = 0; r < remembered; ++r)
    {
        kinetra::AnimationSetClip& record = records[positions[r]];
        record.m_PositionCurveMap.Set(NewCurveMap(static_cast<uint32_t>(counters.positions), allocator));
        record.m_QuaternionCurveMap.Set(NewCurveMap(static_cast<uint32_t>(counters.rotations), allocator));
        record.m_ScaleCurveMap.Set(NewCurveMap(static_cast<uint32_t>(counters.scales), allocator));
        record.m_FloatCurveMap.Set(NewCurveMap(static_cast<uint32_t>(counters.floats), allocator));
        record.m_IntCurveMap.Set(NewCurveMap(static_cast<uint32_t>(counters.references), allocator));
        record.m_CurveCount = FillClipCurveMaps(*muscles[r], *constants[r], map, record);
    }

    const uint32_t valueCount = static_cast<uint32_t>(floats.size() + references.size() + transforms.size());
    kinetra::ValueArrayConstant* values = kinetra::CreateValueArrayConstant(kBindingValueNone, valueCount, allocator);
    set->m_ValueConstant.Set(values);
    if (values != nullptr)
    {
        kinetra::ValueConstant* entries = values->m_ValueArray.Get();
        uint32_t v = 0;
        for (uint32_t i = 0; i < floats.size(); ++i, ++v)
            entries[v] = {floats[i].attribute, 0, static_cast<uint32_t>(kBindingValueFloat), i};
        for (uint32_t i = 0; i < references.size(); ++i, ++v)
            entries[v] = {references[i].attribute, 0, static_cast<uint32_t>(kBindingValueReference), i};
        KindCounters transformIndices;
        for (const TransformBindingKey& key : transforms)
        {
            const bool scale = key.attribute == 3;
            const bool rotation = key.attribute == 2;
            const int32_t index = scale ? transformIndices.scales++ : rotation ? transformIndices.rotations++
                                                                               : transformIndices.positions++;
            const int32_t type = scale ? kBindingValueScale : rotation ? kBindingValueRotation : kBindingValuePosition;
            entries[v++] = {key.path, 0, static_cast<uint32_t>(type), static_cast<uint32_t>(index)};
        }

        kinetra::OffsetPtr<kinetra::ValueArrayMask>* masks = set->m_LayerMasks.Get();
        for (uint32_t l = 0; masks != nullptr && l < set->m_LayerCount; ++l)
        {
            kinetra::ValueArrayMask* mask = kinetra::CreateValueArrayMask(*values, allocator);
            if (mask != nullptr)
                FillLayerMask(controller->m_LayerArray.Get()[l].Get(), *values, *mask);
            masks[l].Set(mask);
        }

        const uint32_t gravity = kinetra::FindValueIndex(values, kinetra::GetPlugID(kinetra::kPlugGravityWeight));
        set->m_GravityWeightIndex = gravity != kinetra::kNoIndex ? static_cast<int32_t>(entries[gravity].m_Index) : -1;
    }
    kinetra::PrepareClipValuePlans(*set, allocator);

    int32_t* parameters = set->m_ParameterMap.Get();
    for (uint32_t i = 0; parameters != nullptr && i < floats.size(); ++i)
    {
        if (floats[i].classID != kAnimatorClassID)
            continue;
        const uint32_t parameter = kinetra::FindValueIndex(controller->m_Values.Get(), floats[i].attribute);
        if (parameter != kinetra::kNoIndex && parameter < set->m_ValueCount)
            parameters[parameter] = static_cast<int32_t>(i);
    }

    auto* result = static_cast<ControllerClipBindings*>(allocator.Allocate(sizeof(ControllerClipBindings), 8));
    if (result == nullptr)
    {
        kinetra::DestroyAnimationSet(set, allocator);
        return nullptr;
    }
    new (result) ControllerClipBindings();
    result->floatBindingCount = static_cast<uint32_t>(floats.size());
    result->floatBindings = CopyToBlock(floats.data(), result->floatBindingCount, allocator);
    result->referenceBindingCount = static_cast<uint32_t>(references.size());
    result->referenceBindings = CopyToBlock(references.data(), result->referenceBindingCount, allocator);
    result->animatedTransformCount = animatedTransforms;
    result->transformBindingCount = static_cast<uint32_t>(transforms.size());
    result->transformBindings = CopyToBlock(transforms.data(), result->transformBindingCount, allocator);
    result->constantValueCount = static_cast<uint32_t>(constantValues.size());
    result->constantValues = CopyToBlock(constantValues.data(), result->constantValueCount, allocator);
    result->animationSet = set;
    return result;
}

void DestroyControllerClipBindings(ControllerClipBindings* bindings, kinetra::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    allocator.Deallocate(bindings->floatBindings);
    allocator.Deallocate(bindings->referenceBindings);
    allocator.Deallocate(bindings->transformBindings);
    allocator.Deallocate(bindings->constantValues);
    kinetra::DestroyAnimationSet(bindings->animationSet, allocator);
    allocator.Deallocate(bindings);
}
