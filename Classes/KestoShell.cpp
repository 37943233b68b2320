#include "Classes/KestoGameControllers.h"
#include "Classes/KestoShell.h"

#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostProcessExit.h"
#include "Classes/KestoAppController.h"
#include "Platform/iOS/EngineDeviceQueries.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"

#include <syslog.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace
{
KestoOSVersionFlags g_OSVersionFlags;
std::terminate_handler g_PreviousTerminateHandler = nullptr;

constexpr const char* kSystemFontFolders[] = {
    "/System/Library/Fonts/Cache",
    "/System/Library/Fonts/AppFonts",
    "/System/Library/Fonts/Core",
    "/System/Library/Fonts/Extra",
    nullptr,
};

void LogUncaughtException()
{
    const char* name = "unknown";
    std::string reason;
    if (std::exception_ptr current = std::current_exception())
    {
        try
        {
            std::rethrow_exception(current);
        }
        catch (const std::exception& exception)
        {
            name = typeid(exception).name();
            reason = exception.what();
        }
        catch (...)
        {
        }
    }
    syslog(LOG_ERR, "Uncaught exception: %s: %s\n%s", name, reason.c_str(), "");
    if (g_PreviousTerminateHandler != nullptr)
        g_PreviousTerminateHandler();
    std::abort();
}

void AddIfSet(HostNotificationCenter& center, const char* name, const std::function<void(const HostNotification&)>& hook)
{
    if (hook)
        center.AddObserver(name, nullptr, hook);
}
}

KestoOSVersionFlags ComputeOSVersionFlags(const std::string& systemVersion)
{
    auto atLeast = [&systemVersion](const char* version) { return CompareSystemVersions(systemVersion, version) >= 0; };
    KestoOSVersionFlags flags;
    flags.iOS42 = atLeast("4.2");
    flags.iOS43 = atLeast("4.3");
    flags.iOS50 = atLeast("5.0");
    flags.iOS60 = atLeast("6.0");
    flags.iOS70 = atLeast("7.0");
    flags.iOS80 = atLeast("8.0");
    flags.iOS81 = atLeast("8.1");
    flags.iOS82 = atLeast("8.2");
    return flags;
}

const KestoOSVersionFlags& GetKestoOSVersionFlags()
{
    return g_OSVersionFlags;
}

void UpdateKestoOSVersionFlags()
{
    g_OSVersionFlags = ComputeOSVersionFlags(GetSystemVersion());
}

bool KestoStreamNeedsSystemLog(FILE* stream)
{
    std::fputc('\n', stream);
    return std::ftell(stream) < 0;
}

int KestoSystemLogPrintHook(ConsoleLevel level, const char* format, va_list arguments)
{
    const int priority = level == ConsoleLevel::Error || level == ConsoleLevel::Assert ? LOG_ERR
                         : level == ConsoleLevel::Warning                             ? LOG_WARNING
                                                                                      : LOG_NOTICE;
    va_list copy;
    va_copy(copy, arguments);
    vsyslog(priority, format, copy);
    va_end(copy);
    return 1;
}

void KestoInstallExceptionLogger()
{
    g_PreviousTerminateHandler = std::set_terminate(LogUncaughtException);
}

void KestoPrepareShell()
{
    KestoInstallExceptionLogger();
    UpdateKestoOSVersionFlags();
    InstallEngineDeviceQueries();
    KestoLookUpGameControllerClass();
    if (KestoStreamNeedsSystemLog(stdout))
        SetConsolePrintHook(KestoSystemLogPrintHook);
    // The documents folder is the process's configuration folder.
    const std::string documents = DocumentsFolderPath();
    if (!documents.empty())
        setenv("XDG_CONFIG_HOME", documents.c_str(), 1);
}

void KestoShellAssertionFailure(const char* description)
{
    ConsolePrintfAssert("Assertion failure: %s\n", description);
    HostExitProcess(kKestoShellAssertionExitStatus);
}

const char* const* KestoGetSystemFontFolders()
{
    return kSystemFontFolders;
}

void KestoRegisterLifeCycleListener(HostNotificationCenter& center, const KestoLifeCycleListener& listener)
{
    AddIfSet(center, kHostApplicationDidFinishLaunchingNotification, listener.didFinishLaunching);
    AddIfSet(center, kHostApplicationDidBecomeActiveNotification, listener.didBecomeActive);
    AddIfSet(center, kHostApplicationWillResignActiveNotification, listener.willResignActive);
    AddIfSet(center, kHostApplicationDidEnterBackgroundNotification, listener.didEnterBackground);
    AddIfSet(center, kHostApplicationWillEnterForegroundNotification, listener.willEnterForeground);
    AddIfSet(center, kHostApplicationWillTerminateNotification, listener.willTerminate);
}

void KestoRegisterAppDelegateListener(HostNotificationCenter& center, const KestoAppDelegateListener& listener)
{
    KestoRegisterLifeCycleListener(center, listener);
    AddIfSet(center, kKestoDidRegisterForRemoteNotificationsWithDeviceToken,
             listener.didRegisterForRemoteNotificationsWithDeviceToken);
    AddIfSet(center, kKestoDidFailToRegisterForRemoteNotificationsWithError,
             listener.didFailToRegisterForRemoteNotificationsWithError);
    AddIfSet(center, kKestoDidReceiveRemoteNotification, listener.didReceiveRemoteNotification);
    AddIfSet(center, kKestoDidReceiveLocalNotification, listener.didReceiveLocalNotification);
    AddIfSet(center, kKestoOnOpenURL, listener.onOpenURL);
    AddIfSet(center, kHostApplicationDidReceiveMemoryWarningNotification, listener.applicationDidReceiveMemoryWarning);
}
