#pragma once

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class MonoScriptCache;

// Script assets ordered by instance ID; serialized as a "set".
struct ScriptReferenceLess
{
    bool operator()(PPtr<MonoScript> a, PPtr<MonoScript> b) const { return a.GetInstanceID() < b.GetInstanceID(); }
};
using ScriptReferenceSet = std::set<PPtr<MonoScript>, ScriptReferenceLess>;

template <>
struct SerializeTraits<ScriptReferenceSet>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 4;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "set"; }
    static const void* GetValueAddress(const ScriptReferenceSet& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(ScriptReferenceSet& data, TransferFunction& transfer)
    {
        // The elements travel as an array; reading and remapping rebuild the set, so
        // duplicates collapse and a remapped element takes its ordered place.
        std::vector<PPtr<MonoScript>> elements(data.begin(), data.end());
        transfer.TransferArray(elements);
        if constexpr (TransferFunction::kIsReading || TransferFunction::kIsRemapping)
        {
            data.clear();
            data.insert(elements.begin(), elements.end());
        }
    }
};

// The tables the engine keeps about the script classes: the script assets, the common-class
// table, native class ID to managed class and back, and the shared script method caches.
class ScriptingManager : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;

    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Scripts, "m_Scripts");
    }

    // Rebuilds the class-ID table and the class-to-ID table from the registered classes.
    virtual void RebuildClassIDToScriptingClass();

    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    ScriptReferenceSet& GetScripts() { return m_Scripts; }
    const ScriptReferenceSet& GetScripts() const { return m_Scripts; }

    // The caller passes a registered class ID; no bounds check.
    ScriptingClass ClassIDToScriptingClass(int32_t classID) const { return m_ClassIDToClass[classID]; }
    // -1 when the class is no engine class.
    int32_t LookupClassIDOfScriptingClass(ScriptingClass klass) const;

    // The script-cache registry. Its functions are defined with MonoScriptCache, which owns
    // the key and the reference count; the registry is reached from the main and the preload
    // thread, so every use holds the registry mutex.
    MonoScriptCache* FindScriptCache(uint32_t key);
    void RegisterScriptCache(MonoScriptCache* cache);
    void ReleaseScriptCacheEntry(uint32_t key);
    std::recursive_mutex& GetScriptCacheMutex() { return m_ScriptCacheMutex; }
    std::map<uint32_t, MonoScriptCache*>& GetScriptCaches() { return m_ScriptCaches; }

protected:
    // Managed class of a native class name, or null (the manager decides where to look).
    virtual ScriptingClass FindScriptingClass(const char* ns, const char* name) = 0;

    ScriptReferenceSet m_Scripts;
    CommonScriptingClasses m_CommonClasses;
    std::vector<ScriptingClass> m_ClassIDToClass;
    std::vector<std::pair<ScriptingClass, int32_t>> m_ClassToClassID;
    std::map<uint32_t, MonoScriptCache*> m_ScriptCaches;
    std::recursive_mutex m_ScriptCacheMutex;
};

// The global manager of the script assemblies: their names, their loaded images, and the
// tables of ScriptingManager built from them when it awakens.
class MonoManager : public ScriptingManager
{
public:
    using Base = ScriptingManager;
    static constexpr int32_t kClassID = 116;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "MonoManager";
    static constexpr bool kIsAbstract = false;
    // Index of the engine's own assembly in the names and images.
    static constexpr int kEngineAssemblyIndex = 0;

    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    // Removes the log's stack-trace preprocessor before anything is freed.
    ~MonoManager() override;

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Loads the images, builds the common-class table and the class-ID tables, installs the
    // log's stack-trace preprocessor.
    void Awaken(AwakeMode mode) override;
    void RebuildClassIDToScriptingClass() override;

    // One image per assembly name, null where the name is empty or nothing is loaded by it.
    void LoadAssemblyImages();
    // Hands the networking layer's RPC-name hook every method of the loaded assemblies that
    // carries the "RPC" attribute; nothing without the hook or the attribute class.
    void ReportRPCMethodNames() const;
    // Core library first, then every loaded image in name order; the assembly name is ignored.
    ScriptingClass FindScriptingClassInAssemblies(const char* assemblyName, const char* ns, const char* name) const;
    // Namespace "KestoEngine" of image 0; logs when missing unless optional.
    ScriptingClass FindBuiltinScriptingClass(const char* name, bool optional) const;
    // -1 when the image is no script image.
    int GetAssemblyIndexFromImage(ScriptingImage image) const;
    ScriptingImage GetAssemblyImage(int index) const;
    int GetAssemblyCount() const { return static_cast<int>(m_AssemblyImages.size()); }

    std::vector<std::string>& GetAssemblyNames() { return m_AssemblyNames; }
    const std::vector<std::string>& GetAssemblyNames() const { return m_AssemblyNames; }

    static void RegisterClassCallbacks();

protected:
    ScriptingClass FindScriptingClass(const char* ns, const char* name) override;

private:
    std::vector<std::string> m_AssemblyNames;
    std::vector<ScriptingImage> m_AssemblyImages;
};

// The manager in its global slot; the caller relies on it existing.
MonoManager& MonoManagerSingleton();
// Null before the manager exists.
MonoManager* MonoManagerSingletonIfExists();

// The forms that fetch the manager themselves; null without a manager.
ScriptingClass FindScriptingClassInAssemblies(const char* assemblyName, const char* ns, const char* name);
ScriptingClass FindBuiltinScriptingClass(const char* name, bool optional);
