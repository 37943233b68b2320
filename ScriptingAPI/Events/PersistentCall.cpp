#include "ScriptingAPI/Events/PersistentCall.h"

#include "Kits/ClassLibrary/System/Reflection.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Events/InvokableCall.h"
#include "ScriptingAPI/Events/KestoEventBase.h"

namespace KestoEngine::Events
{
static const lintra::ClassDefinition& s_PersistentListenerMode = lintra::DefineValueType<PersistentListenerMode>(
    kEventsImage, kEventsNamespace, "PersistentListenerMode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_KestoEventCallState = lintra::DefineValueType<KestoEventCallState>(
    kEventsImage, kEventsNamespace, "KestoEventCallState", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(PersistentCall, kEventsImage, kEventsNamespace, "PersistentCall", lintra::Object, lintra::kClassSerializable)
    LINTRA_FIELD(m_Target, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "instance")
    LINTRA_FIELD(m_MethodName, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "methodName")
    LINTRA_FIELD(m_Mode, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "mode")
    LINTRA_FIELD(m_Arguments, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "arguments")
    LINTRA_FIELD(m_CallState, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_Enabled")
        LINTRA_ATTR(FormerlySerializedAsAttribute, "enabled")
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_target, lintra::kMethodPublic)
    LINTRA_METHOD(get_methodName, lintra::kMethodPublic)
    LINTRA_METHOD(get_mode, lintra::kMethodPublic)
    LINTRA_METHOD(get_arguments, lintra::kMethodPublic)
    LINTRA_METHOD(IsValid, lintra::kMethodPublic)
    LINTRA_METHOD(GetRuntimeCall, lintra::kMethodPublic)
    LINTRA_METHOD(GetObjectCall, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkPersistentCallClasses()
{
    (void)s_PersistentListenerMode;
    (void)s_KestoEventCallState;
}

void PersistentCall::ctor()
{
    m_Arguments = ArgumentCache::New();
    m_CallState = KestoEventCallState::RuntimeOnly;
}

PersistentCall* PersistentCall::New()
{
    auto* call = lintra::New<PersistentCall>(&lintra::ClassStorage<PersistentCall>());
    call->ctor();
    return call;
}

bool PersistentCall::IsValid()
{
    return KestoEngine::Object::op_Inequality(m_Target, nullptr) && m_MethodName != nullptr && m_MethodName->length != 0;
}

BaseInvokableCall* PersistentCall::GetRuntimeCall(KestoEventBase* theEvent)
{
    if (m_CallState == KestoEventCallState::Off || theEvent == nullptr)
        return nullptr;
    System::Reflection::MethodInfo* method = theEvent->FindMethod(this);
    if (method == nullptr)
        return nullptr;
    ArgumentCache* arguments = lintra::NotNull(m_Arguments);
    switch (m_Mode)
    {
    case PersistentListenerMode::EventDefined: return theEvent->GetDelegate(m_Target, method);
    case PersistentListenerMode::Void: return InvokableCall<>::New(m_Target, method);
    case PersistentListenerMode::Object: return GetObjectCall(m_Target, method, arguments);
    case PersistentListenerMode::Int: return CachedInvokableCall<int32_t>::New(m_Target, method, arguments->m_IntArgument);
    case PersistentListenerMode::Float:
        return CachedInvokableCall<float>::New(m_Target, method, arguments->m_FloatArgument);
    case PersistentListenerMode::String:
        return CachedInvokableCall<lintra::String*>::New(m_Target, method, arguments->m_StringArgument);
    case PersistentListenerMode::Bool: return CachedInvokableCall<bool>::New(m_Target, method, arguments->m_BoolArgument);
    }
    return nullptr;
}

lintra::Type* ObjectArgumentType(ArgumentCache* arguments)
{
    lintra::String* name = lintra::NotNull(arguments)->m_ObjectArgumentAssemblyTypeName;
    lintra::Type* objectType = TypeObjectOf<KestoEngine::Object*>();
    if (name == nullptr || name->length == 0)
        return objectType;
    lintra::Type* named = System::TypeMembers::GetType(name);
    return named != nullptr ? named : objectType;
}

BaseInvokableCall* PersistentCall::GetObjectCall(KestoEngine::Object* target, System::Reflection::MethodInfo* method,
                                                 ArgumentCache* arguments)
{
    lintra::Type* type = ObjectArgumentType(arguments);
    auto* typeArguments = lintra::NewArrayOf<lintra::Type*>(lintra::ClassOf<lintra::Type*>(), 1);
    typeArguments->Elements()[0] = type;
    lintra::Type* callType = System::TypeMembers::MakeGenericType(CachedInvokableCallDefinition(), typeArguments);
    auto* parameterTypes = lintra::NewArrayOf<lintra::Type*>(lintra::ClassOf<lintra::Type*>(), 3);
    parameterTypes->Elements()[0] = TypeObjectOf<KestoEngine::Object*>();
    parameterTypes->Elements()[1] = TypeObjectOf<System::Reflection::MethodInfo*>();
    parameterTypes->Elements()[2] = type;
    System::Reflection::ConstructorInfo* constructor = System::TypeMembers::GetConstructor(callType, parameterTypes);

    KestoEngine::Object* argument = arguments->m_ObjectArgument;
    if (KestoEngine::Object::op_Inequality(argument, nullptr) &&
        !System::TypeMembers::IsAssignableFrom(type, argument->GetType()))
        argument = nullptr;

    auto* values = NewObjectArray(3);
    values->Elements()[0] = target;
    values->Elements()[1] = method;
    values->Elements()[2] = argument;
    return lintra::As<BaseInvokableCall>(lintra::NotNull(constructor)->Invoke(values));
}
} // namespace KestoEngine::Events
