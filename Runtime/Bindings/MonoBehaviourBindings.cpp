#include "Runtime/Bindings/MonoBehaviourBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/InvokeScheduling.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ClassRegistry.h"

#include <cstdint>
#include <string>

namespace
{
enum class CoroutineCall
{
    Start,
    Stop,
};

// Coroutines belong to a live script component; the lookup already answers only those, the
// second test keeps the rule where the lookup might one day answer more.
MonoBehaviour& CoroutineOwnerOrRaise(ScriptingObject self, CoroutineCall call)
{
    MonoBehaviour* behaviour = ScriptingObjectToMonoBehaviourOrThrow(self);
    if (behaviour->GetInstanceID() == 0 || !IsDerivedFromChecked(behaviour->GetClassID(), MonoBehaviour::kClassID))
    {
        if (call == CoroutineCall::Start)
            RaiseArgumentException("Coroutines can only be started from a MonoBehaviour");
        RaiseArgumentException("Coroutines can only be stopped on a MonoBehaviour");
    }
    return *behaviour;
}

void MonoBehaviour_ctor(ScriptingObject)
{
    // A script made with `new` stays without engine object: components are made by the engine.
}

void MonoBehaviour_Invoke(ScriptingObject self, ScriptingString methodName, float time)
{
    ScheduleInvoke(ScriptingObjectToMonoBehaviourOrThrow(self), methodName, time, 0.0f);
}

void MonoBehaviour_InvokeRepeating(ScriptingObject self, ScriptingString methodName, float time, float repeatRate)
{
    ScheduleInvoke(ScriptingObjectToMonoBehaviourOrThrow(self), methodName, time, repeatRate);
}

void MonoBehaviour_CancelInvoke(ScriptingObject self, ScriptingString methodName)
{
    MonoBehaviour* behaviour = ScriptingObjectToMonoBehaviourOrThrow(self);
    // A null name matches no invoke rather than all of them.
    if (methodName != nullptr)
        CancelInvoke(behaviour, ScriptingStringToUTF8(methodName).c_str());
}

void MonoBehaviour_Internal_CancelInvokeAll(ScriptingObject self)
{
    CancelInvoke(ScriptingObjectToMonoBehaviourOrThrow(self), nullptr);
}

int32_t MonoBehaviour_IsInvoking(ScriptingObject self, ScriptingString methodName)
{
    MonoBehaviour* behaviour = ScriptingObjectToMonoBehaviourOrThrow(self);
    if (methodName == nullptr)
        return 0;
    return IsInvoking(behaviour, ScriptingStringToUTF8(methodName).c_str()) ? 1 : 0;
}

int32_t MonoBehaviour_Internal_IsInvokingAll(ScriptingObject self)
{
    return IsInvoking(ScriptingObjectToMonoBehaviourOrThrow(self), nullptr) ? 1 : 0;
}

ScriptingObject MonoBehaviour_StartCoroutine_Auto(ScriptingObject self, ScriptingObject enumerator)
{
    CheckNotNullOrRaise(enumerator);
    return CoroutineOwnerOrRaise(self, CoroutineCall::Start).StartCoroutineManaged(enumerator);
}

ScriptingObject MonoBehaviour_StartCoroutine(ScriptingObject self, ScriptingString methodName, ScriptingObject value)
{
    CheckNotNullOrRaise(methodName);
    MonoBehaviour& behaviour = CoroutineOwnerOrRaise(self, CoroutineCall::Start);
    // The copy outlives anything the started method does to the managed string.
    const std::string name = ScriptingStringToUTF8(methodName);
    return behaviour.StartCoroutineByName(name.c_str(), value);
}

void MonoBehaviour_StopCoroutine(ScriptingObject self, ScriptingString methodName)
{
    MonoBehaviour* behaviour = ScriptingObjectToMonoBehaviourOrThrow(self);
    if (methodName != nullptr)
        behaviour->StopCoroutineByName(ScriptingStringToUTF8(methodName).c_str());
}

void MonoBehaviour_StopCoroutineViaEnumerator_Auto(ScriptingObject self, ScriptingObject enumerator)
{
    CheckNotNullOrRaise(enumerator);
    CoroutineOwnerOrRaise(self, CoroutineCall::Stop).StopCoroutineByEnumerator(enumerator);
}

void MonoBehaviour_StopCoroutine_Auto(ScriptingObject self, ScriptingObject coroutine)
{
    ScriptCoroutine* record = CheckNotNullOrRaise(CoroutineOfHandle(CheckNotNullOrRaise(coroutine)));
    CoroutineOwnerOrRaise(self, CoroutineCall::Stop).StopCoroutine(record);
}

void MonoBehaviour_StopAllCoroutines(ScriptingObject self)
{
    ScriptingObjectToMonoBehaviourOrThrow(self)->StopAllCoroutines();
}

void MonoBehaviour_set_useGUILayout(ScriptingObject self, int32_t value)
{
    ScriptingObjectToMonoBehaviourOrThrow(self)->SetUseGUILayout(value != 0);
}
} // namespace

void RegisterMonoBehaviourBindings()
{
    RegisterInternalCall("KestoEngine.MonoBehaviour::.ctor", &MonoBehaviour_ctor);
    RegisterInternalCall("KestoEngine.MonoBehaviour::Invoke", &MonoBehaviour_Invoke);
    RegisterInternalCall("KestoEngine.MonoBehaviour::InvokeRepeating", &MonoBehaviour_InvokeRepeating);
    RegisterInternalCall("KestoEngine.MonoBehaviour::CancelInvoke", &MonoBehaviour_CancelInvoke);
    RegisterInternalCall("KestoEngine.MonoBehaviour::Internal_CancelInvokeAll", &MonoBehaviour_Internal_CancelInvokeAll);
    RegisterInternalCall("KestoEngine.MonoBehaviour::IsInvoking", &MonoBehaviour_IsInvoking);
    RegisterInternalCall("KestoEngine.MonoBehaviour::Internal_IsInvokingAll", &MonoBehaviour_Internal_IsInvokingAll);
    RegisterInternalCall("KestoEngine.MonoBehaviour::StartCoroutine_Auto", &MonoBehaviour_StartCoroutine_Auto);
    RegisterInternalCall("KestoEngine.MonoBehaviour::StartCoroutine", &MonoBehaviour_StartCoroutine);
    RegisterInternalCall("KestoEngine.MonoBehaviour::StopCoroutine", &MonoBehaviour_StopCoroutine);
    RegisterInternalCall("KestoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto",
                         &MonoBehaviour_StopCoroutineViaEnumerator_Auto);
    RegisterInternalCall("KestoEngine.MonoBehaviour::StopCoroutine_Auto", &MonoBehaviour_StopCoroutine_Auto);
    RegisterInternalCall("KestoEngine.MonoBehaviour::StopAllCoroutines", &MonoBehaviour_StopAllCoroutines);
    RegisterInternalCall("KestoEngine.MonoBehaviour::set_useGUILayout", &MonoBehaviour_set_useGUILayout);
}
