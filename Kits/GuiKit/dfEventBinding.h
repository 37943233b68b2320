#pragma once

#include "Kits/ClassLibrary/System/Reflection.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdint>

// A binding kept with the scene: when the source (a control or a tween) raises the named event
// ("MouseDown", "MouseUp", "Click", "TweenCompleted"), the named method of the named component
// on the target object runs. A method that takes the event's arguments is preferred, else one
// without parameters. References are scene references, so a binding inside a prefab points
// into the copy after Instantiate.
struct dfEventBinding : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(dfEventBinding, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Component*, sourceComponent)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, eventName)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, targetObject)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, targetComponent)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, targetMethod)
    // Resolved on first use (not serialized).
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Component*, resolvedTarget)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, System::Reflection::MethodInfo*, resolvedMethod)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, resolvedWithArguments)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, reportedBroken)

    static lintra::List<dfEventBinding*>* s_Active;

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnEnable)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDisable)

    // Calls the bound method with the event's two arguments (or none). A missing target,
    // component or method is logged once for this binding, and nothing runs.
    void Invoke(lintra::ClassInfo* firstType, lintra::Object* first, lintra::ClassInfo* secondType, lintra::Object* second);
};

// Raises `eventName` of `source`: every enabled binding of that source and event, in the order
// they were enabled.
void RaiseBoundEvent(KestoEngine::Component* source, const char* eventName, lintra::ClassInfo* firstType,
                     lintra::Object* first, lintra::ClassInfo* secondType, lintra::Object* second);

// Calls `methodName` on every script component of the object, preferring an overload that takes
// (first's class, second's class), else one without parameters. Answers whether any received it.
bool SendGuiMessage(KestoEngine::GameObject* target, const char* methodName, lintra::ClassInfo* firstType,
                    lintra::Object* first, lintra::ClassInfo* secondType, lintra::Object* second);

void LinkEventBindingClasses();
