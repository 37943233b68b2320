#pragma once

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>

#include "Runtime/Foundation/Log/LogSink.h"

class HostNotificationCenter;
struct HostNotification;

// Which system versions the running system reaches, computed once at program entry.
struct KestoOSVersionFlags
{
    bool iOS42 = false;
    bool iOS43 = false;
    bool iOS50 = false;
    bool iOS60 = false;
    bool iOS70 = false;
    bool iOS80 = false;
    bool iOS81 = false;
    bool iOS82 = false;
};

KestoOSVersionFlags ComputeOSVersionFlags(const std::string& systemVersion);
const KestoOSVersionFlags& GetKestoOSVersionFlags();
// Recomputes the flags from the device's system version.
void UpdateKestoOSVersionFlags();

// Pre-start set-up of the process: the uncaught-exception logger, the version flags, the engine's
// device queries, console routing to the system log when standard output is not a file, and the
// configuration folder.
void KestoPrepareShell();

// Writes one newline to the stream and answers whether its position cannot be told, which is
// when the console should also reach the system log.
bool KestoStreamNeedsSystemLog(FILE* stream);
// Console print hook: the text goes to the system log as well; standard output keeps it.
int KestoSystemLogPrintHook(ConsoleLevel level, const char* format, va_list arguments);

// Logs an uncaught exception to the system log, then hands over to the previous handler.
void KestoInstallExceptionLogger();

// The shell's misuse checks. The platform would stop in its assertion handler and leave the
// program hanging; here the text is printed and the process ends with this status.
constexpr int kKestoShellAssertionExitStatus = 134;
void KestoShellAssertionFailure(const char* description);

// Folders searched for system fonts, null-terminated.
const char* const* KestoGetSystemFontFolders();

// Optional life-cycle hooks of a native plug-in: the ones that are set are registered as
// observers of the matching notifications (no object filter).
struct KestoLifeCycleListener
{
    std::function<void(const HostNotification&)> didFinishLaunching;
    std::function<void(const HostNotification&)> didBecomeActive;
    std::function<void(const HostNotification&)> willResignActive;
    std::function<void(const HostNotification&)> didEnterBackground;
    std::function<void(const HostNotification&)> willEnterForeground;
    std::function<void(const HostNotification&)> willTerminate;
};

struct KestoAppDelegateListener : KestoLifeCycleListener
{
    std::function<void(const HostNotification&)> didRegisterForRemoteNotificationsWithDeviceToken;
    std::function<void(const HostNotification&)> didFailToRegisterForRemoteNotificationsWithError;
    std::function<void(const HostNotification&)> didReceiveRemoteNotification;
    std::function<void(const HostNotification&)> didReceiveLocalNotification;
    std::function<void(const HostNotification&)> onOpenURL;
    std::function<void(const HostNotification&)> applicationDidReceiveMemoryWarning;
};

void KestoRegisterLifeCycleListener(HostNotificationCenter& center, const KestoLifeCycleListener& listener);
void KestoRegisterAppDelegateListener(HostNotificationCenter& center, const KestoAppDelegateListener& listener);
