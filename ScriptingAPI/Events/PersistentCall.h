#pragma once

#include "ScriptingAPI/Events/ArgumentCache.h"
#include "ScriptingAPI/Events/BaseInvokableCall.h"

// KestoEngine.Events.PersistentCall: a listener stored with the scene, a target engine object,
// a method name and how the argument is chosen, turned into a callable listener on demand.
namespace KestoEngine::Events
{
struct KestoEventBase;

enum class PersistentListenerMode : int32_t
{
    EventDefined = 0, // the method takes the event's own arguments
    Void = 1,
    Object = 2, // one engine-object argument from the stored arguments
    Int = 3,
    Float = 4,
    String = 5,
    Bool = 6,
};

enum class KestoEventCallState : int32_t
{
    Off = 0, // never called
    EditorAndRuntime = 1,
    RuntimeOnly = 2,
};

struct PersistentCall : lintra::Object
{
    LINTRA_OBJECT(PersistentCall, lintra::Object)

    KestoEngine::Object* m_Target;
    lintra::String* m_MethodName;
    PersistentListenerMode m_Mode;
    ArgumentCache* m_Arguments;
    KestoEventCallState m_CallState;

    void ctor();
    static PersistentCall* New();

    KestoEngine::Object* get_target() { return m_Target; }
    lintra::String* get_methodName() { return m_MethodName; }
    PersistentListenerMode get_mode() { return m_Mode; }
    ArgumentCache* get_arguments() { return m_Arguments; }

    // A live target and a method name.
    bool IsValid();
    // The callable listener, or null when the call is off or its method is not found.
    BaseInvokableCall* GetRuntimeCall(KestoEventBase* theEvent);
    // A cached call of the stored object argument's declared type; an argument of a class that
    // type does not admit is passed as null.
    static BaseInvokableCall* GetObjectCall(KestoEngine::Object* target, System::Reflection::MethodInfo* method,
                                            ArgumentCache* arguments);
};

// The declared type of a stored object argument: the type its assembly-qualified name names,
// or KestoEngine.Object when the name is empty or names no type.
lintra::Type* ObjectArgumentType(ArgumentCache* arguments);

void LinkPersistentCallClasses();
} // namespace KestoEngine::Events
