#pragma once

#include "Runtime/Mono/TextAsset.h"

#include <cstdint>
#include <string>

namespace lintra
{
struct ClassInfo;
}
class MonoScriptCache;

// The asset that names one managed script class: its name, namespace and assembly, the
// execution order of its behaviours and a hash of its serialized layout. It holds a
// reference on the shared method cache of its class, rebuilt whenever it is loaded or made.
// Its serialized form carries no text.
class MonoScript : public TextAsset
{
public:
    using Base = TextAsset;
    static constexpr int32_t kClassID = 115;
    static constexpr int32_t kBaseClassID = 49;
    static constexpr const char* kClassName = "MonoScript";
    static constexpr bool kIsAbstract = false;
    // Awake-mode bit: the script was prepared on the loading thread and keeps its cache.
    static constexpr int32_t kAwakePreparedOnLoadingThread = 2;

    MonoScript(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    ~MonoScript() override;

    void Awaken(AwakeMode mode) override;
    void AwakeOnLoadingThread() override;
    bool FirstClassQuery() const override { return true; }
    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS
    const std::string& GetScriptClassName() const override { return m_ClassName; }

    // Namespace + "." + class name, or the class name alone in the global namespace.
    std::string GetScriptFullClassName() const;
    const std::string& GetNamespace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    // Null without a cache or when the class was not found.
    lintra::ClassInfo* GetClass() const;
    // -1 without a cache.
    int32_t GetScriptType() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(uint32_t hash) { m_PropertiesHash = hash; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    bool IsEditorScript() const { return m_IsEditorScript; }

    // Drops the current cache, then takes a reference on the cache of the class (null: the
    // shared cache of missing classes).
    void RebuildScriptCache(lintra::ClassInfo* klass);
    // Looks the class up by namespace and name and rebuilds the cache with it.
    void Renew();
    // Sets the text and the names and enters the script in the script manager's set.
    void Init(const std::string& scriptText, const std::string& className, const std::string& nameSpace,
              const std::string& assemblyName, bool isEditorScript);
    void InitFromClass(lintra::ClassInfo* klass);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

private:
    int32_t m_ExecutionOrder = 0;
    uint32_t m_PropertiesHash = 0;
    MonoScriptCache* m_ScriptCache = nullptr;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
};

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    // The text asset's own fields are not part of a script.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", 16);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", 16);
    transfer.Transfer(m_ClassName, "m_ClassName", 16);
    transfer.Align();
    transfer.Transfer(m_Namespace, "m_Namespace", 16);
    transfer.Align();
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", 16);
    transfer.Align();
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 1);
}

// A script made at run time for the class, entered in the script manager's set and awakened.
MonoScript* CreateMonoScriptForClass(lintra::ClassInfo* klass);
// The object when it is a script asset, else null.
MonoScript* CastToMonoScript(Object* object);

// The script manager's set of scripts: the lookups walk it in instance-ID order and resolve
// each entry (loading it when needed); entries whose script is gone are erased on the way.
// Without a manager nothing is registered and nothing is found.
void RegisterScript(MonoScript* script);
// Exact, case-sensitive class name; the engine's own scripts are found through the finder below
// when the set has none of that name.
MonoScript* FindScriptByClassName(const char* className);
// The engine's own scripts (the built-in skin's, the authorization dialog's...) live in its
// resources file, which no level's script set names; the player installs how to find them.
using BuiltinScriptFinder = MonoScript* (*)(const char* className);
void SetBuiltinScriptFinderFunction(BuiltinScriptFinder finder);
MonoScript* FindScriptByFullName(const char* className, const char* nameSpace, const char* assemblyName);
MonoScript* FindScriptForClass(lintra::ClassInfo* klass);
