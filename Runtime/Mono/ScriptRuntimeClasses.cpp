#include "Runtime/Mono/ScriptRuntimeClasses.h"

#include "Runtime/Objects/ClassRegistration.h"

void RegisterScriptRuntimeClasses()
{
    AddClassCallbacksOfAll<TextAsset, MonoBehaviour, MonoScript, MonoManager>();
}
