#include "Tests/Objects/FakeScriptingRuntime.h"

int32_t FakeScriptingRuntime::s_HandlesAlive = 0;
int32_t FakeScriptingRuntime::s_NullReferencesRaised = 0;

namespace
{
FakeWrapper& Unwrap(ScriptingObjectPtr wrapper)
{
    return *reinterpret_cast<FakeWrapper*>(wrapper);
}

const ScriptingRuntimeFunctions kFakeFunctions = {
    [](ScriptingObjectPtr wrapper) { return Unwrap(wrapper).instanceID; },
    [](ScriptingObjectPtr wrapper) { return Unwrap(wrapper).cachedPtr; },
    [](ScriptingObjectPtr wrapper, void* native) { Unwrap(wrapper).cachedPtr = native; },
    [](ScriptingObjectPtr, int32_t) { return static_cast<uint32_t>(++FakeScriptingRuntime::s_HandlesAlive); },
    [](uint32_t) { --FakeScriptingRuntime::s_HandlesAlive; },
    [](ScriptingObjectPtr) { ++FakeScriptingRuntime::s_NullReferencesRaised; },
    nullptr,
    nullptr,
};
} // namespace

FakeScriptingRuntime::FakeScriptingRuntime()
{
    s_HandlesAlive = 0;
    s_NullReferencesRaised = 0;
    SetScriptingRuntimeFunctions(&kFakeFunctions);
}

FakeScriptingRuntime::~FakeScriptingRuntime()
{
    SetScriptingRuntimeFunctions(nullptr);
}
