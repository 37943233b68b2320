#pragma once

#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/TransferScriptFields.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <string>

namespace lintra
{
struct ClassInfo;
struct MethodInfo;
struct Object;
}
class MonoScriptCache;
struct MessagePayload;
struct ObjectGUIState;

// The component that runs a script: it names its script asset, holds the shared method cache
// of the script's class and owns the managed instance of that class, which is also its
// managed wrapper. Without a game object it carries a scriptable object (script type 1).
// Its life: Awake and OnEnable when it joins the per-frame lists, Main and Start once at the
// first delayed-call pass or per-frame call, the per-frame methods its class defines, OnDisable
// when it leaves, OnDestroy when it goes. Every step after a script call first checks that the
// script did not destroy its own object.
class MonoBehaviour : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 114;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "MonoBehaviour";
    static constexpr bool kIsAbstract = false;

    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~MonoBehaviour() override;

    void Awaken(AwakeMode mode) override;
    // Stops the coroutines, then leaves the lists.
    void Deactivate(int32_t operation) override;
    void WillDestroyComponent() override;
    // The message-interest mask of the class's collision, rendering and animation messages.
    int32_t GetSupportedMessages() override;
    void Update() override { CallUpdateMethod(kScriptUpdateSlot); }
    void LateUpdate() override { CallUpdateMethod(kScriptLateUpdateSlot); }
    void FixedUpdate() override { CallUpdateMethod(kScriptFixedUpdateSlot); }
    void AddToManager() override;
    void RemoveFromManager() override;

    // The game object's name, or the behaviour's own name without one.
    std::string GetName() const override;
    void SetName(const char* name) override;
    int32_t GetClassID() const override { return kClassID; }
    bool SecondClassQuery() const override { return true; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    // A reference equal to the current one only checks for a missing script; otherwise it is
    // stored and the instance is made anew for the script's class.
    void SetScript(PPtr<MonoScript> script, lintra::Object* instance = nullptr);
    // Leaves the per-frame managers while the instance is replaced, then joins again.
    void SetScriptClass(lintra::ClassInfo* klass, lintra::Object* instance = nullptr);
    // The script asset of the class when there is a usable one, else the class alone.
    void SetClassIdentifier(lintra::ClassInfo* klass, lintra::Object* instance = nullptr);
    // For copies: the source's script asset, else the class of its cache.
    void CopyScriptFrom(MonoBehaviour& source);
    void SetupScriptInstance(lintra::ClassInfo* klass, lintra::Object* instance, MonoScript* script);
    // Disconnects the managed instance and drops the cache.
    void ReleaseScriptInstance();
    // Warns in play mode when there is no cache or it has no class.
    void CheckScriptMissing();

    PPtr<MonoScript> GetScript() const { return m_Script; }
    lintra::ClassInfo* GetScriptClass() const;
    int32_t GetScriptType() const;
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // The cache's slots while a managed instance exists, else null.
    const lintra::MethodInfo* const* GetMethods() const { return m_Methods; }
    // The managed instance (the cached wrapper), null when none.
    lintra::Object* GetInstance() const { return GetCachedScriptingObject(); }
    // Whether the managed instance is still connected to this object.
    bool IsInstanceAlive() const;

    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    bool IsDestroying() const { return m_IsDestroying; }
    void SetIsDestroying(bool destroying) { m_IsDestroying = destroying; }

    // Life cycle.
    void CallAwake();
    // Main, then Start, once per behaviour.
    void RunStartMethods();
    static void CallDelayedStart(Object* object, void* userData);
    // The script lists of the GUI dispatcher and the camera registry reach the behaviour
    // through these nodes.
    BehaviourListNode& GetGUINode() { return m_GUINode; }
    BehaviourListNode& GetRenderObjectNode() { return m_RenderObjectNode; }

    // Calls into the script.
    static constexpr int32_t kScriptUpdateSlot = 0;
    static constexpr int32_t kScriptLateUpdateSlot = 1;
    static constexpr int32_t kScriptFixedUpdateSlot = 2;
    void CallUpdateMethod(int32_t slot);
    void CallRenderObject();
    // The immediate-mode GUI's call of OnGUI, between the GUI's begin and end; whether the
    // current event ended as used. An exception the GUI raises to leave its code is not logged.
    bool DoGUI(int32_t layoutMode, int32_t skinMode);
    // The image-filter callback (ImageFilter::render): OnRenderImage(source, destination) with
    // the managed wrappers of the two render textures, whether or not the game object is active.
    static void RenderImageFilter(Object* behaviour, Object* source, Object* destination);
    // This behaviour's GUI state, made on first use.
    ObjectGUIState& GetOrCreateGUIState();
    // The audio module's DSP of the OnAudioFilterRead filter, making the filter (only for a
    // class with OnAudioFilterRead on an active game object) and the DSP when needed; null
    // without the audio module.
    void* GetOrCreateAudioFilterDSP();
    // The DSP as the audio module holds it, making nothing.
    void* GetAudioFilterDSP() const;
    void SetAudioFilterBypass(bool bypass);
    // The script's OnAudioFilterRead(float[], int), or null.
    ScriptingMethod GetAudioFilterReadMethod() const;
    // Before unused assets are unloaded: a scriptable object's OnDisable and
    // OnDisableINTERNAL; whether the managed instance is still connected afterwards (true when
    // there is none or no script).
    bool PrepareForUnload();
    // Any parameter count, searched in the class and then its bases.
    ScriptingMethod FindMethodByName(const char* name) const;
    // A parameterless method of that name; whether one was found and called.
    bool CallMethodByName(const char* name);
    // Whether nothing was thrown; the exception is logged.
    bool CallMethodChecked(ScriptingMethod method);
    // The argument converted to the method's single parameter; logs mismatches but no exception.
    ScriptingObject InvokeMethodChecked(ScriptingMethod method, ScriptingObject argument, ScriptingException* exception);
    // An enumerator returned by a method declared to return one runs as a coroutine.
    ScriptCoroutine* CallMethodOrStartCoroutine(ScriptingMethod method, ScriptingObject argument);
    static bool CanHandleMessage(Object* receiver, int32_t messageID, const MessagePayload& payload);
    static void HandleMessage(Object* receiver, int32_t messageID, const MessagePayload& payload);

    // Coroutines.
    ScriptCoroutine* StartCoroutine(ScriptingObject enumerator, ScriptingMethod creatingMethod);
    ScriptingObject StartCoroutineManaged(ScriptingObject enumerator);
    ScriptingObject StartCoroutineByName(const char* name, ScriptingObject argument);
    ScriptCoroutine* StartCoroutineIfEnumerator(ScriptingMethod method, ScriptingObject result);
    void StopCoroutineByName(const char* name);
    void StopCoroutineByEnumerator(ScriptingObject enumerator);
    void StopCoroutine(ScriptCoroutine* coroutine);
    void StopAllCoroutines();
    ScriptCoroutineList& GetCoroutines() { return m_Coroutines; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

protected:
    PPtr<MonoScript> m_Script;
    std::string m_Name;
    MonoScriptCache* m_ScriptCache = nullptr;
    const lintra::MethodInfo* const* m_Methods = nullptr;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_UseGUILayout = true;
    bool m_IsDestroying = false;
    ScriptCoroutineList m_Coroutines;
    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedUpdateNode{this};
    BehaviourListNode m_LateUpdateNode{this};
    BehaviourListNode m_GUINode{this};
    BehaviourListNode m_RenderObjectNode{this};
    ObjectGUIState* m_GUIState = nullptr; // owned
    void* m_AudioFilter = nullptr;

private:
    // Whether a script call left this behaviour alive; reads only the managed instance, since
    // the call may have deleted the behaviour.
    static bool StillAlive(ScriptingObject instance, const MonoBehaviour* self);
    ScriptingMethod Slot(int32_t slot) const { return m_Methods != nullptr ? m_Methods[slot] : kNullScriptingMethod; }
    bool GameObjectIsActive() const;
    void UnlinkListNodes();
};

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (TransferFunction::kIsReading)
    {
        // The instance the script's fields are read into is made as soon as the script is
        // known, on whichever thread reads (the loading thread is attached to the runtime).
        PPtr<MonoScript> script;
        transfer.Transfer(script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", 0x1);
        transfer.Align();
        SetScript(script);
    }
    else
    {
        transfer.Transfer(m_Script, "m_Script");
        if constexpr (!TransferFunction::kIsRemapping)
        {
            transfer.Transfer(m_Name, "m_Name", 0x1);
            transfer.Align();
        }
    }
    // The script's own fields follow the native ones, through the class's compiled command list.
    ScriptingObject instance = GetInstance();
    if (instance == nullptr)
        return;
    if constexpr (TransferFunction::kIsRemapping)
        TransferScriptInstance(transfer, transfer.IsWritingBack(), instance, GetScriptClass(), m_ScriptCache);
    else if constexpr (requires { TransferScriptInstance(transfer, instance, GetScriptClass(), m_ScriptCache); })
        TransferScriptInstance(transfer, instance, GetScriptClass(), m_ScriptCache);
}

class GameObject;
// The script component at the index of the game object's component list; null for other classes.
MonoBehaviour* ScriptComponentAt(GameObject& gameObject, size_t index);

// A behaviour or scriptable object made by code: reset, then awakened as made by code.
void ResetAndAwakenNewObject(Object& object);
