#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Debug.h"

#include <cstdint>

// KestoEngine.Application: levels, paths, the platform, URLs and the script log callback.
namespace KestoEngine
{
struct AsyncOperation;

enum class RuntimePlatform : int32_t
{
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    OSXWebPlayer = 3,
    OSXDashboardPlayer = 4,
    WindowsWebPlayer = 5,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    PS3 = 9,
    XBOX360 = 10,
    Android = 11,
    NaCl = 12,
    LinuxPlayer = 13,
    FlashPlayer = 15,
    MetroPlayerX86 = 18,
    MetroPlayerX64 = 19,
    MetroPlayerARM = 20,
    WP8Player = 21,
    BB10Player = 22,
    BlackBerryPlayer = 22,
    TizenPlayer = 23,
    PSP2 = 24,
    PS4 = 25,
    PSMPlayer = 26,
    XboxOne = 27,
    SamsungTVPlayer = 28,
};

enum class NetworkReachability : int32_t
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

enum class UserAuthorization : int32_t
{
    WebCam = 1,
    Microphone = 2,
};

struct Application : lintra::Object
{
    LINTRA_OBJECT(Application, lintra::Object)

    // Application.LogCallback(condition, stackTrace, type).
    struct LogCallback : System::MulticastDelegate
    {
        LINTRA_OBJECT(LogCallback, System::MulticastDelegate)
        void Invoke(lintra::String* condition, lintra::String* stackTrace, LogType type)
        {
            System::InvokeDelegate<void>(this, condition, stackTrace, type);
        }
    };

    static LogCallback* s_LogCallback;

    static void Quit();
    static int32_t get_loadedLevel();
    static lintra::String* get_loadedLevelName();
    static void LoadLevel(int32_t index);
    static void LoadLevel(lintra::String* name);
    static AsyncOperation* LoadLevelAsync(lintra::String* levelName);
    static void LoadLevelAdditive(lintra::String* name);
    static AsyncOperation* LoadLevelAsync(lintra::String* monoLevelName, int32_t index, bool additive,
                                          bool mustCompleteNextFrame);
    static bool get_isPlaying();
    static bool get_isEditor();
    static bool get_isWebPlayer();
    static RuntimePlatform get_platform();
    static lintra::String* get_dataPath();
    static lintra::String* get_persistentDataPath();
    static void OpenURL(lintra::String* url);
    static int32_t get_systemLanguage();
    static NetworkReachability get_internetReachability();
    static void ExternalCall(lintra::String* functionName, lintra::ArrayOf<lintra::Object*>* args);
    static void ReplyToUserAuthorizationRequest(bool reply);
    static void ReplyToUserAuthorizationRequest(bool reply, bool remember);
    static UserAuthorization GetUserAuthorizationRequestMode();
    static int32_t GetUserAuthorizationRequestMode_Internal();
    static void RegisterLogCallback(LogCallback* handler);
    static void CallLogCallback(lintra::String* logString, lintra::String* stackTrace, LogType type);
    static void SetLogCallbackDefined(bool defined, bool threaded);
};

void LinkApplicationClasses();
} // namespace KestoEngine
