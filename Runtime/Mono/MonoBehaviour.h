#pragma once

#include "Runtime/Mono/MonoScript.h"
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

// The component that runs a script: it names its script asset, holds the shared method cache
// of the script's class and owns the managed instance of that class, which is also its
// managed wrapper. Without a game object it carries a scriptable object (script type 1).
// Here: its native fields, its script and cache, and the making of its managed instance; the
// calls into the instance (awakening, per-frame lists, messages) build on these.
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

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

protected:
    PPtr<MonoScript> m_Script;
    std::string m_Name;
    MonoScriptCache* m_ScriptCache = nullptr;
    const lintra::MethodInfo* const* m_Methods = nullptr;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_UseGUILayout = true;
    bool m_IsDestroying = false;
};

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_Name, "m_Name", 0x1);
        transfer.Align();
    }
}

class GameObject;
// The script component at the index of the game object's component list; null for other classes.
MonoBehaviour* ScriptComponentAt(GameObject& gameObject, size_t index);

// A behaviour or scriptable object made by code: reset, then awakened as made by code.
void ResetAndAwakenNewObject(Object& object);
