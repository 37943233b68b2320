#include "ScriptingAPI/Core/EngineObjects.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Behaviour, "KestoEngine.dll", "KestoEngine", "Behaviour", Component, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_enabled, lintra::kMethodPublic)
    LINTRA_METHOD(set_enabled, lintra::kMethodPublic)
    LINTRA_METHOD(get_isActiveAndEnabled, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkBehaviourClasses()
{
}

void Behaviour::ctor()
{
}

bool Behaviour::get_enabled()
{
    using Function = int32_t (*)(Behaviour*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Behaviour::get_enabled()")(lintra::NotNull(this)) != 0;
}

void Behaviour::set_enabled(bool value)
{
    using Function = void (*)(Behaviour*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Behaviour::set_enabled(System.Boolean)")(lintra::NotNull(this),
                                                                                        value ? 1 : 0);
}

bool Behaviour::get_isActiveAndEnabled()
{
    using Function = int32_t (*)(Behaviour*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Behaviour::get_isActiveAndEnabled()")(lintra::NotNull(this)) != 0;
}
} // namespace KestoEngine
