#include "Runtime/Bindings/ApplicationBindings.h"

#include "Kits/Host/HostFolders.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/OpenURL.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Utilities/UserAuthorization.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/LevelActivation.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <cstdint>

namespace
{
ScriptingString NewString(const std::string& text)
{
    return ScriptingStringNew(text.c_str());
}

void Application_Quit()
{
    if (InputManager* input = GetInputManagerIfExists())
        input->quitRequested = true;
}

int32_t Application_get_loadedLevel()
{
    return GetLoadedLevelIndex();
}

ScriptingString Application_get_loadedLevelName()
{
    return NewString(GetLoadedLevelName());
}

ScriptingObject Application_LoadLevelAsync(ScriptingString levelName, int32_t index, int32_t additive,
                                           int32_t mustCompleteNextFrame)
{
    const std::string name = ScriptingStringIsNull(levelName) ? std::string() : ScriptingStringToUTF8(levelName);
    PreloadLevelOperation* operation = LoadLevelForScripts(name, index, additive != 0, mustCompleteNextFrame != 0);
    if (operation == nullptr)
        return nullptr;
    ScriptingClass klass = GetCommonScriptingClasses().asyncOperation;
    if (klass == nullptr)
        klass = &lintra::ClassStorage<KestoEngine::AsyncOperation>();
    auto* wrapper = static_cast<KestoEngine::AsyncOperation*>(ScriptingObjectNew(klass));
    // The wrapper takes over the reference the load handed out; its finalizer drops it.
    wrapper->m_Ptr = reinterpret_cast<intptr_t>(operation);
    return wrapper;
}

int32_t Application_get_isPlaying()
{
    return IsPlayMode() ? 1 : 0;
}

int32_t Application_get_isEditor()
{
    return 0;
}

int32_t Application_get_isWebPlayer()
{
    constexpr int platform = kRuntimePlatformIPhonePlayer;
    return platform == 3 || platform == 5 ? 1 : 0;
}

int32_t Application_get_platform()
{
    return kRuntimePlatformIPhonePlayer;
}

ScriptingString Application_get_dataPath()
{
    return NewString(HostApplicationFolder() + "/Data");
}

ScriptingString Application_get_persistentDataPath()
{
    return NewString(HostDocumentsFolder());
}

void Application_OpenURL(ScriptingString url)
{
    if (ScriptingStringIsNull(url))
        return;
    OpenURL(ScriptingStringToUTF8(url));
}

int32_t Application_get_systemLanguage()
{
    return GetSystemLanguage();
}

void Application_SetLogCallbackDefined(int32_t defined, int32_t threaded)
{
    if (defined != 0)
        SetLogCallback(&ScriptLogCallbackBridge, threaded != 0);
    else
        SetLogCallback(nullptr, false);
}

int32_t Application_get_internetReachability()
{
    return static_cast<int32_t>(GetInternetReachability());
}

void Application_ReplyToUserAuthorizationRequest(int32_t reply, int32_t remember)
{
    ReplyToUserAuthorizationRequest(reply != 0, remember != 0);
}

int32_t Application_GetUserAuthorizationRequestMode_Internal()
{
    return static_cast<int32_t>(GetUserAuthorizationState().requestedKinds);
}

} // namespace

void ScriptLogCallbackBridge(const std::string& message, const std::string& stackTrace, LogType type)
{
    // Early in start-up and after shutdown there is no managed side to call.
    if (MonoManagerSingletonIfExists() == nullptr)
        return;
    const ScriptingMethod callback = GetCommonScriptingClasses().callLogCallback;
    if (callback == kNullScriptingMethod)
        return;
    ScriptingInvocation invocation(callback);
    invocation.AddString(message.c_str());
    invocation.AddString(stackTrace.c_str());
    invocation.AddInt(static_cast<int32_t>(type));
    // We run inside the log sink, whose re-entrancy guard would swallow an entry logged from
    // here; a throwing callback is therefore written straight to the console, once, and never
    // reaches the code that logged the first message.
    invocation.logException = false;
    ScriptingException exception = nullptr;
    invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        ScriptExceptionRecord record;
        ExtractScriptException(exception, record);
        ConsolePrintfError("%s\n%s\n", record.message.c_str(), record.stackTrace.c_str());
    }
}

void RegisterApplicationBindings()
{
    RegisterInternalCall("KestoEngine.Application::Quit", &Application_Quit);
    RegisterInternalCall("KestoEngine.Application::get_loadedLevel", &Application_get_loadedLevel);
    RegisterInternalCall("KestoEngine.Application::get_loadedLevelName", &Application_get_loadedLevelName);
    RegisterInternalCall("KestoEngine.Application::LoadLevelAsync", &Application_LoadLevelAsync);
    RegisterInternalCall("KestoEngine.Application::get_isPlaying", &Application_get_isPlaying);
    RegisterInternalCall("KestoEngine.Application::get_isEditor", &Application_get_isEditor);
    RegisterInternalCall("KestoEngine.Application::get_isWebPlayer", &Application_get_isWebPlayer);
    RegisterInternalCall("KestoEngine.Application::get_platform", &Application_get_platform);
    RegisterInternalCall("KestoEngine.Application::get_dataPath", &Application_get_dataPath);
    RegisterInternalCall("KestoEngine.Application::get_persistentDataPath", &Application_get_persistentDataPath);
    RegisterInternalCall("KestoEngine.Application::OpenURL", &Application_OpenURL);
    RegisterInternalCall("KestoEngine.Application::get_systemLanguage", &Application_get_systemLanguage);
    RegisterInternalCall("KestoEngine.Application::SetLogCallbackDefined", &Application_SetLogCallbackDefined);
    RegisterInternalCall("KestoEngine.Application::get_internetReachability",
                         &Application_get_internetReachability);
    RegisterInternalCall("KestoEngine.Application::ReplyToUserAuthorizationRequest",
                         &Application_ReplyToUserAuthorizationRequest);
    RegisterInternalCall("KestoEngine.Application::GetUserAuthorizationRequestMode_Internal",
                         &Application_GetUserAuthorizationRequestMode_Internal);

    RegisterSystemInfoBindings();
}
