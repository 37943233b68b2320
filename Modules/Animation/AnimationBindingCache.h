#pragma once
// The process-wide service that turns a clip's generic binding, on the transform its path leads
// to, into a curve target read and written every frame: game-object activity, float and boolean
// fields of native components and scripts, object-reference fields of scripts, and through the
// custom bindings everything else. Keeps one sorted field table per class and per script class.
// Main thread only.

#include "Modules/Animation/ClassPropertyTable.h"
#include "Runtime/Objects/AnimationBinding.h"

#include <array>
#include <cstdint>
#include <vector>

class Behaviour;
class Component;
class GameObject;
class MonoBehaviour;
class Transform;

class AnimationBindingCache
{
public:
    // Class IDs 0-235 cover every class of the engine.
    static constexpr int32_t kClassTableCount = 236;

    AnimationBindingCache();
    ~AnimationBindingCache();
    AnimationBindingCache(const AnimationBindingCache&) = delete;
    AnimationBindingCache& operator=(const AnimationBindingCache&) = delete;

    // Float bindings (isPPtrCurve 0) and object-reference bindings: the bind result (-1 failure).
    int32_t BindGeneric(const GenericBinding& binding, Transform& transform, CurveTarget& target);
    int32_t BindObjectReference(const GenericBinding& binding, Transform& transform, CurveTarget& target);

    int32_t BindComponentProperty(const GenericBinding& binding, Transform& transform, CurveTarget& target);
    int32_t BindScriptProperty(const GenericBinding& binding, Transform& transform, CurveTarget& target);
    // Leaves the target untouched on failure.
    int32_t BindCustom(const GenericBinding& binding, Transform& transform, CurveTarget& target);

    // The binding of a custom type (below kCustomBindingTypeCount; a later one replaces an
    // earlier one). The slots are the table renderers and scripts register into, so bindings
    // registered before the cache existed are served too.
    static void RegisterCustomBinding(AnimationBindingCache& cache, int32_t classID, int32_t customType,
                                      IAnimationBinding* binding);

    // Frees every script table (global callback array 1).
    static void ClearScriptTables();

    uint32_t GetIsActiveHash() const { return m_IsActiveHash; }
    const ClassPropertyTable* GetClassTable(int32_t classID) const;
    const std::vector<ClassPropertyTable*>& GetScriptTables() const { return m_ScriptTables; }

private:
    void FreeScriptTables();

    std::array<ClassPropertyTable*, kClassTableCount> m_ClassTables{};
    std::vector<ClassPropertyTable*> m_ScriptTables;
    uint32_t m_IsActiveHash;
};

// The cache, null before start-up creates it and after shut-down.
AnimationBindingCache* GetAnimationBindingCache();
// Start-up and shut-down entries: build the hash table, create or free the cache and put its
// script-table clearing into global callback array 1 (or take it out).
void CreateAnimationBindingCache();
void DestroyAnimationBindingCache();

// The behaviour of the game object running the script (any MonoScript object; null for none),
// for class ID 114; other class IDs give the first component derived from the class.
Component* FindComponentOfClassOrScript(GameObject& gameObject, int32_t classID, Object* script);
// The binding's script when it is a MonoScript, else null.
Object* ResolveBindingScript(const GenericBinding& binding);

// Value access; callers test that the target's kind is not 0 first.
float GetCurveTargetFloat(const CurveTarget& target);
// Any magnitude above 0.001 counts as true for booleans and activity; true when the stored
// value changed (activity and custom bindings report false).
bool SetCurveTargetFloat(const CurveTarget& target, float value);
int32_t GetCurveTargetReference(const CurveTarget& target);
bool SetCurveTargetReference(const CurveTarget& target, int32_t instanceID);
