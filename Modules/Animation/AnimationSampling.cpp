// The sampling pass of the legacy Animation component: bindings rebuilt when needed, states
// sorted by layer, the active states' curves blended into the bound targets, additive states on
// top, and the animated transforms told.

#include "Modules/Animation/Animation.h"
#include "Modules/Animation/CurveBindingSet.h"
#include "Modules/Animation/LegacyLayerWeights.h"
#include "Runtime/Foundation/Math/SimdMath.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kQuaternionLengthEpsilon = 0.00001f;
constexpr const char* kRotationAttribute = "m_LocalRotation";
constexpr const char* kPositionAttribute = "m_LocalPosition";
constexpr const char* kScaleAttribute = "m_LocalScale";
// Scratch of a pass stays on the stack below this size.
constexpr size_t kStackScratchBytes = 2000;

// Per-state scratch of one pass: on the stack for the usual few states, else temporary memory.
class StateScratch
{
public:
    static constexpr size_t kBytesPerState = sizeof(float) * 2 + sizeof(int32_t) + sizeof(AnimationState*);
    static constexpr int32_t kStackStates = static_cast<int32_t>(kStackScratchBytes / kBytesPerState) - 1;

    explicit StateScratch(int32_t count)
    {
        if (count > kStackStates)
        {
            const size_t entries = static_cast<size_t>(count) + 1;
            m_Heap = static_cast<uint8_t*>(MemoryAllocate(entries * kBytesPerState, alignof(void*), kMemTempAlloc,
                                                          kAllocateOptionNone, __FILE__, __LINE__));
            states = reinterpret_cast<AnimationState**>(m_Heap);
            weights = reinterpret_cast<float*>(m_Heap + entries * sizeof(AnimationState*));
            groupSums = weights + entries;
            groups = reinterpret_cast<int32_t*>(groupSums + entries);
        }
    }
    ~StateScratch()
    {
        if (m_Heap != nullptr)
            MemoryFree(m_Heap, kMemTempAlloc);
    }
    StateScratch(const StateScratch&) = delete;
    StateScratch& operator=(const StateScratch&) = delete;

    AnimationState** states = m_StackStates;
    float* weights = m_StackWeights;
    float* groupSums = m_StackSums;
    int32_t* groups = m_StackGroups;

private:
    AnimationState* m_StackStates[kStackStates + 1];
    float m_StackWeights[kStackStates + 1];
    float m_StackSums[kStackStates + 1];
    int32_t m_StackGroups[kStackStates + 1];
    uint8_t* m_Heap = nullptr;
};

bool IsTransformKind(uint32_t kind)
{
    return kind == kLegacyLocalPosition || kind == kLegacyLocalRotation || kind == kLegacyLocalScale;
}

bool IsDirectFieldKind(uint32_t kind)
{
    return kind == kLegacyFloatField || kind == kLegacyBoolByteField;
}

bool PlaysNormally(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kLegacyWeightEpsilon &&
           state.GetBlendMode() == 0;
}

void* CurveOf(const AnimationState& state, size_t binding)
{
    void* const* table = state.GetCurveTable();
    return table != nullptr ? table[binding] : nullptr;
}

Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    if (length < kQuaternionLengthEpsilon)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return q / length;
}

// Awakens each component whose fields a pass wrote directly once, when the pass moves on to
// another component and at its end, so that it takes over the new values.
class FieldWriteAwakener
{
public:
    ~FieldWriteAwakener() { Flush(); }
    void Wrote(Object* target)
    {
        if (target == m_Pending)
            return;
        Flush();
        m_Pending = target;
    }
    void Flush()
    {
        if (m_Pending != nullptr)
            m_Pending->Awaken(AwakeMode::ManagerFromCode);
        m_Pending = nullptr;
    }

private:
    Object* m_Pending = nullptr;
};

// Blends one binding over the states with their weights; states without a curve for it, and
// with requireWeight those of no weight, do not contribute. False when none contributed.
bool BlendBinding(const LegacyBoundCurve& record, size_t binding, AnimationState* const* states, int32_t count,
                  const float* weights, bool requireWeight, FieldWriteAwakener& awakener)
{
    const uint32_t kind = LegacyKindOf(record.kind);
    bool any = false;
    if (kind == kLegacyLocalPosition || kind == kLegacyLocalScale)
    {
        Vector3f sum(0.0f, 0.0f, 0.0f);
        for (int32_t k = 0; k < count; ++k)
        {
            auto* curve = static_cast<AnimationCurveVec3*>(CurveOf(*states[k], binding));
            if (curve == nullptr || (requireWeight && weights[k] <= kLegacyWeightEpsilon))
                continue;
            sum += curve->EvaluateClamp(states[k]->GetWrappedTime()) * weights[k];
            any = true;
        }
        if (!any)
            return false;
        *static_cast<Vector3f*>(record.location) = sum;
        if (kind == kLegacyLocalScale)
            static_cast<Transform*>(record.target)->RecomputeScaleKind();
        return true;
    }
    if (kind == kLegacyLocalRotation)
    {
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (int32_t k = 0; k < count; ++k)
        {
            auto* curve = static_cast<AnimationCurveQuat*>(CurveOf(*states[k], binding));
            if (curve == nullptr || (requireWeight && weights[k] <= kLegacyWeightEpsilon))
                continue;
            Quaternionf q = curve->EvaluateClamp(states[k]->GetWrappedTime());
            // q and -q are one rotation: keep the blend on one side.
            if (Dot(q, sum) < 0.0f)
                q = -q;
            sum += q * weights[k];
            any = true;
        }
        if (!any)
            return false;
        *static_cast<Quaternionf*>(record.location) = NormalizedOrIdentity(sum);
        return true;
    }
    float sum = 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        auto* curve = static_cast<AnimationCurve*>(CurveOf(*states[k], binding));
        if (curve == nullptr || (requireWeight && weights[k] <= kLegacyWeightEpsilon))
            continue;
        sum += curve->EvaluateClamp(states[k]->GetWrappedTime()) * weights[k];
        any = true;
    }
    if (!any)
        return false;
    SetBoundCurveFloatValue(record, sum);
    if (IsDirectFieldKind(kind))
        awakener.Wrote(record.target);
    return true;
}

CurveBindingKey TransformCurveKey(const std::string& path, const char* attribute, uint32_t& cachedHash)
{
    CurveBindingKey key;
    key.path = path.c_str();
    key.classID = Transform::kClassID;
    key.attribute = attribute;
    key.script = 0;
    if (cachedHash == 0)
    {
        CurveBindingKey::ComputeHash(key);
        cachedHash = key.hash;
    }
    key.hash = cachedHash;
    return key;
}

CurveBindingKey FloatCurveKey(FloatCurve& curve)
{
    CurveBindingKey key;
    key.path = curve.path.c_str();
    key.classID = curve.classID;
    key.attribute = curve.attribute.c_str();
    key.script = curve.script.GetInstanceID();
    if (curve.bindingHash == 0)
    {
        CurveBindingKey::ComputeHash(key);
        curve.bindingHash = key.hash;
    }
    key.hash = curve.bindingHash;
    return key;
}
} // namespace

void Animation::SampleStates()
{
    // A pass asked for outside the update (a script's Sample) still sees what changed in the
    // states since.
    for (AnimationState* state : m_States)
    {
        m_DirtyBits |= state->GetDirtyBits();
        state->SetDirtyBits(0);
    }
    ValidateBoundTargets();
    if ((m_DirtyBits & kDirtyBindings) != 0)
        RebuildBindings();
    if ((m_DirtyBits & kDirtySort) != 0)
        SortStates();
    if (m_BoundCurves.empty())
        return;
    if (!BuildActiveStates())
        BlendAllStates();
    else if (m_ActiveStateCount > 0)
        BlendActiveStates();
    BlendAdditiveStates();
    SendTransformChanges();
}

void Animation::ValidateBoundTargets()
{
    // No ID has let go of its object since the targets were last found: they all still are.
    const uint64_t detaches = GetObjectRegistryDetachCount();
    if (detaches == m_ValidatedDetachCount)
        return;
    for (const LegacyBoundCurve& record : m_BoundCurves)
    {
        if (FindObjectByInstanceID(record.targetInstanceID) != record.target)
        {
            m_BoundCurves.clear();
            m_AnimatedTransforms.clear();
            m_DirtyBits |= kDirtyBindings;
            return;
        }
    }
    m_ValidatedDetachCount = detaches;
}

void Animation::CollectCurveBindings(CurveBindingSet& bindingSet, AnimationClip& clip)
{
    for (QuaternionCurve& curve : clip.GetRotationCurves())
        bindingSet.Insert(TransformCurveKey(curve.path, kRotationAttribute, curve.bindingHash));
    for (Vector3Curve& curve : clip.GetPositionCurves())
        bindingSet.Insert(TransformCurveKey(curve.path, kPositionAttribute, curve.bindingHash));
    for (Vector3Curve& curve : clip.GetScaleCurves())
        bindingSet.Insert(TransformCurveKey(curve.path, kScaleAttribute, curve.bindingHash));
    for (FloatCurve& curve : clip.GetFloatCurves())
        bindingSet.Insert(FloatCurveKey(curve));
}

void Animation::BindStateCurve(AnimationState& state, const CurveBindingSet& bindingSet, void* curve,
                               const CurveBindingKey& key, uint32_t expectedKind)
{
    const std::optional<int32_t> index = bindingSet.Find(key);
    if (!index || static_cast<size_t>(*index) >= m_BoundCurves.size())
        return;
    const LegacyBoundCurve& record = m_BoundCurves[static_cast<size_t>(*index)];
    const uint32_t kind = LegacyKindOf(record.kind);
    // A float curve may name a transform channel whole; its slot would then be read as a vector
    // or quaternion curve. Only curves of the record's own shape take a slot.
    if (kind != kLegacyUnbound)
    {
        if (IsTransformKind(expectedKind) ? kind != expectedKind : IsTransformKind(kind))
            return;
        if (IsTransformKind(kind) && !state.ShouldMixTransform(*static_cast<Transform*>(record.target)))
            return;
    }
    state.SetCurveTableSlot(*index, curve);
}

void Animation::RebuildBindings()
{
    CurveBindingSet bindingSet;
    GameObject* gameObject = GetGameObject();
    Transform* root = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (root != nullptr)
    {
        for (AnimationState* state : m_States)
            if (AnimationClip* clip = state->GetClip())
                CollectCurveBindings(bindingSet, *clip);
        BindCurveBindingSet(bindingSet, *root, m_BoundCurves, m_AnimatedTransforms, m_TransformChangeBits);
        for (AnimationState* state : m_States)
        {
            state->FreeCurveTable();
            state->AllocateCurveTable(bindingSet.Count());
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            constexpr int kSampledKeyCount = 2;
            for (QuaternionCurve& curve : clip->GetRotationCurves())
                if (curve.curve.GetKeyCount() >= kSampledKeyCount)
                    BindStateCurve(*state, bindingSet, &curve.curve,
                                   TransformCurveKey(curve.path, kRotationAttribute, curve.bindingHash),
                                   kLegacyLocalRotation);
            for (Vector3Curve& curve : clip->GetPositionCurves())
                if (curve.curve.GetKeyCount() >= kSampledKeyCount)
                    BindStateCurve(*state, bindingSet, &curve.curve,
                                   TransformCurveKey(curve.path, kPositionAttribute, curve.bindingHash),
                                   kLegacyLocalPosition);
            for (Vector3Curve& curve : clip->GetScaleCurves())
                if (curve.curve.GetKeyCount() >= kSampledKeyCount)
                    BindStateCurve(*state, bindingSet, &curve.curve,
                                   TransformCurveKey(curve.path, kScaleAttribute, curve.bindingHash), kLegacyLocalScale);
            for (FloatCurve& curve : clip->GetFloatCurves())
                if (curve.curve.GetKeyCount() >= kSampledKeyCount)
                    BindStateCurve(*state, bindingSet, &curve.curve, FloatCurveKey(curve), kLegacyUnbound);
        }
    }
    else
    {
        // Nothing to bind to: no state may keep slots for records that are gone.
        m_BoundCurves.clear();
        m_AnimatedTransforms.clear();
        m_TransformChangeBits = 0;
        for (AnimationState* state : m_States)
            state->FreeCurveTable();
    }
    m_ActiveStateCount = 0;
    m_DirtyBits &= ~kDirtyBindings;
}

void Animation::SortStates()
{
    std::sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return std::strcmp(a->GetName().c_str(), b->GetName().c_str()) > 0;
    });
    m_DirtyBits &= ~kDirtySort;
    m_ActiveStateCount = 0;
}

bool Animation::BuildActiveStates()
{
    int32_t count = 0;
    bool changed = false;
    for (AnimationState* state : m_States)
    {
        if (!PlaysNormally(*state))
            continue;
        if (count == kMaxActiveStates)
        {
            // The slots no longer describe the masks: the next fast pass rebuilds them.
            m_ActiveStateCount = 0;
            return false;
        }
        changed = changed || m_ActiveStates[count] != state;
        m_ActiveStates[count++] = state;
    }
    if (!changed && count == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = count;
    const uint32_t allStates = count == 32 ? ~0u : (1u << count) - 1;
    m_ActiveStatesShareAllBindings = true;
    for (size_t binding = 0; binding < m_BoundCurves.size(); ++binding)
    {
        uint32_t mask = 0;
        for (int32_t k = 0; k < count; ++k)
            if (CurveOf(*m_ActiveStates[k], binding) != nullptr)
                mask |= 1u << k;
        m_BoundCurves[binding].activeStateMask = mask;
        if (mask != 0 && mask != allStates && LegacyKindOf(m_BoundCurves[binding].kind) != kLegacyUnbound)
            m_ActiveStatesShareAllBindings = false;
    }
    return true;
}

namespace
{
// One curve's value in a pass: a quaternion, a vector in the first three or a float in the first.
struct alignas(16) SampledValue
{
    float v[4];
};
// The fast path evaluates a block of bindings for every active state before it blends them, so
// that the evaluations do not wait on one another; the block's values and the path's other
// scratch (weights, groups, sums, tables, times: under 800 bytes) stay below the pass's stack
// budget.
constexpr int32_t kSampledValuesOnStack = 64;
static_assert(kSampledValuesOnStack * sizeof(SampledValue) + 800 < kStackScratchBytes);
static_assert(kSampledValuesOnStack >= Animation::kMaxActiveStates, "a block holds at least one binding");

void EvaluateInto(uint32_t kind, void* curve, float time, SampledValue& out)
{
    if (kind == kLegacyLocalRotation)
    {
        const Quaternionf q = static_cast<AnimationCurveQuat*>(curve)->EvaluateClamp(time);
        out.v[0] = q.x;
        out.v[1] = q.y;
        out.v[2] = q.z;
        out.v[3] = q.w;
    }
    else if (kind == kLegacyLocalPosition || kind == kLegacyLocalScale)
    {
        const Vector3f v = static_cast<AnimationCurveVec3*>(curve)->EvaluateClamp(time);
        out.v[0] = v.x;
        out.v[1] = v.y;
        out.v[2] = v.z;
    }
    else
    {
        out.v[0] = static_cast<AnimationCurve*>(curve)->EvaluateClamp(time);
    }
}
} // namespace

namespace
{
// When every animated binding has a curve in every active state, the pass goes by runs of
// bindings of one kind: each state's curves of a run are evaluated one after another into scratch
// (a value of four floats per binding and state), then four bindings are blended at a time, state
// after state as a single binding would. The scratch stays below the pass's stack budget.
constexpr int32_t kLaneWidth = 4;
constexpr int32_t kSharedValueSlots = 64;
constexpr int32_t kMaxSharedStates = kSharedValueSlots / kLaneWidth;
static_assert(kSharedValueSlots * 4 * sizeof(float) + 800 < kStackScratchBytes);

struct LaneSums
{
    float4 x, y, z, w;
};

// The values of four bindings of state k, one component per register.
LaneSums LoadLanes(const float* values, int32_t k, int32_t blockLanes, int32_t lane)
{
    const float* first = values + (k * blockLanes + lane) * 4;
    LaneSums q{Load4(first), Load4(first + 4), Load4(first + 8), Load4(first + 12)};
    Transpose4(q.x, q.y, q.z, q.w);
    return q;
}

void EvaluateRun(uint32_t kind, void* const* table, const LegacyBoundCurve* run, int32_t runStart, int32_t lanes,
                 float time, float* out)
{
    if (kind == kLegacyLocalRotation)
    {
        for (int32_t i = 0; i < lanes; ++i)
        {
            const Quaternionf q = static_cast<AnimationCurveQuat*>(table[runStart + i])->EvaluateClamp(time);
            std::memcpy(out + i * 4, &q, sizeof(q));
        }
    }
    else if (kind == kLegacyLocalPosition || kind == kLegacyLocalScale)
    {
        for (int32_t i = 0; i < lanes; ++i)
        {
            // Component by component: a copy of the whole vector goes through the stack.
            const Vector3f v = static_cast<AnimationCurveVec3*>(table[runStart + i])->EvaluateClamp(time);
            out[i * 4] = v.x;
            out[i * 4 + 1] = v.y;
            out[i * 4 + 2] = v.z;
            out[i * 4 + 3] = 0.0f;
        }
    }
    else
    {
        for (int32_t i = 0; i < lanes; ++i)
        {
            out[i * 4] = static_cast<AnimationCurve*>(table[runStart + i])->EvaluateClamp(time);
            out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = 0.0f;
        }
    }
    static_cast<void>(run);
}
} // namespace

void Animation::BlendActiveStatesSharingAllBindings()
{
    const int32_t stateCount = m_ActiveStateCount;
    const int32_t blockLanes = kSharedValueSlots / stateCount / kLaneWidth * kLaneWidth;
    float weights[kMaxSharedStates];
    int32_t groups[kMaxSharedStates];
    float groupSums[kMaxSharedStates + 1];
    ComputeLayerWeights(m_ActiveStates, stateCount, [](int32_t) { return true; }, weights, groups, groupSums);
    void* const* tables[kMaxSharedStates];
    float times[kMaxSharedStates];
    for (int32_t k = 0; k < stateCount; ++k)
    {
        tables[k] = m_ActiveStates[k]->GetCurveTable();
        times[k] = m_ActiveStates[k]->GetWrappedTime();
    }
    alignas(16) float values[kSharedValueSlots * 4];
    FieldWriteAwakener awakener;
    const LegacyBoundCurve* records = m_BoundCurves.data();
    const auto bindingCount = static_cast<int32_t>(m_BoundCurves.size());
    const float4 zero = Splat(0.0f);
    const float4 one = Splat(1.0f);
    for (int32_t runStart = 0; runStart < bindingCount;)
    {
        const uint32_t kindWord = records[runStart].kind;
        const uint32_t kind = LegacyKindOf(kindWord);
        if (kind == kLegacyUnbound || records[runStart].activeStateMask == 0)
        {
            ++runStart;
            continue;
        }
        // A run ends where the kind word changes (for material kinds also where the property does).
        const int32_t runLimit = std::min(bindingCount, runStart + blockLanes);
        int32_t runEnd = runStart + 1;
        while (runEnd < runLimit && records[runEnd].kind == kindWord && records[runEnd].activeStateMask != 0)
            ++runEnd;
        const LegacyBoundCurve* run = records + runStart;
        const int32_t lanes = runEnd - runStart;
        const int32_t paddedLanes = (lanes + kLaneWidth - 1) / kLaneWidth * kLaneWidth;
        for (int32_t k = 0; k < stateCount; ++k)
        {
            float* out = values + k * blockLanes * 4;
            EvaluateRun(kind, tables[k], run, runStart, lanes, times[k], out);
            // Lanes past the run blend zeros and are never written.
            std::fill(out + lanes * 4, out + paddedLanes * 4, 0.0f);
        }
        if (kind == kLegacyLocalRotation)
        {
            for (int32_t lane = 0; lane < paddedLanes; lane += kLaneWidth)
            {
                // The first state meets an empty sum: no side to keep yet.
                const LaneSums first = LoadLanes(values, 0, blockLanes, lane);
                const float4 firstWeight = Splat(weights[0]);
                LaneSums sum{Add(zero, Mul(first.x, firstWeight)), Add(zero, Mul(first.y, firstWeight)),
                             Add(zero, Mul(first.z, firstWeight)), Add(zero, Mul(first.w, firstWeight))};
                for (int32_t k = 1; k < stateCount; ++k)
                {
                    const LaneSums q = LoadLanes(values, k, blockLanes, lane);
                    const float4 weight = Splat(weights[k]);
                    // q and -q are one rotation: keep the blend on one side.
                    const float4 dot = Add(Add(Add(Mul(q.x, sum.x), Mul(q.y, sum.y)), Mul(q.z, sum.z)), Mul(q.w, sum.w));
                    const float4 signedWeight = Select4(Less4(dot, zero), Neg(weight), weight);
                    sum.x = Add(sum.x, Mul(q.x, signedWeight));
                    sum.y = Add(sum.y, Mul(q.y, signedWeight));
                    sum.z = Add(sum.z, Mul(q.z, signedWeight));
                    sum.w = Add(sum.w, Mul(q.w, signedWeight));
                }
                const float4 lengthSquared =
                    Add(Add(Add(Mul(sum.x, sum.x), Mul(sum.y, sum.y)), Mul(sum.z, sum.z)), Mul(sum.w, sum.w));
                // A sum too short to point anywhere is the identity; it takes the root of 1, so that
                // no lane divides by zero.
                const float4 tooShort =
                    Less4(lengthSquared, Splat(kQuaternionLengthEpsilon * kQuaternionLengthEpsilon));
                const float4 scale = Div(one, Sqrt4(Select4(tooShort, one, lengthSquared)));
                LaneSums unit{Select4(tooShort, zero, Mul(sum.x, scale)), Select4(tooShort, zero, Mul(sum.y, scale)),
                              Select4(tooShort, zero, Mul(sum.z, scale)), Select4(tooShort, one, Mul(sum.w, scale))};
                Transpose4(unit.x, unit.y, unit.z, unit.w);
                const auto store = [&](int32_t j, float4 rotation) {
                    Store4(&static_cast<Quaternionf*>(run[lane + j].location)->x, rotation);
                };
                if (lane + kLaneWidth <= lanes)
                {
                    store(0, unit.x);
                    store(1, unit.y);
                    store(2, unit.z);
                    store(3, unit.w);
                    continue;
                }
                const float4 rotations[kLaneWidth] = {unit.x, unit.y, unit.z, unit.w};
                for (int32_t j = 0; lane + j < lanes; ++j)
                    store(j, rotations[j]);
            }
        }
        else if (kind == kLegacyLocalPosition || kind == kLegacyLocalScale)
        {
            for (int32_t lane = 0; lane < paddedLanes; lane += kLaneWidth)
            {
                LaneSums sum{zero, zero, zero, zero};
                for (int32_t k = 0; k < stateCount; ++k)
                {
                    const LaneSums v = LoadLanes(values, k, blockLanes, lane);
                    const float4 weight = Splat(weights[k]);
                    sum.x = Add(sum.x, Mul(v.x, weight));
                    sum.y = Add(sum.y, Mul(v.y, weight));
                    sum.z = Add(sum.z, Mul(v.z, weight));
                }
                Transpose4(sum.x, sum.y, sum.z, sum.w);
                const auto store = [&](int32_t j, float4 vector) {
                    Store3(&static_cast<Vector3f*>(run[lane + j].location)->x, vector);
                    if (kind == kLegacyLocalScale)
                        static_cast<Transform*>(run[lane + j].target)->RecomputeScaleKind();
                };
                if (lane + kLaneWidth <= lanes)
                {
                    store(0, sum.x);
                    store(1, sum.y);
                    store(2, sum.z);
                    store(3, sum.w);
                    continue;
                }
                const float4 vectors[kLaneWidth] = {sum.x, sum.y, sum.z, sum.w};
                for (int32_t j = 0; lane + j < lanes; ++j)
                    store(j, vectors[j]);
            }
        }
        else
        {
            for (int32_t i = 0; i < lanes; ++i)
            {
                float sum = 0.0f;
                for (int32_t k = 0; k < stateCount; ++k)
                    sum += values[(k * blockLanes + i) * 4] * weights[k];
                SetBoundCurveFloatValue(run[i], sum);
                if (IsDirectFieldKind(kind))
                    awakener.Wrote(run[i].target);
            }
        }
        runStart = runEnd;
    }
}

void Animation::BlendActiveStates()
{
    if (m_ActiveStatesShareAllBindings && m_ActiveStateCount <= kMaxSharedStates)
    {
        BlendActiveStatesSharingAllBindings();
        return;
    }
    const int32_t stateCount = m_ActiveStateCount;
    float weights[kMaxActiveStates];
    int32_t groups[kMaxActiveStates];
    float groupSums[kMaxActiveStates + 1];
    // Each active state's table and time, read once for all bindings.
    void* const* tables[kMaxActiveStates];
    float times[kMaxActiveStates];
    for (int32_t k = 0; k < stateCount; ++k)
    {
        tables[k] = m_ActiveStates[k]->GetCurveTable();
        times[k] = m_ActiveStates[k]->GetWrappedTime();
    }
    SampledValue values[kSampledValuesOnStack];
    const size_t blockSize = static_cast<size_t>(kSampledValuesOnStack / stateCount);
    bool weighed = false;
    uint32_t weighedMask = 0;
    FieldWriteAwakener awakener;
    const size_t bindingCount = m_BoundCurves.size();
    for (size_t blockStart = 0; blockStart < bindingCount; blockStart += blockSize)
    {
        const size_t blockEnd = std::min(blockStart + blockSize, bindingCount);
        // The mask holds exactly the states with a curve here: no slot needs a test.
        for (int32_t k = 0; k < stateCount; ++k)
        {
            const uint32_t bit = 1u << k;
            for (size_t binding = blockStart; binding < blockEnd; ++binding)
            {
                const LegacyBoundCurve& record = m_BoundCurves[binding];
                if ((record.activeStateMask & bit) == 0 || LegacyKindOf(record.kind) == kLegacyUnbound)
                    continue;
                EvaluateInto(LegacyKindOf(record.kind), tables[k][binding], times[k],
                             values[(binding - blockStart) * static_cast<size_t>(stateCount) + static_cast<size_t>(k)]);
            }
        }
        for (size_t binding = blockStart; binding < blockEnd; ++binding)
        {
            const LegacyBoundCurve& record = m_BoundCurves[binding];
            const uint32_t mask = record.activeStateMask;
            const uint32_t kind = LegacyKindOf(record.kind);
            if (kind == kLegacyUnbound || mask == 0)
                continue;
            if (!weighed || mask != weighedMask)
            {
                ComputeLayerWeights(
                    m_ActiveStates, stateCount, [mask](int32_t k) { return ((mask >> k) & 1u) != 0; }, weights,
                    groups, groupSums);
                weighed = true;
                weighedMask = mask;
            }
            const SampledValue* sampled = values + (binding - blockStart) * static_cast<size_t>(stateCount);
            if (kind == kLegacyLocalRotation)
            {
                float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
                for (uint32_t bits = mask; bits != 0; bits &= bits - 1)
                {
                    const int k = std::countr_zero(bits);
                    const float* q = sampled[k].v;
                    // q and -q are one rotation: keep the blend on one side.
                    const float weight = q[0] * x + q[1] * y + q[2] * z + q[3] * w < 0.0f ? -weights[k] : weights[k];
                    x += q[0] * weight;
                    y += q[1] * weight;
                    z += q[2] * weight;
                    w += q[3] * weight;
                }
                const float lengthSquared = x * x + y * y + z * z + w * w;
                auto& rotation = *static_cast<Quaternionf*>(record.location);
                if (lengthSquared < kQuaternionLengthEpsilon * kQuaternionLengthEpsilon)
                {
                    rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
                    continue;
                }
                const float scale = 1.0f / std::sqrt(lengthSquared);
                rotation = Quaternionf(x * scale, y * scale, z * scale, w * scale);
                continue;
            }
            if (kind == kLegacyLocalPosition || kind == kLegacyLocalScale)
            {
                float x = 0.0f, y = 0.0f, z = 0.0f;
                for (uint32_t bits = mask; bits != 0; bits &= bits - 1)
                {
                    const int k = std::countr_zero(bits);
                    x += sampled[k].v[0] * weights[k];
                    y += sampled[k].v[1] * weights[k];
                    z += sampled[k].v[2] * weights[k];
                }
                *static_cast<Vector3f*>(record.location) = Vector3f(x, y, z);
                if (kind == kLegacyLocalScale)
                    static_cast<Transform*>(record.target)->RecomputeScaleKind();
                continue;
            }
            float sum = 0.0f;
            for (uint32_t bits = mask; bits != 0; bits &= bits - 1)
            {
                const int k = std::countr_zero(bits);
                sum += sampled[k].v[0] * weights[k];
            }
            SetBoundCurveFloatValue(record, sum);
            if (IsDirectFieldKind(kind))
                awakener.Wrote(record.target);
        }
    }
}

void Animation::BlendAllStates()
{
    const auto count = static_cast<int32_t>(m_States.size());
    StateScratch scratch(count);
    std::copy(m_States.begin(), m_States.end(), scratch.states);
    FieldWriteAwakener awakener;
    for (size_t binding = 0; binding < m_BoundCurves.size(); ++binding)
    {
        const LegacyBoundCurve& record = m_BoundCurves[binding];
        if (LegacyKindOf(record.kind) == kLegacyUnbound)
            continue;
        AnimationState* const* states = scratch.states;
        ComputeLayerWeights(
            states, count,
            [states, binding](int32_t k) { return PlaysNormally(*states[k]) && CurveOf(*states[k], binding) != nullptr; },
            scratch.weights, scratch.groups, scratch.groupSums);
        BlendBinding(record, binding, states, count, scratch.weights, true, awakener);
    }
}

void Animation::BlendAdditiveStates()
{
    StateScratch scratch(static_cast<int32_t>(m_States.size()));
    int32_t count = 0;
    for (AnimationState* state : m_States)
        if (state->GetBlendMode() == 1 && state->GetClip() != nullptr && state->IsEnabled() &&
            state->GetWeight() > kLegacyWeightEpsilon)
            scratch.states[count++] = state;
    if (count == 0)
        return;
    for (size_t binding = 0; binding < m_BoundCurves.size(); ++binding)
    {
        const LegacyBoundCurve& record = m_BoundCurves[binding];
        const uint32_t kind = LegacyKindOf(record.kind);
        if (!IsTransformKind(kind))
            continue;
        bool any = false;
        if (kind == kLegacyLocalRotation)
        {
            Quaternionf value = *static_cast<Quaternionf*>(record.location);
            for (int32_t k = 0; k < count; ++k)
            {
                auto* curve = static_cast<AnimationCurveQuat*>(CurveOf(*scratch.states[k], binding));
                if (curve == nullptr)
                    continue;
                const float f = std::clamp(scratch.states[k]->GetWeight(), 0.0f, 1.0f);
                const Quaternionf q = curve->EvaluateClamp(scratch.states[k]->GetWrappedTime());
                const Quaternionf d = Conjugate(curve->GetKey(0).value) * q;
                const Quaternionf scaled = d.w < 0.0f
                                               ? Quaternionf(-f * d.x, -f * d.y, -f * d.z, 1.0f - f * (1.0f + d.w))
                                               : Quaternionf(f * d.x, f * d.y, f * d.z, 1.0f + f * (d.w - 1.0f));
                value = value * NormalizedOrIdentity(scaled);
                any = true;
            }
            if (any)
                *static_cast<Quaternionf*>(record.location) = NormalizedOrIdentity(value);
            continue;
        }
        Vector3f value = *static_cast<Vector3f*>(record.location);
        for (int32_t k = 0; k < count; ++k)
        {
            auto* curve = static_cast<AnimationCurveVec3*>(CurveOf(*scratch.states[k], binding));
            if (curve == nullptr)
                continue;
            const float f = std::clamp(scratch.states[k]->GetWeight(), 0.0f, 1.0f);
            value += (curve->EvaluateClamp(scratch.states[k]->GetWrappedTime()) - curve->GetKey(0).value) * f;
            any = true;
        }
        if (!any)
            continue;
        *static_cast<Vector3f*>(record.location) = value;
        if (kind == kLegacyLocalScale)
            static_cast<Transform*>(record.target)->RecomputeScaleKind();
    }
}

void Animation::SendTransformChanges()
{
    const int32_t bits = m_TransformChangeBits | (m_AnimatePhysics ? kAnimatePhysics : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(bits);
}
