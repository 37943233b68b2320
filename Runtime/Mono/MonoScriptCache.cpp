#include "Runtime/Mono/MonoScriptCache.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/MurmurHash2A.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptCacheRegistry.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Object.h"

#include <cassert>
#include <new>

namespace
{
const CommonScriptingClasses& CommonClassesOrEmpty()
{
    static const CommonScriptingClasses s_None;
    MonoManager* manager = MonoManagerSingletonIfExists();
    return manager != nullptr ? manager->GetCommonClasses() : s_None;
}

constexpr const char* kMonoScriptCacheFile = "Runtime/Mono/MonoScriptCache";
constexpr uint32_t kScriptCacheKeySeed = 0xd00dd00d;
constexpr int32_t kMonoManagerSlot = 5;
constexpr const char* kClassNotFoundKey = "ClassNotFound";

// Signature reports are errors that name the script manager as their identifier.
void ReportScriptCacheError(const std::string& text, int line, Object* context)
{
    Object* manager = GetGlobalManagerIfExists(kMonoManagerSlot);
    ReportLogMessage(text.c_str(), 0, kMonoScriptCacheFile, line, kLogModeErrorPrintedAsLog,
                     context != nullptr ? context->GetInstanceID() : 0,
                     manager != nullptr ? manager->GetInstanceID() : 0);
}

ScriptingClass ParameterClass(ScriptingMethod method, int index)
{
    ScriptingType type = ScriptingMethodGetParamType(method, index);
    return type != nullptr ? ScriptingTypeGetClass(type) : nullptr;
}

bool ReturnsEnumerator(ScriptingMethod method)
{
    ScriptingType type = ScriptingMethodGetReturnType(method);
    ScriptingClass enumerator = CommonClassesOrEmpty().systemCollectionsIEnumerator;
    return type != nullptr && enumerator != nullptr && ScriptingTypeGetClass(type) == enumerator;
}

int32_t DecideScriptType(ScriptingClass klass)
{
    const CommonScriptingClasses& classes = CommonClassesOrEmpty();
    if (klass == nullptr)
        return kScriptTypeScriptMissing;
    if (ScriptingClassIsAbstract(klass))
        return kScriptTypeClassIsAbstract;
    if (ScriptingClassIsGeneric(klass))
        return kScriptTypeClassIsGeneric;
    if (IsClassOrSubclassOf(klass, classes.monoBehaviour))
        return kScriptTypeMonoBehaviour;
    if (IsClassOrSubclassOf(klass, classes.scriptableObject))
        return kScriptTypeScriptableObject;
    return kScriptTypeClassNotDerived;
}

void FillFixedSlot(MonoScriptCache& cache, int32_t slot, ScriptingMethod method, Object* context)
{
    const CommonScriptingClasses& classes = CommonClassesOrEmpty();
    const char* const slotName = kScriptMessageSlotNames[slot];
    switch (slot)
    {
    case kSlotRenderImageFilter:
    {
        const ScriptingClass expected[] = {classes.renderTexture, classes.renderTexture};
        if (!CheckScriptMethodSignature(method, cache.klass, expected, 2, context))
            return;
        break;
    }
    case kSlotSerializeNetView:
    {
        const ScriptingClass expected[] = {classes.bitStream, classes.networkMessageInfo};
        const int count = ScriptingMethodGetParamCount(method) == 1 ? 1 : 2;
        if (!CheckScriptMethodSignature(method, cache.klass, expected, count, context))
            return;
        break;
    }
    case kSlotNetworkInstantiate:
    {
        const ScriptingClass expected[] = {classes.networkMessageInfo};
        if (!CheckScriptMethodSignature(method, cache.klass, expected, 1, context))
            return;
        break;
    }
    case kSlotAudioFilterRead:
    {
        const ScriptingClass expected[] = {classes.floatSingleArray, classes.systemInt32};
        if (!CheckScriptMethodSignature(method, cache.klass, expected, 2, context))
            return;
        break;
    }
    default:
    {
        const std::string prefix =
            std::string("Script error (") + ScriptingClassGetName(cache.klass) + "): " + slotName;
        if (ScriptingMethodGetParamCount(method) != 0)
        {
            ReportScriptCacheError(prefix + "() can not take parameters.", __LINE__, context);
            return;
        }
        if (ReturnsEnumerator(method))
        {
            if (slot == kSlotStart || slot == kSlotMain)
                return;
            if (slot != kSlotCoroutineStart && slot != kSlotCoroutineMain)
            {
                ReportScriptCacheError(prefix + "() can not be a coroutine.", __LINE__, context);
                return;
            }
        }
        break;
    }
    }
    cache.methods[slot] = method;
}

// The text after "This message parameter has to be of type: ".
std::string ExpectedMessageParameterName(const MessageDefinition& message)
{
    if (message.parameterKind == kMessageParameterCollision2D)
        return "Collision2D";
    if (message.parameterKind == kMessageParameterCollision)
        return "Collision";
    if (message.parameterKind >= 0 && message.parameterKind < ClassRegistry::kClassCount &&
        message.parameterKind != kMessageParameterNone)
        return ClassRegistry::GetClassName(message.parameterKind);
    return message.scriptParameterType != nullptr ? message.scriptParameterType : "";
}

bool AcceptsMessageParameter(const MessageDefinition& message, ScriptingClass parameter)
{
    const CommonScriptingClasses& classes = CommonClassesOrEmpty();
    const int32_t kind = message.parameterKind;
    if (parameter == nullptr)
        return false;
    if (message.scriptParameterType != nullptr && classes.engineObject != nullptr)
    {
        ScriptingImage image = ScriptingClassGetImage(classes.engineObject);
        if (parameter == ScriptingClassFromName(image, "KestoEngine", message.scriptParameterType))
            return true;
    }
    if (parameter == classes.systemObject)
        return true;
    if (kind == kMessageParameterCollision2D && parameter == classes.collision2D)
        return true;
    if (kind == kMessageParameterCollision && parameter == classes.collision)
        return true;
    if (kind > kMessageParameterNone && kind < ClassRegistry::kClassCount)
    {
        const int32_t parameterClassID = ScriptingClassToClassID(parameter);
        if (IsDerivedFromChecked(kind, parameterClassID))
            return true;
    }
    if (kind == kMessageParameterScriptObject)
        return true;
    return (parameter == classes.systemBoolean && kind == kMessageParameterBool) ||
           (parameter == classes.systemInt32 && kind == kMessageParameterInt) ||
           (parameter == classes.systemSingle && kind == kMessageParameterFloat);
}

void FillMessageSlot(MonoScriptCache& cache, int32_t slot, const MessageDefinition& message, ScriptingMethod method,
                     Object* context)
{
    const std::string header = std::string("Script error: ") + message.name + "\n";
    const char* const footer = "The message will be ignored.";
    const int count = ScriptingMethodGetParamCount(method);
    if (count >= 2)
    {
        ReportScriptCacheError(header + "The message must have 0 or 1 parameters.\n" + footer, __LINE__, context);
        return;
    }
    if (count == 1)
    {
        if (message.parameterKind == kMessageParameterNone)
        {
            ReportScriptCacheError(header + "The message may not have any parameters.\n" + footer, __LINE__, context);
            return;
        }
        if (!AcceptsMessageParameter(message, ParameterClass(method, 0)))
        {
            ReportScriptCacheError(header + "This message parameter has to be of type: " +
                                       ExpectedMessageParameterName(message) + "\n" + footer,
                                   __LINE__, context);
            return;
        }
    }
    cache.methods[slot] = method;
}

void BuildMethods(MonoScriptCache& cache, Object* context)
{
    std::vector<ScriptingMethod> collected;
    CollectScriptingMethods(cache.klass, collected, kScriptingMethodSkipStatic);
    for (ScriptingMethod method : collected)
        cache.methodNames.emplace(ScriptingMethodGetName(method), method);

    const MessageHandlerTable* table = GetMessageHandlerTable();
    const int32_t messageCount = table != nullptr ? table->GetMessageCount() : 0;
    cache.methods.assign(static_cast<size_t>(kFixedScriptMessageCount + messageCount), kNullScriptingMethod);

    for (int32_t slot = 0; slot < kFixedScriptMessageCount; ++slot)
    {
        auto found = cache.methodNames.find(kScriptMessageSlotNames[slot]);
        if (found != cache.methodNames.end())
            FillFixedSlot(cache, slot, found->second, context);
    }
    for (int32_t messageID = 0; messageID < messageCount; ++messageID)
    {
        const MessageDefinition message = table->GetDefinition(messageID);
        if ((message.options & kMessageSendToScripts) == 0)
            continue;
        auto found = cache.methodNames.find(message.name);
        if (found != cache.methodNames.end())
            FillMessageSlot(cache, kFixedScriptMessageCount + messageID, message, found->second, context);
    }
}

MonoScriptCache* NewScriptCache()
{
    void* storage = MemoryAllocate(sizeof(MonoScriptCache), alignof(MonoScriptCache), kMemScriptManager,
                                   kAllocateOptionNone, __FILE__, __LINE__);
    return storage != nullptr ? new (storage) MonoScriptCache() : nullptr;
}
} // namespace

const char* const kScriptMessageSlotNames[kFixedScriptMessageCount] = {
    "Update",       "LateUpdate",    "FixedUpdate",  "Awake",
    "Start",        "Main",          "OnRenderObject", "OnEnable",
    "OnDisable",    "OnDisableINTERNAL", "Start",    "Main",
    "OnRenderImage", "OnDrawGizmos", "OnGUI",        "OnValidate",
    "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
    "OnDidApplyAnimationProperties",
};

std::string BuildScriptCacheKey(ScriptingClass klass)
{
    if (klass == nullptr)
        return kClassNotFoundKey;
    return FormatString("%s:%s:%s", ScriptingClassGetImageName(klass), ScriptingClassGetNamespace(klass),
                        ScriptingClassGetName(klass));
}

uint32_t HashScriptCacheKey(const std::string& key)
{
    return MurmurHash2A(key.data(), key.size(), kScriptCacheKeySeed);
}

MonoScriptCache* MonoScriptCache::Build(ScriptingClass klass, bool /*isEditorScript*/, Object* context)
{
    ScriptCacheRegistryLock lock;
    const uint32_t keyHash = HashScriptCacheKey(BuildScriptCacheKey(klass));
    if (MonoScriptCache* registered = FindScriptCache(keyHash))
        return registered;

    MonoScriptCache* cache = NewScriptCache();
    if (cache == nullptr)
        return nullptr;
    cache->klass = klass;
    cache->keyHash = keyHash;
    cache->scriptType = DecideScriptType(klass);
    if (cache->scriptType == kScriptTypeMonoBehaviour || cache->scriptType == kScriptTypeScriptableObject)
        BuildMethods(*cache, context);
    // Entered at once with the build's reference as the registry's own, so that a build on
    // the other thread between this return and the caller's retain finds this cache instead
    // of making a second one for the same class. Without a registry there is no such
    // reference, and the last user's release destroys the cache.
    if (MonoManagerSingletonIfExists() != nullptr)
        RegisterScriptCache(cache);
    else
        cache->refCount.store(0);
    return cache;
}

void MonoScriptCache::RetainAndRegister(MonoScriptCache* cache)
{
    assert(cache != nullptr);
    ScriptCacheRegistryLock lock;
    cache->refCount.fetch_add(1);
    RegisterScriptCache(cache);
}

void MonoScriptCache::Release(MonoScriptCache* cache)
{
    if (cache == nullptr)
        return;
    // Under the registry lock, so that a build cannot hand out the cache between the drop of
    // the last user reference and the registry letting it go.
    ScriptCacheRegistryLock lock;
    const int32_t remaining = cache->refCount.fetch_sub(1) - 1;
    if (remaining > 0)
        ReleaseScriptCacheEntry(cache->keyHash);
    else
        Destroy(cache);
}

void MonoScriptCache::Destroy(MonoScriptCache* cache)
{
    if (cache == nullptr)
        return;
    if (void* commands = cache->serializationCommands.exchange(nullptr))
    {
        if (cache->serializationCommandsDeleter != nullptr)
            cache->serializationCommandsDeleter(commands);
    }
    cache->~MonoScriptCache();
    MemoryFree(cache, kMemScriptManager);
}

bool IsValidScriptType(int32_t scriptType)
{
    return scriptType == kScriptTypeMonoBehaviour || scriptType == kScriptTypeScriptableObject ||
           scriptType == kScriptTypeEditorScriptableObject;
}

std::string GetScriptTypeWarning(int32_t scriptType, const std::string& className)
{
    const char* const name = className.empty() ? "Unknown" : className.c_str();
    switch (scriptType)
    {
    case kScriptTypeNotInitialized:
        return FormatString("The class named '%s' is not yet initialized!", name);
    case kScriptTypeClassNotDerived:
        return FormatString("The class named '%s' is not derived from MonoBehaviour or ScriptableObject!", name);
    case kScriptTypeClassMissing:
        return FormatString("The class named '%s' does not exist!", name);
    case kScriptTypeClassIsAbstract:
        return FormatString("The class named '%s' is abstract. The script class can't be abstract!", name);
    case kScriptTypeClassIsInterface:
        return FormatString("The class named '%s' is an interface. The script can't be an interface!", name);
    case kScriptTypeClassIsGeneric:
        return FormatString("The class named '%s' is generic. Generic MonoBehaviours are not supported!", name);
    case kScriptTypeScriptMissing:
        return "The referenced script on this Behaviour is missing!";
    default:
        return std::string();
    }
}

bool CheckScriptMethodSignature(ScriptingMethod method, ScriptingClass klass, const ScriptingClass* expected,
                                int count, Object* context)
{
    const char* const className = klass != nullptr ? ScriptingClassGetName(klass) : "";
    const char* const methodName = ScriptingMethodGetName(method);
    if (ScriptingMethodGetParamCount(method) != count)
    {
        const std::string header = FormatString("Script error (%s): %s.\n", className, methodName);
        ReportScriptCacheError(FormatString("%sThe function must have exactly %i parameters.\n%s", header.c_str(),
                                            count, "The function will be ignored."),
                               __LINE__, context);
        return false;
    }
    const ScriptingClass systemObject = CommonClassesOrEmpty().systemObject;
    for (int k = 0; k < count; ++k)
    {
        const ScriptingClass parameter = ParameterClass(method, k);
        const bool matches = parameter != nullptr &&
                             (parameter == systemObject ||
                              (expected[k] != nullptr && ScriptingClassIsSubclassOf(expected[k], parameter)));
        if (matches)
            continue;
        std::string text = FormatString("Script error(%s): %s.\n", className, methodName);
        text += "The function parameters have to be of type: ";
        for (int e = 0; e < count; ++e)
        {
            if (e > 0)
                text += " and ";
            text += expected[e] != nullptr ? ScriptingClassGetName(expected[e]) : "";
        }
        text += ".\nThe function will be ignored.";
        ReportScriptCacheError(text, __LINE__, context);
        return false;
    }
    return true;
}
