#include "Runtime/Bindings/BehaviourBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/Behaviour.h"

#include <cstdint>

namespace
{
int32_t Behaviour_get_enabled(ScriptingObject self)
{
    return ScriptingObjectToBehaviourOrThrow(self)->GetEnabled() ? 1 : 0;
}

void Behaviour_set_enabled(ScriptingObject self, int32_t value)
{
    ScriptingObjectToBehaviourOrThrow(self)->SetEnabled(value != 0);
}

int32_t Behaviour_get_isActiveAndEnabled(ScriptingObject self)
{
    return ScriptingObjectToBehaviourOrThrow(self)->IsAddedToManager() ? 1 : 0;
}
} // namespace

void RegisterBehaviourBindings()
{
    RegisterInternalCall("KestoEngine.Behaviour::get_enabled", &Behaviour_get_enabled);
    RegisterInternalCall("KestoEngine.Behaviour::set_enabled", &Behaviour_set_enabled);
    RegisterInternalCall("KestoEngine.Behaviour::get_isActiveAndEnabled", &Behaviour_get_isActiveAndEnabled);
}
