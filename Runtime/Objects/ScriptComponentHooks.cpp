#include "Runtime/Objects/ScriptComponentHooks.h"

namespace
{
ScriptComponentHooks g_Hooks{};
}

void SetScriptComponentHooks(const ScriptComponentHooks* hooks)
{
    g_Hooks = hooks != nullptr ? *hooks : ScriptComponentHooks{};
}

bool IsScriptComponentBeingDestroyed(Object* script)
{
    return g_Hooks.isBeingDestroyed != nullptr && g_Hooks.isBeingDestroyed(script);
}

const char* GetScriptComponentClassName(Object* script)
{
    const char* name = g_Hooks.getScriptClassName != nullptr ? g_Hooks.getScriptClassName(script) : nullptr;
    return name != nullptr ? name : "";
}

const void* GetScriptComponentClass(Object* script)
{
    return g_Hooks.getScriptClass != nullptr ? g_Hooks.getScriptClass(script) : nullptr;
}

void CopyScriptComponentScript(Object* source, Object* copy)
{
    if (g_Hooks.copyScript != nullptr)
        g_Hooks.copyScript(source, copy);
}
