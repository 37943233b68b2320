#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Core/Object.h"

#include <cstdint>

namespace KestoEngine
{
// An animation event record behind m_Ptr. One a script makes owns its record and frees it in
// its finaliser; one the engine hands to an event method points at the clip's record only for
// the duration of that call.
struct AnimationEvent : lintra::Object
{
    LINTRA_OBJECT(AnimationEvent, lintra::Object)
    intptr_t m_Ptr;
    int32_t m_OwnsData;

    void ctor();
    void Create();
    void Destroy();
    void Finalize() override;

    float get_time();
    void set_time(float value);
    lintra::String* get_functionName();
    void set_functionName(lintra::String* value);
    lintra::String* get_stringParameter();
    void set_stringParameter(lintra::String* value);
    // The same record field as stringParameter.
    lintra::String* get_data();
    void set_data(lintra::String* value);
    float get_floatParameter();
    void set_floatParameter(float value);
    int32_t get_intParameter();
    void set_intParameter(int32_t value);
    int32_t get_messageOptions();
    void set_messageOptions(int32_t value);
    KestoEngine::Object* get_objectReferenceParameter();
    void set_objectReferenceParameter(KestoEngine::Object* value);
    // The state that fired the event, null for events scripts made.
    AnimationState* get_animationState();
};

void LinkAnimationEventClasses();
} // namespace KestoEngine
