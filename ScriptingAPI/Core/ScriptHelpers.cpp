#include "ScriptingAPI/Core/ScriptHelpers.h"

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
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

lintra::Object* SetupCoroutine::InvokeMember(lintra::Object*, lintra::String*, lintra::Object*)
{
    return nullptr;
}

lintra::Object* SetupCoroutine::InvokeStatic(lintra::Type*, lintra::String*, lintra::Object*)
{
    return nullptr;
}
} // namespace KestoEngine
