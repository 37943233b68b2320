#pragma once

#include "Runtime/Objects/ScriptingRuntimeFunctions.h"

#include <cstdint>

// A managed wrapper as the tests see it: its instance ID and cached native pointer.
struct FakeWrapper
{
    int32_t instanceID = 0;
    void* cachedPtr = nullptr;
    bool alive = true;
};

inline ScriptingObjectPtr AsWrapper(FakeWrapper& wrapper)
{
    return reinterpret_cast<ScriptingObjectPtr>(&wrapper);
}

// Installs wrapper accessors over FakeWrapper for its lifetime and counts handles and
// raised null references.
class FakeScriptingRuntime
{
public:
    FakeScriptingRuntime();
    ~FakeScriptingRuntime();

    static int32_t s_HandlesAlive;
    static int32_t s_NullReferencesRaised;
};
