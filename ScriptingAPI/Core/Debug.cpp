#include "ScriptingAPI/Core/Debug.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/Object.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Debug, "KestoEngine.dll", "KestoEngine", "Debug", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD_OVERLOAD(Log, void (*)(lintra::Object*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(LogWarning, void (*)(lintra::Object*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(LogError, void (*)(lintra::Object*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(LogException, void (*)(lintra::Exception*), lintra::kMethodPublic)
    LINTRA_METHOD(get_isDebugBuild, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
enum Level : int32_t
{
    kLevelLog = 0,
    kLevelWarning = 1,
    kLevelError = 2,
};

// The message's text; "Null" for a null message where the member allows one.
lintra::String* TextOrNull(lintra::Object* message)
{
    return message != nullptr ? message->ToString() : System::StringMembers::FromUTF8("Null");
}

lintra::String* TextOf(lintra::Object* message)
{
    return lintra::NotNull(message)->ToString();
}
} // namespace

void LinkDebugClasses()
{
}

void Debug::Log(lintra::Object* message)
{
    Internal_Log(kLevelLog, TextOrNull(message), nullptr);
}

void Debug::Log(lintra::Object* message, Object* context)
{
    Internal_Log(kLevelLog, TextOrNull(message), context);
}

void Debug::LogWarning(lintra::Object* message)
{
    Internal_Log(kLevelWarning, TextOf(message), nullptr);
}

void Debug::LogWarning(lintra::Object* message, Object* context)
{
    Internal_Log(kLevelWarning, TextOf(message), context);
}

void Debug::LogError(lintra::Object* message)
{
    Internal_Log(kLevelError, TextOrNull(message), nullptr);
}

void Debug::LogError(lintra::Object* message, Object* context)
{
    Internal_Log(kLevelError, TextOf(message), context);
}

void Debug::LogException(lintra::Exception* exception)
{
    Internal_LogException(exception, nullptr);
}

void Debug::LogException(lintra::Exception* exception, Object* context)
{
    Internal_LogException(exception, context);
}

bool Debug::get_isDebugBuild()
{
    using Function = int32_t (*)();
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Debug::get_isDebugBuild()")() != 0;
}

void Debug::Internal_Log(int32_t level, lintra::String* msg, Object* obj)
{
    using Function = void (*)(int32_t, lintra::String*, Object*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Debug::Internal_Log(System.Int32,System.String,KestoEngine.Object)")(
        level, msg, obj);
}

void Debug::Internal_LogException(lintra::Exception* exception, Object* obj)
{
    using Function = void (*)(lintra::Exception*, Object*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.Debug::Internal_LogException(System.Exception,KestoEngine.Object)")(exception, obj);
}
} // namespace KestoEngine
