#include "Runtime/Bindings/AnimationCurveBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Mono/ScriptFieldEngineValues.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "ScriptingAPI/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The serialized key: four floats under the names of the engine curve's layout.
template <>
struct SerializeTraits<Keyframe> : FloatMembersSerializeTraits<Keyframe>
{
    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    static void Transfer(Keyframe& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.value, "value");
        transfer.Transfer(data.inSlope, "inSlope");
        transfer.Transfer(data.outSlope, "outSlope");
    }
};

namespace
{
static_assert(sizeof(KestoEngine::Keyframe) == sizeof(Keyframe));

// Keys by time, keys whose time is not a number last: a strict weak order whatever a file or a
// script holds, which a plain less-than on floats is not.
bool EarlierKey(const Keyframe& a, const Keyframe& b)
{
    return !std::isnan(a.time) && (std::isnan(b.time) || a.time < b.time);
}

// The engine curve's serialized form: version 2, the keys, the two wrap modes.
template <class TransferFunction>
void TransferCurve(AnimationCurve& curve, TransferFunction& transfer)
{
    constexpr uint32_t kHidden = 0x1;
    transfer.SetVersion(2);
    std::vector<Keyframe> keys = curve.GetKeys();
    int32_t preInfinity = static_cast<int32_t>(curve.GetPreInfinity());
    int32_t postInfinity = static_cast<int32_t>(curve.GetPostInfinity());
    transfer.Transfer(keys, "m_Curve");
    transfer.Transfer(preInfinity, "m_PreInfinity", kHidden);
    transfer.Transfer(postInfinity, "m_PostInfinity", kHidden);
    if constexpr (TransferFunction::kIsReading)
    {
        // A file's keys may come in any order; the curve needs them sorted.
        std::stable_sort(keys.begin(), keys.end(), &EarlierKey);
        curve.Assign(keys.data(), keys.data() + keys.size());
        curve.SetPreInfinity(static_cast<CurveWrapMode>(preInfinity));
        curve.SetPostInfinity(static_cast<CurveWrapMode>(postInfinity));
        curve.InvalidateCache();
    }
}

AnimationCurve* CurveOf(KestoEngine::AnimationCurve* self)
{
    return self != nullptr ? reinterpret_cast<AnimationCurve*>(self->m_Ptr) : nullptr;
}

AnimationCurve& CurveOrThrow(KestoEngine::AnimationCurve* self)
{
    AnimationCurve* curve = CurveOf(self);
    if (curve == nullptr)
        RaiseNullReferenceException("GetRef");
    return *curve;
}

void SetCurveKeys(AnimationCurve& curve, lintra::ArrayOf<KestoEngine::Keyframe>* keys)
{
    const auto* first = reinterpret_cast<const Keyframe*>(keys->Elements());
    std::vector<Keyframe> sorted(first, first + keys->Length());
    curve.InvalidateCache();
    std::stable_sort(sorted.begin(), sorted.end(), &EarlierKey);
    curve.Assign(sorted.data(), sorted.data() + sorted.size());
    curve.InvalidateCache();
}

void AnimationCurve_Init(KestoEngine::AnimationCurve* self, lintra::ArrayOf<KestoEngine::Keyframe>* keys)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    auto* curve = new AnimationCurve();
    curve->SetPreInfinity(CurveWrapMode::Clamp);
    curve->SetPostInfinity(CurveWrapMode::Clamp);
    if (keys != nullptr)
        SetCurveKeys(*curve, keys);
    delete CurveOf(self);
    self->m_Ptr = reinterpret_cast<intptr_t>(curve);
}

void AnimationCurve_Cleanup(KestoEngine::AnimationCurve* self)
{
    if (self == nullptr)
        return;
    delete CurveOf(self);
    self->m_Ptr = 0;
}

float AnimationCurve_Evaluate(KestoEngine::AnimationCurve* self, float time)
{
    return CurveOrThrow(self).Evaluate(time);
}

// The new key and its neighbours get smoothed slopes; -1 (nothing changes) at a time that has a key.
int32_t AnimationCurve_AddKey(KestoEngine::AnimationCurve* self, float time, float value)
{
    return CurveOrThrow(self).AddKeySmoothed(time, value);
}

lintra::ArrayOf<KestoEngine::Keyframe>* AnimationCurve_GetKeys(KestoEngine::AnimationCurve* self)
{
    AnimationCurve& curve = CurveOrThrow(self);
    auto* keys = lintra::NewArrayOf<KestoEngine::Keyframe>(lintra::ClassOf<KestoEngine::Keyframe>(), curve.GetKeyCount());
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        const Keyframe& key = curve.GetKey(i);
        keys->Elements()[i] = KestoEngine::Keyframe(key.time, key.value, key.inSlope, key.outSlope);
    }
    return keys;
}

int32_t AnimationCurve_get_length(KestoEngine::AnimationCurve* self)
{
    return CurveOrThrow(self).GetKeyCount();
}

// Script fields of curves.
void* CreateCurve()
{
    return new AnimationCurve();
}
void DestroyCurve(void* value)
{
    delete static_cast<AnimationCurve*>(value);
}
void CurveFromManaged(ScriptingObject object, void* value)
{
    if (AnimationCurve* curve = CurveOf(static_cast<KestoEngine::AnimationCurve*>(object)))
        *static_cast<AnimationCurve*>(value) = *curve;
}
void CurveToManaged(const void* value, ScriptingObject object)
{
    auto* managed = static_cast<KestoEngine::AnimationCurve*>(object);
    if (managed->m_Ptr == 0)
        managed->m_Ptr = reinterpret_cast<intptr_t>(new AnimationCurve());
    *CurveOf(managed) = *static_cast<const AnimationCurve*>(value);
}
void ReadCurve(void* value, BinaryReadTransfer& transfer)
{
    TransferCurve(*static_cast<AnimationCurve*>(value), transfer);
}
void WriteCurve(void* value, BinaryWriteTransfer& transfer)
{
    TransferCurve(*static_cast<AnimationCurve*>(value), transfer);
}
void DescribeCurve(TypeTreeBuilder& builder)
{
    AnimationCurve curve;
    TransferCurve(curve, builder);
}

// A key count and two wrap modes.
constexpr uint32_t kCurveMinimumStreamSize = 12;
const ScriptEngineValueHandlers kCurveHandlers = {
    "AnimationCurve", kCurveMinimumStreamSize, &CreateCurve, &DestroyCurve, &CurveFromManaged, &CurveToManaged,
    &ReadCurve,       &WriteCurve,             &DescribeCurve, nullptr,     nullptr,
};
} // namespace

void RegisterAnimationCurveBindings()
{
    RegisterInternalCall("KestoEngine.AnimationCurve::Init", &AnimationCurve_Init);
    RegisterInternalCall("KestoEngine.AnimationCurve::Cleanup", &AnimationCurve_Cleanup);
    RegisterInternalCall("KestoEngine.AnimationCurve::Evaluate", &AnimationCurve_Evaluate);
    RegisterInternalCall("KestoEngine.AnimationCurve::AddKey", &AnimationCurve_AddKey);
    RegisterInternalCall("KestoEngine.AnimationCurve::GetKeys", &AnimationCurve_GetKeys);
    RegisterInternalCall("KestoEngine.AnimationCurve::get_length", &AnimationCurve_get_length);
    SetScriptEngineValueHandlers(ScriptFieldKind::Curve, &kCurveHandlers);
}
