#include "ScriptingAPI/Events/BaseInvokableCall.h"

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"

#include <string>

namespace KestoEngine::Events
{
// clang-format off
LINTRA_CLASS(BaseInvokableCall, kEventsImage, kEventsNamespace, "BaseInvokableCall", lintra::Object,
             lintra::kClassAbstract)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::Object*, System::Reflection::MethodInfo*))
    LINTRA_VIRTUAL(Invoke, lintra::kMethodPublic | lintra::kMethodAbstract)
    LINTRA_VIRTUAL(Find, lintra::kMethodPublic | lintra::kMethodAbstract)
    LINTRA_METHOD(AllowInvoke, lintra::kMethodFamily)
    def.GenericMethodDefinition("ThrowOnInvalidArg", lintra::kMethodFamily | lintra::kMethodStatic, 1);
LINTRA_END()
// clang-format on

void LinkBaseInvokableCallClasses()
{
}

void BaseInvokableCall::ctor()
{
}

void BaseInvokableCall::ctor(lintra::Object* target, System::Reflection::MethodInfo* function)
{
    if (target == nullptr)
        System::RaiseArgumentNull("target");
    if (function == nullptr)
        System::RaiseArgumentNull("function");
}

// The class is abstract: no object of it alone is ever invoked.
void BaseInvokableCall::Invoke(lintra::ArrayOf<lintra::Object*>*)
{
}

bool BaseInvokableCall::Find(lintra::Object*, System::Reflection::MethodInfo*)
{
    return false;
}

bool BaseInvokableCall::AllowInvoke(System::Delegate* del)
{
    lintra::NotNull(del);
    return del->Method()->IsStatic() || del->get_Target() != nullptr;
}

void BaseInvokableCall::ThrowOnInvalidArg(lintra::Object* arg, lintra::ClassInfo* expected)
{
    if (arg == nullptr || lintra::IsSubclassOf(arg->klass, expected))
        return;
    lintra::String* message = System::StringMembers::Format(
        System::StringMembers::FromUTF8("Passed argument 'args[0]' is of the wrong type. Type:{0} Expected:{1}"),
        arg->GetType(), lintra::ClassGetTypeObject(expected));
    lintra::Raise(lintra::CreateException(&lintra::ClassStorage<System::ArgumentException>(),
                                          System::StringMembers::ToUTF8(message).c_str()));
}

void BaseInvokableCall::ThrowOnInvalidSize(lintra::ArrayOf<lintra::Object*>* args, int32_t expected)
{
    if (lintra::NotNull(args)->Length() == expected)
        return;
    const std::string message = "Passed argument 'args' is invalid size. Expected size is " + std::to_string(expected);
    lintra::RaiseNew<System::ArgumentException>(message.c_str());
}
} // namespace KestoEngine::Events
