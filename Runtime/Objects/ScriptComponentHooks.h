#pragma once

#include <cstdint>

class Object;

// What destroying and instantiating need to know of script components, which live in the
// script runtime bridge. Until the bridge installs its functions a script component is never
// being destroyed, has no script class and gets no script when it is copied.
struct ScriptComponentHooks
{
    // The script component's own being-destroyed flag.
    bool (*isBeingDestroyed)(Object* script);
    // The script class's name; null or empty when it has none.
    const char* (*getScriptClassName)(Object* script);
    // An identity of the script class, null when it has none.
    const void* (*getScriptClass)(Object* script);
    // Gives the copy the source's script (its script asset, else its script class) before
    // any data arrives.
    void (*copyScript)(Object* source, Object* copy);
};

// Installs the functions (null uninstalls). The table is copied.
void SetScriptComponentHooks(const ScriptComponentHooks* hooks);

// The script-component class (MonoBehaviour).
constexpr int32_t kScriptComponentClassID = 114;

bool IsScriptComponentBeingDestroyed(Object* script);
const char* GetScriptComponentClassName(Object* script);
const void* GetScriptComponentClass(Object* script);
void CopyScriptComponentScript(Object* source, Object* copy);
