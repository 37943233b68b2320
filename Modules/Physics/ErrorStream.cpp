#include "Modules/Physics/ErrorStream.h"

#include "Runtime/Foundation/Log/LogSink.h"

void ErrorStream::reportError(NxErrorCode code, const char* message, const char* file, int line)
{
    if (code == NXE_DB_WARNING)
        return;
    ReportLogMessage(message, 0, file, line, kLogModeError, 0);
}

NxAssertResponse ErrorStream::reportAssertViolation(const char* message, const char* file, int line)
{
    ReportLogMessage(message, 0, file, line, kLogModeAssert, 0);
    return NxAssertResponse::Continue;
}

void ErrorStream::print(const char* message)
{
    ReportLogMessage(message, 0, "", 0, kLogModeLog, 0);
}
