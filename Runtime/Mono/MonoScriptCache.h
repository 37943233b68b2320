#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Object;

// The shared method table of one script class: its script type, the methods the engine calls
// by fixed slot and one slot per registered engine message, all looked up and checked once.
// Every script asset and script component naming the class holds one reference, and so does
// the registry while the cache is entered there.

// Script types.
constexpr int32_t kScriptTypeMonoBehaviour = 0;
constexpr int32_t kScriptTypeScriptableObject = 1;
constexpr int32_t kScriptTypeEditorScriptableObject = 2;
constexpr int32_t kScriptTypeNotInitialized = -1;
constexpr int32_t kScriptTypeClassNotDerived = -2;
constexpr int32_t kScriptTypeClassMissing = -3;
constexpr int32_t kScriptTypeClassIsAbstract = -4;
constexpr int32_t kScriptTypeClassIsInterface = -5;
constexpr int32_t kScriptTypeClassIsGeneric = -6;
constexpr int32_t kScriptTypeScriptMissing = -7;

// The fixed message slots; message i of the message registry is kFixedScriptMessageCount + i.
enum ScriptMessageSlot : int32_t
{
    kSlotUpdate = 0,
    kSlotLateUpdate,
    kSlotFixedUpdate,
    kSlotAwake,
    kSlotStart,
    kSlotMain,
    kSlotRenderObject,
    kSlotAddToManager,
    kSlotRemoveFromManager,
    kSlotRemoveFromManagerInternal,
    kSlotCoroutineStart,
    kSlotCoroutineMain,
    kSlotRenderImageFilter,
    kSlotDrawGizmos,
    kSlotGUI,
    kSlotValidateProperties,
    kSlotSerializeNetView,
    kSlotNetworkInstantiate,
    kSlotOnDestroy,
    kSlotAudioFilterRead,
    kSlotDidApplyAnimationProperties,
    kFixedScriptMessageCount,
};

// The slot names in slot order.
extern const char* const kScriptMessageSlotNames[kFixedScriptMessageCount];

// The compiled script-field commands a cache may own; built elsewhere on first use.
using ScriptSerializationCommandsDeleter = void (*)(void* commands);

class MonoScriptCache
{
public:
    std::atomic<int32_t> refCount{1};
    ScriptingClass klass = nullptr;
    // kFixedScriptMessageCount fixed slots, then one per registered message.
    std::vector<ScriptingMethod> methods;
    // Every instance method of the class and its bases, the most derived one per name.
    std::map<std::string, ScriptingMethod> methodNames;
    int32_t scriptType = kScriptTypeNotInitialized;
    uint32_t keyHash = 0;
    std::atomic<void*> serializationCommands{nullptr};
    ScriptSerializationCommandsDeleter serializationCommandsDeleter = nullptr;

    ScriptingMethod GetMethod(int32_t slot) const
    {
        return slot >= 0 && static_cast<size_t>(slot) < methods.size() ? methods[slot] : kNullScriptingMethod;
    }

    // The registered cache of the class's key, else a new one (one reference, not registered).
    // The context object, when given, is named in the signature reports.
    static MonoScriptCache* Build(ScriptingClass klass, bool isEditorScript, Object* context);
    // One more reference, then entered in the registry unless a cache holds its key already.
    static void RetainAndRegister(MonoScriptCache* cache);
    static void Release(MonoScriptCache* cache);
    static void Destroy(MonoScriptCache* cache);
};

// "ClassNotFound" for null, else the image file name, namespace and name joined by colons.
std::string BuildScriptCacheKey(ScriptingClass klass);
uint32_t HashScriptCacheKey(const std::string& key);

bool IsValidScriptType(int32_t scriptType);
std::string GetScriptTypeWarning(int32_t scriptType, const std::string& className);

// Whether the method takes exactly the expected classes (each parameter System.Object or a
// base of the expected class); reports and answers false otherwise.
bool CheckScriptMethodSignature(ScriptingMethod method, ScriptingClass klass, const ScriptingClass* expected,
                                int count, Object* context);
