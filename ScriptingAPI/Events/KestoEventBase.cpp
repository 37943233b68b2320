#include "ScriptingAPI/Events/KestoEventBase.h"

#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"

#include <string>

namespace KestoEngine::Events
{
using System::Reflection::MethodInfo;

// clang-format off
LINTRA_CLASS(KestoEventBase, kEventsImage, kEventsNamespace, "KestoEventBase", lintra::Object,
             lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSerializable)
    LINTRA_IMPLEMENTS(ISerializationCallbackReceiver)
    LINTRA_FIELD(m_Calls, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PersistentCalls, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_PersistentListeners")
    LINTRA_FIELD(m_TypeName, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_CallsDirty, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(OnBeforeSerialize, lintra::kMethodPublic)
    LINTRA_METHOD(OnAfterDeserialize, lintra::kMethodPublic)
    LINTRA_METHOD(DirtyPersistentCalls, lintra::kMethodPrivate)
    LINTRA_METHOD(RebuildPersistentCallsIfNeeded, lintra::kMethodPrivate)
    LINTRA_METHOD(AddCall, lintra::kMethodFamily)
    LINTRA_METHOD(RemoveListener, lintra::kMethodFamily)
    LINTRA_METHOD(Invoke, lintra::kMethodFamily)
    LINTRA_METHOD_OVERLOAD(FindMethod, MethodInfo* (Self::*)(PersistentCall*), lintra::kMethodFamily)
    LINTRA_METHOD_OVERLOAD(FindMethod, MethodInfo* (Self::*)(lintra::String*, lintra::Object*, PersistentListenerMode, lintra::Type*),
                           lintra::kMethodFamily)
    LINTRA_METHOD(GetValidMethodInfo, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindMethod_Impl, lintra::kMethodFamily | lintra::kMethodAbstract)
    LINTRA_VIRTUAL(GetDelegate, lintra::kMethodFamily | lintra::kMethodAbstract)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkKestoEventBaseClasses()
{
}

lintra::String* AssemblyQualifiedName(const lintra::ClassInfo* klass)
{
    std::string assembly = klass->image != nullptr && klass->image->fileName != nullptr ? klass->image->fileName : "";
    if (assembly.size() > 4 && assembly.compare(assembly.size() - 4, 4, ".dll") == 0)
        assembly.resize(assembly.size() - 4);
    return System::StringMembers::FromUTF8(lintra::ClassFullName(klass) + ", " + assembly +
                                           ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
}

void KestoEventBase::ctor()
{
    m_CallsDirty = true;
    m_Calls = InvokableCallList::New();
    m_PersistentCalls = PersistentCallGroup::New();
    m_TypeName = AssemblyQualifiedName(klass);
}

void KestoEventBase::OnBeforeSerialize()
{
}

void KestoEventBase::OnAfterDeserialize()
{
    DirtyPersistentCalls();
    m_TypeName = AssemblyQualifiedName(klass);
}

void KestoEventBase::DirtyPersistentCalls()
{
    lintra::NotNull(m_Calls)->ClearPersistent();
    m_CallsDirty = true;
}

void KestoEventBase::RebuildPersistentCallsIfNeeded()
{
    if (!m_CallsDirty)
        return;
    lintra::NotNull(m_PersistentCalls)->Initialize(m_Calls, this);
    m_CallsDirty = false;
}

void KestoEventBase::AddCall(BaseInvokableCall* call)
{
    lintra::NotNull(m_Calls)->AddListener(call);
}

void KestoEventBase::RemoveListener(lintra::Object* targetObj, MethodInfo* method)
{
    lintra::NotNull(m_Calls)->RemoveListener(targetObj, method);
}

void KestoEventBase::Invoke(lintra::ArrayOf<lintra::Object*>* parameters)
{
    RebuildPersistentCallsIfNeeded();
    lintra::NotNull(m_Calls)->Invoke(parameters);
}

MethodInfo* KestoEventBase::FindMethod(PersistentCall* call)
{
    lintra::NotNull(call);
    lintra::Type* argumentType = ObjectArgumentType(call->get_arguments());
    return FindMethod(call->get_methodName(), call->get_target(), call->get_mode(), argumentType);
}

MethodInfo* KestoEventBase::FindMethod(lintra::String* name, lintra::Object* listener, PersistentListenerMode mode,
                                       lintra::Type* argumentType)
{
    switch (mode)
    {
    case PersistentListenerMode::EventDefined: return FindMethod_Impl(name, listener);
    case PersistentListenerMode::Void: return GetValidMethodInfo(listener, name, TypeArrayOf<>());
    case PersistentListenerMode::Object:
    {
        auto* types = lintra::NewArrayOf<lintra::Type*>(lintra::ClassOf<lintra::Type*>(), 1);
        types->Elements()[0] = argumentType != nullptr ? argumentType : TypeObjectOf<KestoEngine::Object*>();
        return GetValidMethodInfo(listener, name, types);
    }
    case PersistentListenerMode::Int: return GetValidMethodInfo(listener, name, TypeArrayOf<int32_t>());
    case PersistentListenerMode::Float: return GetValidMethodInfo(listener, name, TypeArrayOf<float>());
    case PersistentListenerMode::String: return GetValidMethodInfo(listener, name, TypeArrayOf<lintra::String*>());
    case PersistentListenerMode::Bool: return GetValidMethodInfo(listener, name, TypeArrayOf<bool>());
    }
    return nullptr;
}

MethodInfo* KestoEventBase::GetValidMethodInfo(lintra::Object* obj, lintra::String* functionName,
                                               lintra::ArrayOf<lintra::Type*>* argumentTypes)
{
    using namespace System::Reflection;
    constexpr int32_t kFlags = BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;
    lintra::ClassInfo* root = &lintra::ClassStorage<lintra::Object>();
    for (lintra::Type* type = lintra::NotNull(obj)->GetType();
         type != nullptr && lintra::ClassFromTypeObject(type) != root; type = System::TypeMembers::get_BaseType(type))
    {
        MethodInfo* method = System::TypeMembers::GetMethod(type, functionName, kFlags, nullptr, argumentTypes, nullptr);
        if (method == nullptr)
            continue;
        lintra::ArrayOf<ParameterInfo*>* parameters = method->GetParameters();
        bool valid = true;
        for (int32_t i = 0; i < parameters->Length() && i < argumentTypes->Length() && valid; ++i)
        {
            const bool parameterPrimitive = System::TypeMembers::get_IsPrimitive(parameters->Elements()[i]->get_ParameterType());
            const bool requestedPrimitive = System::TypeMembers::get_IsPrimitive(argumentTypes->Elements()[i]);
            valid = parameterPrimitive == requestedPrimitive;
        }
        if (valid)
            return method;
    }
    return nullptr;
}

MethodInfo* KestoEventBase::FindMethod_Impl(lintra::String*, lintra::Object*)
{
    return nullptr;
}

BaseInvokableCall* KestoEventBase::GetDelegate(lintra::Object*, MethodInfo*)
{
    return nullptr;
}

lintra::String* KestoEventBase::ToString()
{
    const std::string name = lintra::ClassFullName(klass);
    return System::StringMembers::FromUTF8(name + " " + name);
}
} // namespace KestoEngine::Events
