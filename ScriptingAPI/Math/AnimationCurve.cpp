#include "ScriptingAPI/Math/AnimationCurve.h"

#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Keyframe, "KestoEngine.dll", "KestoEngine", "Keyframe", lintra::kClassPublic)
    LINTRA_FIELD(m_Time, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Value, lintra::kFieldPrivate)
    LINTRA_FIELD(m_InTangent, lintra::kFieldPrivate)
    LINTRA_FIELD(m_OutTangent, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
LINTRA_CLASS(AnimationCurve, "KestoEngine.dll", "KestoEngine", "AnimationCurve", lintra::Object,
             lintra::kClassPublic | lintra::kClassSealed | lintra::kClassSerializable)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::ArrayOf<Keyframe>*))
    LINTRA_METHOD(Init, lintra::kMethodPrivate)
    LINTRA_METHOD(Cleanup, lintra::kMethodPrivate)
    LINTRA_METHOD(Evaluate, lintra::kMethodPublic)
    LINTRA_METHOD(AddKey, lintra::kMethodPublic)
    LINTRA_METHOD(GetKeys, lintra::kMethodPrivate)
    LINTRA_METHOD(get_keys, lintra::kMethodPublic)
    LINTRA_METHOD(get_length, lintra::kMethodPublic)
    LINTRA_METHOD(Linear, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkAnimationCurveClasses()
{
}

void AnimationCurve::ctor()
{
    Init(nullptr);
}

void AnimationCurve::ctor(lintra::ArrayOf<Keyframe>* keys)
{
    Init(keys);
}

void AnimationCurve::Init(lintra::ArrayOf<Keyframe>* keys)
{
    static void (*s_Function)(AnimationCurve*, lintra::ArrayOf<Keyframe>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AnimationCurve::Init(KestoEngine.Keyframe[])")(this, keys);
}

void AnimationCurve::Cleanup()
{
    static void (*s_Function)(AnimationCurve*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AnimationCurve::Cleanup()")(this);
}

void AnimationCurve::Finalize()
{
    lintra::TryFinally([this] { Cleanup(); }, [this] { lintra::Object::Finalize(); });
}

float AnimationCurve::Evaluate(float time)
{
    static float (*s_Function)(AnimationCurve*, float) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.AnimationCurve::Evaluate(System.Single)")(this, time);
}

int32_t AnimationCurve::AddKey(float time, float value)
{
    static int32_t (*s_Function)(AnimationCurve*, float, float) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.AnimationCurve::AddKey(System.Single,System.Single)")(this, time,
                                                                                                          value);
}

lintra::ArrayOf<Keyframe>* AnimationCurve::GetKeys()
{
    static lintra::ArrayOf<Keyframe>* (*s_Function)(AnimationCurve*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.AnimationCurve::GetKeys()")(this);
}

int32_t AnimationCurve::get_length()
{
    static int32_t (*s_Function)(AnimationCurve*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.AnimationCurve::get_length()")(this);
}
AnimationCurve* AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    auto* keys = lintra::NewArrayOf<Keyframe>(lintra::ClassOf<Keyframe>(), 2);
    keys->Elements()[0] = Keyframe(timeStart, valueStart, 0.0f, slope);
    keys->Elements()[1] = Keyframe(timeEnd, valueEnd, slope, 0.0f);
    auto* curve = lintra::New<AnimationCurve>(&lintra::ClassStorage<AnimationCurve>());
    curve->ctor(keys);
    return curve;
}
} // namespace KestoEngine
