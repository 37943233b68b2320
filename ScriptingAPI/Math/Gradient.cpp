#include "ScriptingAPI/Math/Gradient.h"

#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(GradientColorKey, "KestoEngine.dll", "KestoEngine", "GradientColorKey", lintra::kClassPublic)
    LINTRA_FIELD(color, lintra::kFieldPublic)
    LINTRA_FIELD(time, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_STRUCT(GradientAlphaKey, "KestoEngine.dll", "KestoEngine", "GradientAlphaKey", lintra::kClassPublic)
    LINTRA_FIELD(alpha, lintra::kFieldPublic)
    LINTRA_FIELD(time, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(Gradient, "KestoEngine.dll", "KestoEngine", "Gradient", lintra::Object,
             lintra::kClassPublic | lintra::kClassSealed | lintra::kClassSerializable)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Init, lintra::kMethodPrivate)
    LINTRA_METHOD(Cleanup, lintra::kMethodPrivate)
    LINTRA_METHOD(Evaluate, lintra::kMethodPublic)
    LINTRA_METHOD(get_colorKeys, lintra::kMethodPublic)
    LINTRA_METHOD(set_colorKeys, lintra::kMethodPublic)
    LINTRA_METHOD(get_alphaKeys, lintra::kMethodPublic)
    LINTRA_METHOD(set_alphaKeys, lintra::kMethodPublic)
    LINTRA_METHOD(SetKeys, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGradientClasses()
{
}

void Gradient::ctor()
{
    Init();
}

void Gradient::Init()
{
    static void (*s_Function)(Gradient*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Gradient::Init()")(this);
}

void Gradient::Cleanup()
{
    static void (*s_Function)(Gradient*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Gradient::Cleanup()")(this);
}

void Gradient::Finalize()
{
    lintra::TryFinally([this] { Cleanup(); }, [this] { lintra::Object::Finalize(); });
}

Color Gradient::Evaluate(float time)
{
    static void (*s_Function)(Gradient*, float, Color*) = nullptr;
    Color result;
    BindInternalCall(s_Function, "KestoEngine.Gradient::INTERNAL_CALL_Evaluate(KestoEngine.Gradient,System.Single,KestoEngine.Color&)")(this, time, &result);
    return result;
}

lintra::ArrayOf<GradientColorKey>* Gradient::get_colorKeys()
{
    static lintra::ArrayOf<GradientColorKey>* (*s_Function)(Gradient*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Gradient::get_colorKeys()")(this);
}

void Gradient::set_colorKeys(lintra::ArrayOf<GradientColorKey>* keys)
{
    static void (*s_Function)(Gradient*, lintra::ArrayOf<GradientColorKey>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Gradient::set_colorKeys(KestoEngine.GradientColorKey[])")(this, keys);
}

lintra::ArrayOf<GradientAlphaKey>* Gradient::get_alphaKeys()
{
    static lintra::ArrayOf<GradientAlphaKey>* (*s_Function)(Gradient*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Gradient::get_alphaKeys()")(this);
}

void Gradient::set_alphaKeys(lintra::ArrayOf<GradientAlphaKey>* keys)
{
    static void (*s_Function)(Gradient*, lintra::ArrayOf<GradientAlphaKey>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Gradient::set_alphaKeys(KestoEngine.GradientAlphaKey[])")(this, keys);
}

void Gradient::SetKeys(lintra::ArrayOf<GradientColorKey>* colorKeys, lintra::ArrayOf<GradientAlphaKey>* alphaKeys)
{
    static void (*s_Function)(Gradient*, lintra::ArrayOf<GradientColorKey>*, lintra::ArrayOf<GradientAlphaKey>*) =
        nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.Gradient::SetKeys(KestoEngine.GradientColorKey[],KestoEngine.GradientAlphaKey[])")(
        this, colorKeys, alphaKeys);
}
} // namespace KestoEngine
