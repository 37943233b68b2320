#include "Modules/Animation/AnimationBindingCache.h"

#include "Modules/Animation/AnimationPathHash.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"
#include "Runtime/Objects/Transform.h"

#include <new>

static_assert(AnimationBindingCache::kClassTableCount == ClassRegistry::kClassCount);

namespace
{
AnimationBindingCache* g_Cache = nullptr;

constexpr int32_t kGameObjectClassID = 1;
constexpr int32_t kAnimatorClassID = 95;

bool ToBool(float value)
{
    return value > 0.001f || value < -0.001f;
}
} // namespace

AnimationBindingCache::AnimationBindingCache() : m_IsActiveHash(ComputeCrc32("m_IsActive")) {}

AnimationBindingCache::~AnimationBindingCache()
{
    for (ClassPropertyTable*& table : m_ClassTables)
    {
        DestroyClassPropertyTable(table);
        table = nullptr;
    }
    FreeScriptTables();
}

void AnimationBindingCache::FreeScriptTables()
{
    for (ClassPropertyTable* table : m_ScriptTables)
        DestroyClassPropertyTable(table);
    m_ScriptTables.clear();
}

void AnimationBindingCache::ClearScriptTables()
{
    if (g_Cache != nullptr)
        g_Cache->FreeScriptTables();
}

const ClassPropertyTable* AnimationBindingCache::GetClassTable(int32_t classID) const
{
    return classID >= 0 && classID < kClassTableCount ? m_ClassTables[classID] : nullptr;
}

void AnimationBindingCache::RegisterCustomBinding(AnimationBindingCache&, int32_t classID, int32_t customType,
                                                  IAnimationBinding* binding)
{
    RegisterCustomAnimationBinding(classID, customType, binding);
}

int32_t AnimationBindingCache::BindGeneric(const GenericBinding& binding, Transform& transform, CurveTarget& target)
{
    if (binding.customType != 0)
        return BindCustom(binding, transform, target);
    switch (binding.classID)
    {
    case MonoBehaviour::kClassID: return BindScriptProperty(binding, transform, target);
    // Such curves drive the animator itself.
    case kAnimatorClassID: return kBoundTypeFloat;
    case kGameObjectClassID:
        // The root's own activity is never animated.
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return -1;
        target = {0, kCurveTargetGameObjectActive, nullptr, transform.GetGameObject()};
        return kBoundTypeBool;
    default: return BindComponentProperty(binding, transform, target);
    }
}

int32_t AnimationBindingCache::BindObjectReference(const GenericBinding& binding, Transform& transform,
                                                   CurveTarget& target)
{
    if (binding.customType != 0)
        return BindCustom(binding, transform, target);
    if (binding.classID == MonoBehaviour::kClassID)
        return BindScriptProperty(binding, transform, target);
    return -1;
}

int32_t AnimationBindingCache::BindComponentProperty(const GenericBinding& binding, Transform& transform,
                                                     CurveTarget& target)
{
    // Class IDs come from clip files: one outside the registry names no component.
    GameObject* gameObject = transform.GetGameObject();
    if (gameObject == nullptr || binding.classID >= kClassTableCount)
        return -1;
    Component* component = gameObject->FindComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return -1;
    ClassPropertyTable*& table = m_ClassTables[binding.classID];
    if (table == nullptr)
        table = BuildClassPropertyTable(binding.classID, nullptr, nullptr, *component);
    return table->Bind(binding, *component, reinterpret_cast<uint8_t*>(component), target);
}

int32_t AnimationBindingCache::BindScriptProperty(const GenericBinding& binding, Transform& transform,
                                                  CurveTarget& target)
{
    GameObject* gameObject = transform.GetGameObject();
    Component* component = gameObject != nullptr
                               ? FindComponentOfClassOrScript(*gameObject, MonoBehaviour::kClassID,
                                                              ResolveBindingScript(binding))
                               : nullptr;
    auto* behaviour = static_cast<MonoBehaviour*>(component);
    ScriptingObject instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    if (instance == nullptr)
    {
        target.kind = kCurveTargetUnbound;
        return -1;
    }
    ScriptingClass scriptClass = behaviour->GetScriptClass();
    ClassPropertyTable* table = nullptr;
    for (ClassPropertyTable* candidate : m_ScriptTables)
        if (candidate->scriptClass == scriptClass)
        {
            table = candidate;
            break;
        }
    if (table == nullptr)
    {
        table = BuildClassPropertyTable(MonoBehaviour::kClassID, instance, scriptClass, *behaviour);
        m_ScriptTables.push_back(table);
    }
    return table->Bind(binding, *behaviour, reinterpret_cast<uint8_t*>(instance), target);
}

int32_t AnimationBindingCache::BindCustom(const GenericBinding& binding, Transform& transform, CurveTarget& target)
{
    GameObject* gameObject = transform.GetGameObject();
    if (gameObject == nullptr || binding.classID >= kClassTableCount)
        return -1;
    Component* component = binding.classID == MonoBehaviour::kClassID
                               ? FindComponentOfClassOrScript(*gameObject, MonoBehaviour::kClassID,
                                                              ResolveBindingScript(binding))
                               : gameObject->FindComponentDerivedFrom(binding.classID);
    IAnimationBinding* custom = GetCustomAnimationBinding(binding.customType);
    if (custom == nullptr || component == nullptr)
        return -1;
    // A stored binding may name a class the custom binding does not serve: it would be handed
    // an object of another type to read and write as its own.
    const int32_t servedClass = GetCustomAnimationBindingClassID(binding.customType);
    if (servedClass != 0 && !IsDerivedFrom(component->GetClassID(), servedClass))
        return -1;
    CurveTarget local{0, binding.customType, custom, component};
    const int32_t result = custom->Bind(*component, binding, local);
    if (result != -1)
        target = local;
    return result;
}

AnimationBindingCache* GetAnimationBindingCache()
{
    return g_Cache;
}

void CreateAnimationBindingCache()
{
    if (g_Cache != nullptr)
        return;
    BuildCrc32Table();
    void* block = MemoryAllocate(sizeof(AnimationBindingCache), 16, kMemAnimation, kAllocateOptionNone, __FILE__, __LINE__);
    g_Cache = new (block) AnimationBindingCache();
    GetGlobalCallbacks()[GlobalCallbacks::kAnimationBindings].Register(&AnimationBindingCache::ClearScriptTables);
}

void DestroyAnimationBindingCache()
{
    if (g_Cache == nullptr)
        return;
    GetGlobalCallbacks()[GlobalCallbacks::kAnimationBindings].Unregister(&AnimationBindingCache::ClearScriptTables);
    g_Cache->~AnimationBindingCache();
    MemoryFree(g_Cache, kMemAnimation);
    g_Cache = nullptr;
}

Object* ResolveBindingScript(const GenericBinding& binding)
{
    Object* script = binding.script;
    if (script == nullptr || !IsDerivedFrom(script->GetClassID(), MonoScript::kClassID))
        return nullptr;
    return script;
}

Component* FindComponentOfClassOrScript(GameObject& gameObject, int32_t classID, Object* script)
{
    if (classID != MonoBehaviour::kClassID)
        return gameObject.FindComponentDerivedFrom(classID);
    if (script == nullptr)
        return nullptr;
    ScriptingClass scriptClass = static_cast<MonoScript*>(script)->GetClass();
    if (scriptClass == nullptr)
        return nullptr;
    for (size_t index = 0; index < gameObject.GetComponentCount(); ++index)
    {
        if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(index), MonoBehaviour::kClassID))
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentAtIndex(index));
        ScriptingObject instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance != nullptr && ScriptingObjectGetClass(instance) == scriptClass)
            return behaviour;
    }
    return nullptr;
}

float GetCurveTargetFloat(const CurveTarget& target)
{
    switch (target.kind)
    {
    case kCurveTargetFloat: return *reinterpret_cast<const float*>(target.address);
    case kCurveTargetBoolByte: return *reinterpret_cast<const uint8_t*>(target.address) != 0 ? 1.0f : 0.0f;
    case kCurveTargetGameObjectActive: return static_cast<GameObject*>(target.target)->IsActive() ? 1.0f : 0.0f;
    default: return target.binding != nullptr ? target.binding->ReadFloat(target) : 0.0f;
    }
}

bool SetCurveTargetFloat(const CurveTarget& target, float value)
{
    switch (target.kind)
    {
    case kCurveTargetGameObjectActive:
        static_cast<GameObject*>(target.target)->SetActive(ToBool(value));
        return false;
    case kCurveTargetBoolByte:
    {
        auto* byte = reinterpret_cast<uint8_t*>(target.address);
        const uint8_t stored = ToBool(value) ? 1 : 0;
        const bool changed = *byte != stored;
        *byte = stored;
        return changed;
    }
    case kCurveTargetFloat:
    {
        auto* field = reinterpret_cast<float*>(target.address);
        const bool changed = *field != value;
        *field = value;
        return changed;
    }
    default:
        if (target.binding != nullptr)
            target.binding->WriteFloat(target, value);
        return false;
    }
}

int32_t GetCurveTargetReference(const CurveTarget& target)
{
    if (target.kind == kCurveTargetScriptReference)
        return ScriptingObjectGetInstanceID(*reinterpret_cast<ScriptingObjectPtr*>(target.address));
    return target.binding != nullptr ? target.binding->ReadReference(target) : 0;
}

bool SetCurveTargetReference(const CurveTarget& target, int32_t instanceID)
{
    if (target.kind == kCurveTargetScriptReference)
    {
        auto* field = reinterpret_cast<ScriptingObjectPtr*>(target.address);
        Object* object = instanceID != 0 ? static_cast<Object*>(PPtr<Object>(instanceID)) : nullptr;
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
        const bool changed = *field != wrapper;
        *field = wrapper;
        return changed;
    }
    if (target.binding != nullptr)
        target.binding->WriteReference(target, instanceID);
    return false;
}
