#include "ScriptingAPI/Animation/AnimationEvent.h"

#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(AnimationEvent, "KestoEngine.dll", "KestoEngine", "AnimationEvent", lintra::Object,
             lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_FIELD(m_OwnsData, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Create, lintra::kMethodPrivate)
    LINTRA_METHOD(Destroy, lintra::kMethodPrivate)
    LINTRA_METHOD(get_time, lintra::kMethodPublic)
    LINTRA_METHOD(set_time, lintra::kMethodPublic)
    LINTRA_METHOD(get_functionName, lintra::kMethodPublic)
    LINTRA_METHOD(set_functionName, lintra::kMethodPublic)
    LINTRA_METHOD(get_stringParameter, lintra::kMethodPublic)
    LINTRA_METHOD(set_stringParameter, lintra::kMethodPublic)
    LINTRA_METHOD(get_data, lintra::kMethodPublic)
    LINTRA_METHOD(set_data, lintra::kMethodPublic)
    LINTRA_METHOD(get_floatParameter, lintra::kMethodPublic)
    LINTRA_METHOD(set_floatParameter, lintra::kMethodPublic)
    LINTRA_METHOD(get_intParameter, lintra::kMethodPublic)
    LINTRA_METHOD(set_intParameter, lintra::kMethodPublic)
    LINTRA_METHOD(get_messageOptions, lintra::kMethodPublic)
    LINTRA_METHOD(set_messageOptions, lintra::kMethodPublic)
    LINTRA_METHOD(get_objectReferenceParameter, lintra::kMethodPublic)
    LINTRA_METHOD(set_objectReferenceParameter, lintra::kMethodPublic)
    LINTRA_METHOD(get_animationState, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkAnimationEventClasses()
{
}

void AnimationEvent::ctor()
{
    m_OwnsData = 1;
    Create();
}

void AnimationEvent::Create()
{
    static void (*s_Function)(AnimationEvent*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AnimationEvent::Create()")(this);
}

void AnimationEvent::Destroy()
{
    static void (*s_Function)(AnimationEvent*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AnimationEvent::Destroy()")(this);
}

void AnimationEvent::Finalize()
{
    lintra::TryFinally(
        [this] {
            // Records the engine handed out belong to their clips.
            if (m_OwnsData != 0)
                Destroy();
        },
        [this] { lintra::Object::Finalize(); });
}

namespace
{
template <class Result, class... Arguments>
Result CallEventBinding(Result (*&slot)(AnimationEvent*, Arguments...), const char* signature, AnimationEvent* self,
                        Arguments... arguments)
{
    return BindInternalCall(slot, signature)(self, arguments...);
}
} // namespace

float AnimationEvent::get_time()
{
    static float (*s_Function)(AnimationEvent*) = nullptr;
    return CallEventBinding(s_Function, "KestoEngine.AnimationEvent::get_time()", this);
}

void AnimationEvent::set_time(float value)
{
    static void (*s_Function)(AnimationEvent*, float) = nullptr;
    CallEventBinding(s_Function, "KestoEngine.AnimationEvent::set_time(System.Single)", this, value);
}

lintra::String* AnimationEvent::get_functionName()
{
    static lintra::String* (*s_Function)(AnimationEvent*) = nullptr;
    return CallEventBinding(s_Function, "KestoEngine.AnimationEvent::get_functionName()", this);
}

void AnimationEvent::set_functionName(lintra::String* value)
{
    static void (*s_Function)(AnimationEvent*, lintra::String*) = nullptr;
    CallEventBinding(s_Function, "KestoEngine.AnimationEvent::set_functionName(System.String)", this, value);
}

lintra::String* AnimationEvent::get_stringParameter()
{
    static lintra::String* (*s_Function)(AnimationEvent*) = nullptr;
    return CallEventBinding(s_Function, "KestoEngine.AnimationEvent::get_stringParameter()", this);
}

void AnimationEvent::set_stringParameter(lintra::String* value)
{
    static void (*s_Function)(AnimationEvent*, lintra::String*) = nullptr;
    CallEventBinding(s_Function, "KestoEngine.AnimationEvent::set_stringParameter(System.String)", this, value);
}

lintra::String* AnimationEvent::get_data()
{
    static lintra::String* (*s_Function)(AnimationEvent*) = nullptr;
    return CallEventBinding(s_Function, "KestoEngine.AnimationEvent::get_data()", this);
}

void AnimationEvent::set_data(lintra::String* value)
{
    static void (*s_Function)(AnimationEvent*, lintra::String*) = nullptr;
    CallEventBinding(s_Function, "KestoEngine.AnimationEvent::set_data(System.String)", this, value);
}

float AnimationEvent::get_floatParameter()
{
    static float (*s_Function)(AnimationEvent*) = nullptr;
    return CallEventBinding(s_Function, "KestoEngine.AnimationEvent::get_floatParameter()", this);
}

void AnimationEvent::set_floatParameter(float value)
{
    static void (*s_Function)(AnimationEvent*, float) = nullptr;
    CallEventBinding(s_Function, "KestoEngine.AnimationEvent::set_floatParameter(System.Single)", this, value);
}

int32_t AnimationEvent::get_intParameter()
{
    static int32_t (*s_Function)(AnimationEvent*) = nullptr;
    return CallEventBinding(s_Function, "KestoEngine.AnimationEvent::get_intParameter()", this);
}

void AnimationEvent::set_intParameter(int32_t value)
{
    static void (*s_Function)(AnimationEvent*, int32_t) = nullptr;
    CallEventBinding(s_Function, "KestoEngine.AnimationEvent::set_intParameter(System.Int32)", this, value);
}

int32_t AnimationEvent::get_messageOptions()
{
    static int32_t (*s_Function)(AnimationEvent*) = nullptr;
    return CallEventBinding(s_Function, "KestoEngine.AnimationEvent::get_messageOptions()", this);
}

void AnimationEvent::set_messageOptions(int32_t value)
{
    static void (*s_Function)(AnimationEvent*, int32_t) = nullptr;
    CallEventBinding(s_Function, "KestoEngine.AnimationEvent::set_messageOptions(KestoEngine.SendMessageOptions)", this,
                     value);
}

KestoEngine::Object* AnimationEvent::get_objectReferenceParameter()
{
    static KestoEngine::Object* (*s_Function)(AnimationEvent*) = nullptr;
    return CallEventBinding(s_Function, "KestoEngine.AnimationEvent::get_objectReferenceParameter()", this);
}

void AnimationEvent::set_objectReferenceParameter(KestoEngine::Object* value)
{
    static void (*s_Function)(AnimationEvent*, KestoEngine::Object*) = nullptr;
    CallEventBinding(s_Function, "KestoEngine.AnimationEvent::set_objectReferenceParameter(KestoEngine.Object)", this,
                     value);
}

AnimationState* AnimationEvent::get_animationState()
{
    static AnimationState* (*s_Function)(AnimationEvent*) = nullptr;
    return CallEventBinding(s_Function, "KestoEngine.AnimationEvent::get_animationState()", this);
}
} // namespace KestoEngine
