#include "Runtime/Mono/ScriptingExceptions.h"

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraThread.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"

#include <atomic>
#include <cstdio>

namespace
{
// The exception class, or System.Exception (with an error) when the build lacks it, so that
// the raise still leaves the internal call.
ScriptingClass ExceptionClassOrFallback(ScriptingImage image, const char* ns, const char* name)
{
    if (ScriptingClass klass = ScriptingClassFromName(image, ns, name))
        return klass;
    const std::string message = FormatString("Unable to find exception class %s.%s", ns, name);
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
    return &lintra::ClassStorage<lintra::Exception>();
}

ScriptingImage EngineImage()
{
    if (MonoManager* manager = MonoManagerSingletonIfExists())
        return manager->GetAssemblyImage(MonoManager::kEngineAssemblyIndex);
    return ScriptingImageOpen("KestoEngine.dll");
}

[[noreturn]] void RaiseWithMessage(ScriptingImage image, const char* ns, const char* name, const std::string& message)
{
    lintra::Raise(lintra::CreateException(ExceptionClassOrFallback(image, ns, name), message.c_str()));
}

std::atomic<bool> s_ProjectFolderHandedOver{false};
} // namespace

std::string FormatScriptExceptionMessage(const char* format, va_list arguments)
{
    char buffer[kScriptExceptionMessageBufferSize];
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    return buffer;
}

void RaiseKestoException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatScriptExceptionMessage(format, arguments);
    va_end(arguments);
    RaiseWithMessage(EngineImage(), "KestoEngine", "KestoException", message);
}

void RaiseNullReferenceException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatScriptExceptionMessage(format, arguments);
    va_end(arguments);
    RaiseWithMessage(ScriptingGetCorlib(), "System", "NullReferenceException", message);
}

void RaiseArgumentException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatScriptExceptionMessage(format, arguments);
    va_end(arguments);
    RaiseWithMessage(ScriptingGetCorlib(), "System", "ArgumentException", message);
}

void RaiseSecurityException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatScriptExceptionMessage(format, arguments);
    va_end(arguments);
    RaiseWithMessage(ScriptingGetCorlib(), "System.Security", "SecurityException", message);
}

void RaiseNullReferenceForMissingObject()
{
    RaiseNullReferenceException("%s", "");
}

void LogScriptException(ScriptingException exception, int32_t instanceID)
{
    ScriptExceptionRecord record;
    ExtractScriptException(exception, record);
    DispatchLogMessage(record.message.c_str(), record.processedStackTrace.c_str(), record.stackTrace.c_str(),
                       record.errorNumber, record.file.c_str(), record.line, kLogModeScriptException, instanceID, 0);
}

void ExtractScriptException(ScriptingException exception, ScriptExceptionRecord& record)
{
    ScriptingString message = nullptr;
    ScriptingString stackTrace = nullptr;
    const ScriptingMethod extract = GetCommonScriptingClasses().extractStringFromExceptionInternal;
    if (extract != kNullScriptingMethod)
    {
        ScriptingInvocation invocation(extract);
        invocation.AddObject(exception);
        invocation.AddStruct(&message);
        invocation.AddStruct(&stackTrace);
        invocation.logException = false;
        ScriptingException second = nullptr;
        invocation.Invoke(&second);
        if (second != nullptr)
        {
            const std::string text =
                std::string("Couldn't extract exception string from exception (another exception of class '") +
                ScriptingClassGetName(ScriptingObjectGetClass(second)) +
                "' was thrown while processing the stack trace)";
            ReportLogMessage(text.c_str(), 0, "", 0, kLogModeError, 0);
            return;
        }
    }
    if (message != nullptr)
        record.message = ScriptingStringToEngineString(message);
    if (stackTrace != nullptr)
        record.stackTrace = ScriptingStringToEngineString(stackTrace);
    PostprocessScriptStackTrace(record.stackTrace, record.processedStackTrace);
    record.errorNumber = 0;
    record.file = "currently not available on lintra";
    record.line = -1;
}

void PostprocessScriptStackTrace(const std::string& stackTrace, std::string& processed)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (!s_ProjectFolderHandedOver.exchange(true) && common.setProjectFolder != kNullScriptingMethod)
    {
        ScriptingInvocation invocation(common.setProjectFolder);
        invocation.AddString("LintraTOBEIMPLEMENTED");
        invocation.logException = false;
        ScriptingException exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr)
            LogScriptException(exception, 0);
    }
    if (common.postprocessStacktrace == kNullScriptingMethod)
        return;
    ScriptingInvocation invocation(common.postprocessStacktrace);
    invocation.AddString(stackTrace.c_str());
    invocation.AddBoolean(1);
    invocation.logException = false;
    ScriptingException exception = nullptr;
    ScriptingObject result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        ConsolePrintf("Failed to postprocess stacktrace\n");
        return;
    }
    processed = ScriptingStringToEngineString(static_cast<ScriptingString>(result));
}

void LogMessageStackTraceProvider(std::string&, std::string& processedStackTrace, std::string& stackTrace, int,
                                  std::string& file, int& line, int mode, int)
{
    if (!IsMainThread() || lintra::ThreadCurrent() == nullptr || (mode & kLogModeNoStackTrace) != 0)
        return;
    ScriptingClass utility = FindScriptingClassInAssemblies("KestoEngine.dll", "KestoEngine", "StackTraceUtility");
    ScriptingMethod extract = FindScriptingMethod(utility, "ExtractStackTrace", 0, 0);
    if (extract == kNullScriptingMethod)
        return;
    ScriptingInvocationNoArgs invocation(extract);
    invocation.logException = false;
    ScriptingException exception = nullptr;
    ScriptingObject result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        ConsolePrintf("Failed to extract lintra stacktrace from Log message\n");
        return;
    }
    std::string trace = ScriptingStringToEngineString(static_cast<ScriptingString>(result));
    if (trace.empty())
        return;
    if ((mode & kLogModeNoTraceSuffix) == 0)
        trace = FormatString("%s\n[%s line %d]", trace.c_str(), file.c_str(), line);
    stackTrace = trace;
    PostprocessScriptStackTrace(stackTrace, processedStackTrace);
}
