#include "Modules/Animation/AnimationEventFiring.h"

#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animation/AnimationEvent.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"

namespace
{
constexpr const char* kAnimationEventFile = "Modules/Animation/AnimationEventFiring.cpp";

// Element-type codes of method parameters.
constexpr int kTypeInt32 = 0x08;
constexpr int kTypeSingle = 0x0c;
constexpr int kTypeString = 0x0e;

enum class ArgumentKind
{
    None,
    Float,
    Int,
    String,
    Event,
    Object,
    Unsupported,
};

ArgumentKind ArgumentKindOf(ScriptingMethod method, ScriptingClass& parameterClass)
{
    const int count = ScriptingMethodGetParamCount(method);
    if (count == 0)
        return ArgumentKind::None;
    if (count > 1)
        return ArgumentKind::Unsupported;
    const ScriptingType type = ScriptingMethodGetParamType(method, 0);
    const int code = ScriptingTypeGetTypeCode(type);
    parameterClass = ScriptingTypeGetClass(type);
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (code == kTypeSingle)
        return ArgumentKind::Float;
    if (code == kTypeInt32)
        return ArgumentKind::Int;
    if (code == kTypeString)
        return ArgumentKind::String;
    if (parameterClass != nullptr && parameterClass == common.animationEvent)
        return ArgumentKind::Event;
    if (parameterClass != nullptr && common.engineObject != nullptr &&
        IsClassOrSubclassOf(parameterClass, common.engineObject))
        return ArgumentKind::Object;
    if (parameterClass != nullptr && ScriptingClassIsEnum(parameterClass))
        return ArgumentKind::Int;
    return ArgumentKind::Unsupported;
}

// The wrapper of the referenced object, or null when there is none or when its class is not
// the parameter's: a method must never receive an object of another class.
ScriptingObject ObjectArgument(const AnimationEvent& event, ScriptingClass parameterClass)
{
    ScriptingObject wrapper = GetOrCreateScriptingWrapperForInstanceID(event.objectReferenceParameter.GetInstanceID());
    if (wrapper == nullptr || !IsClassOrSubclassOf(ScriptingObjectGetClass(wrapper), parameterClass))
        return nullptr;
    return wrapper;
}

void DeliverToBehaviour(AnimationEvent& event, AnimationState* state, MonoBehaviour& behaviour)
{
    const ScriptingMethod method = behaviour.FindMethodByName(event.functionName.c_str());
    if (method == kNullScriptingMethod)
        return;
    ScriptingClass parameterClass = nullptr;
    const ArgumentKind kind = ArgumentKindOf(method, parameterClass);
    if (kind == ArgumentKind::Unsupported)
    {
        const std::string message = FormatString(
            "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
            "parameter can only be: string, float, int, enum, Object and AnimationEvent.",
            event.functionName.c_str(), behaviour.GetScriptClassName().c_str());
        ReportLogMessage(message.c_str(), 0, kAnimationEventFile, __LINE__, kLogModeError, behaviour.GetInstanceID());
        return;
    }

    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    KestoEngine::AnimationEvent* managedEvent = nullptr;
    switch (kind)
    {
    case ArgumentKind::Float:
        invocation.AddFloat(event.floatParameter);
        break;
    case ArgumentKind::Int:
        invocation.AddInt(event.intParameter);
        break;
    case ArgumentKind::String:
        invocation.AddString(event.data.c_str());
        break;
    case ArgumentKind::Event:
        managedEvent = reinterpret_cast<KestoEngine::AnimationEvent*>(ScriptingObjectNew(parameterClass));
        if (managedEvent != nullptr)
        {
            managedEvent->m_Ptr = reinterpret_cast<intptr_t>(&event);
            managedEvent->m_OwnsData = 0;
        }
        invocation.AddObject(managedEvent);
        break;
    case ArgumentKind::Object:
        invocation.AddObject(ObjectArgument(event, parameterClass));
        break;
    default:
        break;
    }

    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    event.stateSender = state;
    ScriptingException exception = nullptr;
    ScriptingObject result = invocation.Invoke(&exception);
    SetImmediateDestroyForbidden(wasForbidden);
    event.stateSender = nullptr;
    // The record is the clip's: a script keeping the object past this call must not reach it.
    if (managedEvent != nullptr)
        managedEvent->m_Ptr = 0;
    if (result != nullptr && exception == nullptr)
        behaviour.StartCoroutineIfEnumerator(method, result);
}
} // namespace

void FireAnimationEvent(AnimationEvent& event, AnimationState* state, Component* component)
{
    if (component == nullptr)
        return;
    GameObject* gameObject = component->GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    // Read again each turn: a script may add components.
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* candidate = gameObject->GetComponentAtIndex(i);
        if (candidate == nullptr || !IsDerivedFrom(candidate->GetClassID(), MonoBehaviour::kClassID))
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(candidate);
        if (behaviour->GetInstance() == nullptr)
            continue;
        DeliverToBehaviour(event, state, *behaviour);
    }
}

void AnimationClip::FireAnimationEvents(Component* target, float fromTime, float toTime)
{
    if (fromTime == toTime || m_Events.empty())
        return;
    // Indexes, not iterators: a handler may not grow the list, but a copy of the count keeps the
    // walk bounded whatever it does.
    const size_t count = m_Events.size();
    if (fromTime < toTime)
    {
        if (fromTime == 0.0f && m_Events[0].time == 0.0f)
            FireAnimationEvent(m_Events[0], nullptr, target);
        for (size_t i = 0; i < count && i < m_Events.size(); ++i)
            if (m_Events[i].time > fromTime && m_Events[i].time <= toTime)
                FireAnimationEvent(m_Events[i], nullptr, target);
        return;
    }
    for (size_t i = 0; i < count && i < m_Events.size(); ++i)
        if (m_Events[i].time > fromTime)
            FireAnimationEvent(m_Events[i], nullptr, target);
    for (size_t i = 0; i < count && i < m_Events.size(); ++i)
        if (m_Events[i].time < toTime)
            FireAnimationEvent(m_Events[i], nullptr, target);
}
