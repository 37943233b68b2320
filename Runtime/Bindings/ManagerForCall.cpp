#include "Runtime/Bindings/ManagerForCall.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

void ReportMissingManager(const char* managerName, const char* call)
{
    const std::string message =
        FormatString("%s was called before the %s exists; it answers a neutral value", call, managerName);
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError | kLogModeNoStackTrace, 0);
}
