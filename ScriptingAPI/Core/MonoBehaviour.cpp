#include "ScriptingAPI/Core/EngineObjects.h"

#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace KestoEngine
{
using System::Collections::IEnumerator;
using StartByNameWithValue = Coroutine* (MonoBehaviour::*)(lintra::String*, lintra::Object*);

// clang-format off
LINTRA_CLASS(MonoBehaviour, "KestoEngine.dll", "KestoEngine", "MonoBehaviour", Behaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic)
    LINTRA_METHOD(InvokeRepeating, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CancelInvoke, void (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CancelInvoke, void (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(IsInvoking, bool (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(IsInvoking, bool (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(StartCoroutine, Coroutine* (Self::*)(IEnumerator*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(StartCoroutine, StartByNameWithValue, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(StartCoroutine, Coroutine* (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD(StartCoroutine_Auto, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(StopCoroutine, void (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(StopCoroutine, void (Self::*)(IEnumerator*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(StopCoroutine, void (Self::*)(Coroutine*), lintra::kMethodPublic)
    LINTRA_METHOD(StopAllCoroutines, lintra::kMethodPublic)
    LINTRA_METHOD(print, lintra::kMethodPublic)
    LINTRA_METHOD(set_useGUILayout, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkMonoBehaviourClasses()
{
}

void MonoBehaviour::ctor()
{
    // The engine's side does nothing: a script made with `new` has no engine object. Script
    // components the engine makes are connected before their constructor runs and skip the call.
    if (m_KestoRuntimeReferenceData.instanceID != 0)
        return;
    using Function = void (*)(MonoBehaviour*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::.ctor()")(this);
}

// Invokes

void MonoBehaviour::Invoke(lintra::String* methodName, float time)
{
    using Function = void (*)(MonoBehaviour*, lintra::String*, float);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::Invoke(System.String,System.Single)")(
        lintra::NotNull(this), methodName, time);
}

void MonoBehaviour::InvokeRepeating(lintra::String* methodName, float time, float repeatRate)
{
    using Function = void (*)(MonoBehaviour*, lintra::String*, float, float);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::InvokeRepeating(System.String,System.Single,System."
                                 "Single)")(lintra::NotNull(this), methodName, time, repeatRate);
}

void MonoBehaviour::CancelInvoke()
{
    Internal_CancelInvokeAll();
}

void MonoBehaviour::CancelInvoke(lintra::String* methodName)
{
    using Function = void (*)(MonoBehaviour*, lintra::String*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::CancelInvoke(System.String)")(lintra::NotNull(this),
                                                                                           methodName);
}

bool MonoBehaviour::IsInvoking()
{
    return Internal_IsInvokingAll();
}

bool MonoBehaviour::IsInvoking(lintra::String* methodName)
{
    using Function = int32_t (*)(MonoBehaviour*, lintra::String*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::IsInvoking(System.String)")(
               lintra::NotNull(this), methodName) != 0;
}

void MonoBehaviour::Internal_CancelInvokeAll()
{
    using Function = void (*)(MonoBehaviour*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::Internal_CancelInvokeAll()")(lintra::NotNull(this));
}

bool MonoBehaviour::Internal_IsInvokingAll()
{
    using Function = int32_t (*)(MonoBehaviour*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::Internal_IsInvokingAll()")(lintra::NotNull(this)) !=
           0;
}

// Coroutines

Coroutine* MonoBehaviour::StartCoroutine(IEnumerator* routine)
{
    return StartCoroutine_Auto(routine);
}

Coroutine* MonoBehaviour::StartCoroutine_Auto(IEnumerator* routine)
{
    using Function = Coroutine* (*)(MonoBehaviour*, IEnumerator*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections."
                                        "IEnumerator)")(lintra::NotNull(this), routine);
}

Coroutine* MonoBehaviour::StartCoroutine(lintra::String* methodName, lintra::Object* value)
{
    using Function = Coroutine* (*)(MonoBehaviour*, lintra::String*, lintra::Object*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)")(
        lintra::NotNull(this), methodName, value);
}

Coroutine* MonoBehaviour::StartCoroutine(lintra::String* methodName)
{
    return StartCoroutine(methodName, nullptr);
}

void MonoBehaviour::StopCoroutine(lintra::String* methodName)
{
    using Function = void (*)(MonoBehaviour*, lintra::String*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::StopCoroutine(System.String)")(lintra::NotNull(this),
                                                                                            methodName);
}

void MonoBehaviour::StopCoroutine(IEnumerator* routine)
{
    StopCoroutineViaEnumerator_Auto(routine);
}

void MonoBehaviour::StopCoroutine(Coroutine* routine)
{
    StopCoroutine_Auto(routine);
}

void MonoBehaviour::StopCoroutineViaEnumerator_Auto(IEnumerator* routine)
{
    using Function = void (*)(MonoBehaviour*, IEnumerator*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections."
                                 "IEnumerator)")(lintra::NotNull(this), routine);
}

void MonoBehaviour::StopCoroutine_Auto(Coroutine* routine)
{
    using Function = void (*)(MonoBehaviour*, Coroutine*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::StopCoroutine_Auto(KestoEngine.Coroutine)")(
        lintra::NotNull(this), routine);
}

void MonoBehaviour::StopAllCoroutines()
{
    using Function = void (*)(MonoBehaviour*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::StopAllCoroutines()")(lintra::NotNull(this));
}

// The rest

void MonoBehaviour::print(lintra::Object* message)
{
    Debug::Log(message);
}

void MonoBehaviour::set_useGUILayout(bool value)
{
    using Function = void (*)(MonoBehaviour*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MonoBehaviour::set_useGUILayout(System.Boolean)")(lintra::NotNull(this),
                                                                                                value ? 1 : 0);
}
} // namespace KestoEngine
