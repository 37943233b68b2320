#include "ScriptingAPI/Application/Application.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace KestoEngine
{
Application::LogCallback* Application::s_LogCallback = nullptr;

static const lintra::ClassDefinition& s_LogType = lintra::DefineValueType<LogType>(
    "KestoEngine.dll", "KestoEngine", "LogType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_RuntimePlatform = lintra::DefineValueType<RuntimePlatform>(
    "KestoEngine.dll", "KestoEngine", "RuntimePlatform", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_NetworkReachability = lintra::DefineValueType<NetworkReachability>(
    "KestoEngine.dll", "KestoEngine", "NetworkReachability", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_UserAuthorization = lintra::DefineValueType<UserAuthorization>(
    "KestoEngine.dll", "KestoEngine", "UserAuthorization", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(Application, "KestoEngine.dll", "KestoEngine", "Application", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(s_LogCallback, lintra::kFieldPrivate)
    LINTRA_METHOD(Quit, lintra::kMethodPublic)
    LINTRA_METHOD(get_loadedLevel, lintra::kMethodPublic)
    LINTRA_METHOD(get_loadedLevelName, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(LoadLevel, void (*)(int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(LoadLevel, void (*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(LoadLevelAsync, AsyncOperation* (*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD(LoadLevelAdditive, lintra::kMethodPublic)
    LINTRA_METHOD(get_isPlaying, lintra::kMethodPublic)
    LINTRA_METHOD(get_isEditor, lintra::kMethodPublic)
    LINTRA_METHOD(get_platform, lintra::kMethodPublic)
    LINTRA_METHOD(get_dataPath, lintra::kMethodPublic)
    LINTRA_METHOD(get_persistentDataPath, lintra::kMethodPublic)
    LINTRA_METHOD(OpenURL, lintra::kMethodPublic)
    LINTRA_METHOD(RegisterLogCallback, lintra::kMethodPublic)
    LINTRA_METHOD(CallLogCallback, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(Application::LogCallback, "KestoEngine.dll", "KestoEngine", "Application/LogCallback", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

void LinkApplicationClasses()
{
}

void Application::Quit()
{
    using Function = void (*)();
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Application::Quit()")();
}

int32_t Application::get_loadedLevel()
{
    using Function = int32_t (*)();
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Application::get_loadedLevel()")();
}

lintra::String* Application::get_loadedLevelName()
{
    using Function = lintra::String* (*)();
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Application::get_loadedLevelName()")();
}

void Application::LoadLevel(int32_t index)
{
    LoadLevelAsync(nullptr, index, false, true);
}

void Application::LoadLevel(lintra::String* name)
{
    LoadLevelAsync(name, -1, false, true);
}

AsyncOperation* Application::LoadLevelAsync(lintra::String* levelName)
{
    return LoadLevelAsync(levelName, -1, false, false);
}

void Application::LoadLevelAdditive(lintra::String* name)
{
    LoadLevelAsync(name, -1, true, true);
}

AsyncOperation* Application::LoadLevelAsync(lintra::String* monoLevelName, int32_t index, bool additive,
                                            bool mustCompleteNextFrame)
{
    using Function = AsyncOperation* (*)(lintra::String*, int32_t, int32_t, int32_t);
    static Function s_Function = nullptr;
    return BindInternalCall(
        s_Function,
        "KestoEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)")(
        monoLevelName, index, additive ? 1 : 0, mustCompleteNextFrame ? 1 : 0);
}

namespace
{
bool BoolCall(int32_t (*&cache)(), const char* signature)
{
    return BindInternalCall(cache, signature)() != 0;
}
} // namespace

bool Application::get_isPlaying()
{
    static int32_t (*s_Function)() = nullptr;
    return BoolCall(s_Function, "KestoEngine.Application::get_isPlaying()");
}

bool Application::get_isEditor()
{
    static int32_t (*s_Function)() = nullptr;
    return BoolCall(s_Function, "KestoEngine.Application::get_isEditor()");
}

bool Application::get_isWebPlayer()
{
    static int32_t (*s_Function)() = nullptr;
    return BoolCall(s_Function, "KestoEngine.Application::get_isWebPlayer()");
}

RuntimePlatform Application::get_platform()
{
    static int32_t (*s_Function)() = nullptr;
    return static_cast<RuntimePlatform>(BindInternalCall(s_Function, "KestoEngine.Application::get_platform()")());
}

lintra::String* Application::get_dataPath()
{
    static lintra::String* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Application::get_dataPath()")();
}

lintra::String* Application::get_persistentDataPath()
{
    static lintra::String* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Application::get_persistentDataPath()")();
}

void Application::OpenURL(lintra::String* url)
{
    static void (*s_Function)(lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Application::OpenURL(System.String)")(url);
}

int32_t Application::get_systemLanguage()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Application::get_systemLanguage()")();
}

NetworkReachability Application::get_internetReachability()
{
    static int32_t (*s_Function)() = nullptr;
    return static_cast<NetworkReachability>(
        BindInternalCall(s_Function, "KestoEngine.Application::get_internetReachability()")());
}

void Application::ExternalCall(lintra::String* /*functionName*/, lintra::ArrayOf<lintra::Object*>* /*args*/)
{
    // There is no hosting page to call on this platform.
}

void Application::ReplyToUserAuthorizationRequest(bool reply)
{
    ReplyToUserAuthorizationRequest(reply, false);
}

void Application::ReplyToUserAuthorizationRequest(bool reply, bool remember)
{
    static void (*s_Function)(int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.Application::ReplyToUserAuthorizationRequest(System.Boolean,System.Boolean)")(
        reply ? 1 : 0, remember ? 1 : 0);
}

UserAuthorization Application::GetUserAuthorizationRequestMode()
{
    return static_cast<UserAuthorization>(GetUserAuthorizationRequestMode_Internal());
}

int32_t Application::GetUserAuthorizationRequestMode_Internal()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Application::GetUserAuthorizationRequestMode_Internal()")();
}

void Application::RegisterLogCallback(LogCallback* handler)
{
    // One handler at a time: a new one replaces the old, no chaining.
    s_LogCallback = handler;
    SetLogCallbackDefined(handler != nullptr, false);
}

void Application::CallLogCallback(lintra::String* logString, lintra::String* stackTrace, LogType type)
{
    if (s_LogCallback != nullptr)
        s_LogCallback->Invoke(logString, stackTrace, type);
}

void Application::SetLogCallbackDefined(bool defined, bool threaded)
{
    static void (*s_Function)(int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Application::SetLogCallbackDefined(System.Boolean,System.Boolean)")(
        defined ? 1 : 0, threaded ? 1 : 0);
}
} // namespace KestoEngine
