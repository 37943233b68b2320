#pragma once
// Translated scripts for the behaviour life-cycle, message, invoke and coroutine tests. Every
// call a script receives is written to BehaviourLog() as "<Class>.<Method>".
#include "ScriptingAPI/Core/EngineObjects.h"
#include "Tests/Mono/ScriptObjectsTestClasses.h"

#include <functional>
#include <string>
#include <vector>

namespace behaviourtests
{
using scriptobjects::IEnumerator;

std::vector<std::string>& BehaviourLog();
void Log(const char* entry);

// Every life-cycle method.
struct LifeScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(LifeScript, KestoEngine::MonoBehaviour)
    void Awake() { Log("Life.Awake"); }
    void OnEnable() { Log("Life.OnEnable"); }
    void Start() { Log("Life.Start"); }
    void Update() { Log("Life.Update"); }
    void FixedUpdate() { Log("Life.FixedUpdate"); }
    void LateUpdate() { Log("Life.LateUpdate"); }
    void OnDisable() { Log("Life.OnDisable"); }
    void OnDestroy() { Log("Life.OnDestroy"); }
};
// Main before Start; Update only.
struct MainScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(MainScript, KestoEngine::MonoBehaviour)
    void Main() { Log("Main.Main"); }
    void Start() { Log("Main.Start"); }
    void Update() { Log("Main.Update"); }
    void OnRenderObject() { Log("Main.OnRenderObject"); }
    void OnGUI() {}
};
// Two classes with Update only, put in different execution-order buckets.
struct EarlyScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(EarlyScript, KestoEngine::MonoBehaviour)
    void Update() { Log("Early.Update"); }
};
struct LateScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(LateScript, KestoEngine::MonoBehaviour)
    void Update() { Log("Late.Update"); }
};
// Nothing per frame.
struct QuietScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(QuietScript, KestoEngine::MonoBehaviour)
    void Awake() { Log("Quiet.Awake"); }
};
struct ThrowingAwake : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ThrowingAwake, KestoEngine::MonoBehaviour)
    void Awake();
    void OnEnable() { Log("Throwing.OnEnable"); }
    void Start() { Log("Throwing.Start"); }
    void Update() { Log("Throwing.Update"); }
};
// Destroys its own game object in Awake.
struct SelfDestroying : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(SelfDestroying, KestoEngine::MonoBehaviour)
    void Awake();
    void OnEnable() { Log("SelfDestroying.OnEnable"); }
    void Start() { Log("SelfDestroying.Start"); }
};

// Handlers of engine messages of every parameter kind, and methods called by name.
struct MessageScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(MessageScript, KestoEngine::MonoBehaviour)
    void OnApplicationQuit() { Log("Message.OnApplicationQuit"); }
    void OnLevelWasLoaded(int32_t level) { Log(("Message.OnLevelWasLoaded " + std::to_string(level)).c_str()); }
    void OnApplicationPause(bool paused) { Log(paused ? "Message.OnApplicationPause true" : "Message.OnApplicationPause false"); }
    void OnJointBreak(float force) { Log(("Message.OnJointBreak " + std::to_string(force)).c_str()); }
    void OnTriggerEnter(scriptobjects::Collider* other) { Log(other != nullptr ? "Message.OnTriggerEnter object" : "Message.OnTriggerEnter null"); }
    void OnParticleCollision(lintra::Object* other) { Log(other != nullptr ? "Message.OnParticleCollision object" : "Message.OnParticleCollision null"); }
    IEnumerator* OnCollisionEnter(lintra::Object* collision);
    void OnCollisionEnter2D(lintra::Object* collision) { Log(collision != nullptr ? "Message.OnCollisionEnter2D object" : "Message.OnCollisionEnter2D null"); }
    void OnWillRenderObject() { Log("Message.OnWillRenderObject"); }
    // Called by name.
    void TakeFloat(float value) { Log(("TakeFloat " + std::to_string(value)).c_str()); }
    void TakeInt(int32_t value) { Log(("TakeInt " + std::to_string(value)).c_str()); }
    void TakeDouble(double value) { Log(("TakeDouble " + std::to_string(value)).c_str()); }
    void TakeString(lintra::String* value);
    void TakeReceiver(scriptobjects::Receiver* value) { Log(value != nullptr ? "TakeReceiver object" : "TakeReceiver null"); }
    void TakeTwo(int32_t, int32_t) { Log("TakeTwo"); }
    void TakeNothing() { Log("TakeNothing"); }
};
struct OnlyCollisionExit : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(OnlyCollisionExit, KestoEngine::MonoBehaviour)
    void OnCollisionExit(lintra::Object*) {}
};
struct OnlyCollisionStay2D : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(OnlyCollisionStay2D, KestoEngine::MonoBehaviour)
    void OnCollisionStay2D(lintra::Object*) {}
};

// Invoke targets.
struct InvokeBase : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(InvokeBase, KestoEngine::MonoBehaviour)
    void Inherited() { Log("Invoke.Inherited"); }
};
struct InvokeScript : InvokeBase
{
    LINTRA_OBJECT(InvokeScript, InvokeBase)
    void Ping() { Log("Invoke.Ping"); }
    void WithParameter(int32_t) { Log("Invoke.WithParameter"); }
    void Throws();
};

// An enumerator whose steps are a function of the test: each MoveNext calls it with the step
// number; it answers whether there is a value and sets `value`.
struct ScriptedSteps : lintra::Object
{
    LINTRA_OBJECT(ScriptedSteps, lintra::Object)
    int32_t program;
    int32_t step;
    lintra::Object* value;
    bool MoveNext();
    lintra::Object* get_Current() { return value; }
};
// An object that is no enumerator.
struct NotAnEnumerator : lintra::Object
{
    LINTRA_OBJECT(NotAnEnumerator, lintra::Object)
};

using StepFunction = std::function<bool(int32_t step, lintra::Object*& value)>;
// Registers the steps; the answer is the program number the enumerators carry.
int32_t AddProgram(StepFunction steps);
void ClearPrograms();
ScriptedSteps* NewSteps(int32_t program);

// Coroutines started by name run the program last set here.
struct CoroutineScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CoroutineScript, KestoEngine::MonoBehaviour)
    static int32_t s_NextProgram;
    IEnumerator* Run();
    IEnumerator* Walk();
    void Plain() { Log("Coroutine.Plain"); }
};
} // namespace behaviourtests
