#include "Runtime/Bindings/LoggingBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Player/BuildSettings.h"

#include <string>

namespace
{
int ScriptLogMode(int32_t level)
{
    switch (level)
    {
    case 0:
        return kLogModeScriptLog;
    case 1:
        return kLogModeScriptWarning;
    default:
        return kLogModeScriptError;
    }
}

void Debug_Internal_Log(int32_t level, ScriptingString message, ScriptingObject context)
{
    // The context only tags the entry: no lookup, so a destroyed object still names its ID.
    const std::string text = ScriptingStringToUTF8(message);
    ReportLogMessage(text.c_str(), 0, kScriptLogFile, kScriptLogLine, ScriptLogMode(level),
                     ScriptingObjectToInstanceID(context));
}

void Debug_Internal_LogException(ScriptingException exception, ScriptingObject context)
{
    if (exception == nullptr)
        RaiseNullReferenceException("(null)");
    LogScriptException(exception, ScriptingObjectToInstanceID(context));
}

int32_t Debug_get_isDebugBuild()
{
    const BuildSettings* settings = GetBuildSettingsIfExists();
    return settings != nullptr && settings->isDebugBuild ? 1 : 0;
}
} // namespace

void RegisterLoggingBindings()
{
    RegisterInternalCall("KestoEngine.Debug::Internal_Log", &Debug_Internal_Log);
    RegisterInternalCall("KestoEngine.Debug::Internal_LogException", &Debug_Internal_LogException);
    RegisterInternalCall("KestoEngine.Debug::get_isDebugBuild", &Debug_get_isDebugBuild);
}
