#include "Modules/Animation/AnimationEventBindings.h"

#include "Kits/Lintra/LintraInternalCalls.h"
#include "Modules/Animation/AnimationEvent.h"
#include "Modules/Animation/AnimationState.h"
#include "Modules/Animation/LegacyAnimationBindings.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"

#include <type_traits>

namespace
{
using ManagedEvent = KestoEngine::AnimationEvent;

template <class Function>
void RegisterAnimationCall(const char* name, Function* function)
{
    static_assert(std::is_function_v<Function>, "bindings are plain functions");
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}

AnimationEvent& RecordOrThrow(ManagedEvent* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        RaiseNullReferenceException("Animation Event is out of scope");
    return *reinterpret_cast<AnimationEvent*>(self->m_Ptr);
}

void AnimationEvent_Create(ManagedEvent* self)
{
    if (self != nullptr)
        self->m_Ptr = reinterpret_cast<intptr_t>(new AnimationEvent());
}

void AnimationEvent_Destroy(ManagedEvent* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        return;
    delete reinterpret_cast<AnimationEvent*>(self->m_Ptr);
    self->m_Ptr = 0;
}

float AnimationEvent_get_time(ManagedEvent* self)
{
    return RecordOrThrow(self).time;
}

void AnimationEvent_set_time(ManagedEvent* self, float value)
{
    RecordOrThrow(self).time = value;
}

ScriptingString AnimationEvent_get_functionName(ManagedEvent* self)
{
    return ScriptingStringNew(RecordOrThrow(self).functionName.c_str());
}

void AnimationEvent_set_functionName(ManagedEvent* self, ScriptingString value)
{
    AnimationEvent& record = RecordOrThrow(self);
    record.functionName = ScriptingStringToUTF8OrEmpty(value);
}

ScriptingString AnimationEvent_get_stringParameter(ManagedEvent* self)
{
    return ScriptingStringNew(RecordOrThrow(self).data.c_str());
}

void AnimationEvent_set_stringParameter(ManagedEvent* self, ScriptingString value)
{
    AnimationEvent& record = RecordOrThrow(self);
    record.data = ScriptingStringToUTF8OrEmpty(value);
}

float AnimationEvent_get_floatParameter(ManagedEvent* self)
{
    return RecordOrThrow(self).floatParameter;
}

void AnimationEvent_set_floatParameter(ManagedEvent* self, float value)
{
    RecordOrThrow(self).floatParameter = value;
}

int32_t AnimationEvent_get_intParameter(ManagedEvent* self)
{
    return RecordOrThrow(self).intParameter;
}

void AnimationEvent_set_intParameter(ManagedEvent* self, int32_t value)
{
    RecordOrThrow(self).intParameter = value;
}

int32_t AnimationEvent_get_messageOptions(ManagedEvent* self)
{
    return RecordOrThrow(self).messageOptions;
}

void AnimationEvent_set_messageOptions(ManagedEvent* self, int32_t value)
{
    RecordOrThrow(self).messageOptions = value;
}

ScriptingObject AnimationEvent_get_objectReferenceParameter(ManagedEvent* self)
{
    return GetOrCreateScriptingWrapperForInstanceID(RecordOrThrow(self).objectReferenceParameter.GetInstanceID());
}

void AnimationEvent_set_objectReferenceParameter(ManagedEvent* self, ScriptingObjectPtr value)
{
    AnimationEvent& record = RecordOrThrow(self);
    record.objectReferenceParameter = PPtr<Object>(ScriptingObjectToObjectOfClass(value, Object::kClassID));
}

ScriptingObject AnimationEvent_get_animationState(ManagedEvent* self)
{
    AnimationState* state = RecordOrThrow(self).stateSender;
    if (state == nullptr)
        return nullptr;
    return GetOrCreateTrackedReferenceWrapper(state->GetScriptingHandleSlot(), GetCommonScriptingClasses().animationState);
}

} // namespace

void RegisterAnimationBindings()
{
    RegisterAnimationCall("KestoEngine.AnimationEvent::Create", &AnimationEvent_Create);
    RegisterAnimationCall("KestoEngine.AnimationEvent::Destroy", &AnimationEvent_Destroy);
    RegisterAnimationCall("KestoEngine.AnimationEvent::get_time", &AnimationEvent_get_time);
    RegisterAnimationCall("KestoEngine.AnimationEvent::set_time", &AnimationEvent_set_time);
    RegisterAnimationCall("KestoEngine.AnimationEvent::get_functionName", &AnimationEvent_get_functionName);
    RegisterAnimationCall("KestoEngine.AnimationEvent::set_functionName", &AnimationEvent_set_functionName);
    RegisterAnimationCall("KestoEngine.AnimationEvent::get_stringParameter", &AnimationEvent_get_stringParameter);
    RegisterAnimationCall("KestoEngine.AnimationEvent::set_stringParameter", &AnimationEvent_set_stringParameter);
    RegisterAnimationCall("KestoEngine.AnimationEvent::get_data", &AnimationEvent_get_stringParameter);
    RegisterAnimationCall("KestoEngine.AnimationEvent::set_data", &AnimationEvent_set_stringParameter);
    RegisterAnimationCall("KestoEngine.AnimationEvent::get_floatParameter", &AnimationEvent_get_floatParameter);
    RegisterAnimationCall("KestoEngine.AnimationEvent::set_floatParameter", &AnimationEvent_set_floatParameter);
    RegisterAnimationCall("KestoEngine.AnimationEvent::get_intParameter", &AnimationEvent_get_intParameter);
    RegisterAnimationCall("KestoEngine.AnimationEvent::set_intParameter", &AnimationEvent_set_intParameter);
    RegisterAnimationCall("KestoEngine.AnimationEvent::get_messageOptions", &AnimationEvent_get_messageOptions);
    RegisterAnimationCall("KestoEngine.AnimationEvent::set_messageOptions", &AnimationEvent_set_messageOptions);
    RegisterAnimationCall("KestoEngine.AnimationEvent::get_objectReferenceParameter",
                          &AnimationEvent_get_objectReferenceParameter);
    RegisterAnimationCall("KestoEngine.AnimationEvent::set_objectReferenceParameter",
                          &AnimationEvent_set_objectReferenceParameter);
    RegisterAnimationCall("KestoEngine.AnimationEvent::get_animationState", &AnimationEvent_get_animationState);
    RegisterLegacyAnimationBindings();
}
