#include "ScriptingAPI/Core/ScriptHelpers.h"

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/Reflection.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraStackTrace.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(SetupCoroutine, "KestoEngine.dll", "KestoEngine", "SetupCoroutine", lintra::Object, 0)
    LINTRA_METHOD(InvokeMember, lintra::kMethodPublic)
    LINTRA_METHOD(InvokeStatic, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkScriptHelperClasses()
{
}

namespace
{
constexpr int32_t kInvokeInstanceMember = System::Reflection::BindingFlags::InvokeMethod |
                                          System::Reflection::BindingFlags::Public |
                                          System::Reflection::BindingFlags::NonPublic |
                                          System::Reflection::BindingFlags::Instance;
constexpr int32_t kInvokeStaticMember = System::Reflection::BindingFlags::InvokeMethod |
                                        System::Reflection::BindingFlags::Public |
                                        System::Reflection::BindingFlags::NonPublic |
                                        System::Reflection::BindingFlags::Static;

// No argument is a call without parameters, not a call with one null.
lintra::ArrayOf<lintra::Object*>* ArgumentsOf(lintra::Object* variable)
{
    if (variable == nullptr)
        return nullptr;
    auto* arguments = lintra::NewArrayOf<lintra::Object*>(lintra::ClassOf<lintra::Object*>(), 1);
    arguments->Elements()[0] = variable;
    return arguments;
}
} // namespace

// The engine comes here when it cannot convert the argument itself; the reflection binder
// does, and private methods of the script are found too.
lintra::Object* SetupCoroutine::InvokeMember(lintra::Object* behaviour, lintra::String* name, lintra::Object* variable)
{
    LINTRA_FRAME(&SetupCoroutine::InvokeMember);
    lintra::ArrayOf<lintra::Object*>* arguments = ArgumentsOf(variable);
    lintra::Type* type = lintra::ClassGetTypeObject(lintra::NotNull(behaviour)->klass);
    return System::TypeMembers::InvokeMember(type, name, kInvokeInstanceMember, nullptr, behaviour, arguments);
}

lintra::Object* SetupCoroutine::InvokeStatic(lintra::Type* klass, lintra::String* name, lintra::Object* variable)
{
    LINTRA_FRAME(&SetupCoroutine::InvokeStatic);
    lintra::ArrayOf<lintra::Object*>* arguments = ArgumentsOf(variable);
    return System::TypeMembers::InvokeMember(lintra::NotNull(klass), name, kInvokeStaticMember, nullptr, nullptr,
                                             arguments);
}
} // namespace KestoEngine
