#include "ScriptingAPI/Graphics/Light.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Light, "KestoEngine.dll", "KestoEngine", "Light", Behaviour, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_intensity, lintra::kMethodPublic)
    LINTRA_METHOD(set_intensity, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkLightClasses()
{
}

void Light::ctor()
{
}

float Light::get_intensity()
{
    static float (*s_Function)(Light*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Light::get_intensity()")(lintra::NotNull(this));
}

void Light::set_intensity(float value)
{
    static void (*s_Function)(Light*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Light::set_intensity(System.Single)")(lintra::NotNull(this), value);
}
} // namespace KestoEngine
