#include "Tests/Mono/BehaviourTestScripts.h"

#include "Kits/Lintra/LintraException.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"

#include <map>

namespace behaviourtests
{
using lintra::kClassPublic;
using lintra::kFieldPublic;
using lintra::kMethodPrivate;
using lintra::kMethodPublic;

// clang-format off
LINTRA_CLASS(LifeScript, "Assembly-CSharp.dll", "", "LifeScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Awake, kMethodPrivate)
    LINTRA_METHOD(OnEnable, kMethodPrivate)
    LINTRA_METHOD(Start, kMethodPrivate)
    LINTRA_METHOD(Update, kMethodPrivate)
    LINTRA_METHOD(FixedUpdate, kMethodPrivate)
    LINTRA_METHOD(LateUpdate, kMethodPrivate)
    LINTRA_METHOD(OnDisable, kMethodPrivate)
    LINTRA_METHOD(OnDestroy, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(MainScript, "Assembly-CSharp.dll", "", "MainScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Main, kMethodPrivate)
    LINTRA_METHOD(Start, kMethodPrivate)
    LINTRA_METHOD(Update, kMethodPrivate)
    LINTRA_METHOD(OnRenderObject, kMethodPrivate)
    LINTRA_METHOD(OnGUI, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(EarlyScript, "Assembly-CSharp.dll", "", "EarlyScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Update, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(LateScript, "Assembly-CSharp.dll", "", "LateScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Update, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(QuietScript, "Assembly-CSharp.dll", "", "QuietScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Awake, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(ThrowingAwake, "Assembly-CSharp.dll", "", "ThrowingAwake", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Awake, kMethodPrivate)
    LINTRA_METHOD(OnEnable, kMethodPrivate)
    LINTRA_METHOD(Start, kMethodPrivate)
    LINTRA_METHOD(Update, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(SelfDestroying, "Assembly-CSharp.dll", "", "SelfDestroying", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Awake, kMethodPrivate)
    LINTRA_METHOD(OnEnable, kMethodPrivate)
    LINTRA_METHOD(Start, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(MessageScript, "Assembly-CSharp.dll", "", "MessageScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(OnApplicationQuit, kMethodPrivate)
    LINTRA_METHOD(OnLevelWasLoaded, kMethodPrivate)
    LINTRA_METHOD(OnApplicationPause, kMethodPrivate)
    LINTRA_METHOD(OnJointBreak, kMethodPrivate)
    LINTRA_METHOD(OnTriggerEnter, kMethodPrivate)
    LINTRA_METHOD(OnParticleCollision, kMethodPrivate)
    LINTRA_METHOD(OnCollisionEnter, kMethodPrivate)
    LINTRA_METHOD(OnCollisionEnter2D, kMethodPrivate)
    LINTRA_METHOD(OnWillRenderObject, kMethodPrivate)
    LINTRA_METHOD(TakeFloat, kMethodPublic)
    LINTRA_METHOD(TakeInt, kMethodPublic)
    LINTRA_METHOD(TakeDouble, kMethodPublic)
    LINTRA_METHOD(TakeString, kMethodPublic)
    LINTRA_METHOD(TakeReceiver, kMethodPublic)
    LINTRA_METHOD(TakeTwo, kMethodPublic)
    LINTRA_METHOD(TakeNothing, kMethodPublic)
LINTRA_END()
LINTRA_CLASS(OnlyCollisionExit, "Assembly-CSharp.dll", "", "OnlyCollisionExit", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(OnCollisionExit, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(OnlyCollisionStay2D, "Assembly-CSharp.dll", "", "OnlyCollisionStay2D", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(OnCollisionStay2D, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(InvokeBase, "Assembly-CSharp.dll", "", "InvokeBase", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Inherited, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(InvokeScript, "Assembly-CSharp.dll", "", "InvokeScript", InvokeBase, kClassPublic)
    LINTRA_METHOD(Ping, kMethodPrivate)
    LINTRA_METHOD(WithParameter, kMethodPrivate)
    LINTRA_METHOD(Throws, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(ScriptedSteps, "Assembly-CSharp.dll", "", "ScriptedSteps", lintra::Object, kClassPublic)
    LINTRA_FIELD(program, kFieldPublic)
    LINTRA_FIELD(step, kFieldPublic)
    LINTRA_FIELD(value, kFieldPublic)
    LINTRA_IMPLEMENTS(IEnumerator)
    LINTRA_METHOD(MoveNext, kMethodPublic)
    LINTRA_METHOD(get_Current, kMethodPublic)
LINTRA_END()
LINTRA_CLASS(NotAnEnumerator, "Assembly-CSharp.dll", "", "NotAnEnumerator", lintra::Object, kClassPublic) LINTRA_END()
LINTRA_CLASS(CoroutineScript, "Assembly-CSharp.dll", "", "CoroutineScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Run, kMethodPublic)
    LINTRA_METHOD(Walk, kMethodPublic)
    LINTRA_METHOD(Plain, kMethodPublic)
LINTRA_END()
// clang-format on

int32_t CoroutineScript::s_NextProgram = 0;

namespace
{
std::vector<StepFunction>& Programs()
{
    static std::vector<StepFunction> programs;
    return programs;
}

::MonoBehaviour* NativeOf(KestoEngine::Object* wrapper)
{
    return reinterpret_cast<::MonoBehaviour*>(wrapper->m_KestoRuntimeReferenceData.cachedPtr);
}
} // namespace

std::vector<std::string>& BehaviourLog()
{
    static std::vector<std::string> log;
    return log;
}

void Log(const char* entry)
{
    BehaviourLog().push_back(entry);
}

void ThrowingAwake::Awake()
{
    Log("Throwing.Awake");
    lintra::Raise(lintra::ExceptionKind::Argument, "awake failed");
}

void SelfDestroying::Awake()
{
    Log("SelfDestroying.Awake");
    DestroyObjectChecked(NativeOf(this), false);
}

void MessageScript::TakeString(lintra::String* value)
{
    Log(("TakeString " + ScriptingStringToUTF8(value)).c_str());
}

IEnumerator* MessageScript::OnCollisionEnter(lintra::Object* collision)
{
    Log(collision != nullptr ? "Message.OnCollisionEnter object" : "Message.OnCollisionEnter null");
    return reinterpret_cast<IEnumerator*>(NewSteps(CoroutineScript::s_NextProgram));
}

void InvokeScript::Throws()
{
    Log("Invoke.Throws");
    lintra::Raise(lintra::ExceptionKind::Argument, "invoke failed");
}

bool ScriptedSteps::MoveNext()
{
    value = nullptr;
    return Programs()[program](step++, value);
}

int32_t AddProgram(StepFunction steps)
{
    Programs().push_back(std::move(steps));
    return static_cast<int32_t>(Programs().size()) - 1;
}

void ClearPrograms()
{
    Programs().clear();
}

ScriptedSteps* NewSteps(int32_t program)
{
    auto* steps = static_cast<ScriptedSteps*>(ScriptingObjectNew(&lintra::ClassStorage<ScriptedSteps>()));
    steps->program = program;
    return steps;
}

IEnumerator* CoroutineScript::Run()
{
    Log("Coroutine.Run");
    return reinterpret_cast<IEnumerator*>(NewSteps(s_NextProgram));
}

IEnumerator* CoroutineScript::Walk()
{
    Log("Coroutine.Walk");
    return reinterpret_cast<IEnumerator*>(NewSteps(s_NextProgram));
}
} // namespace behaviourtests
