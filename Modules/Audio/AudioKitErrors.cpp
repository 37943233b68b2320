#include "Modules/Audio/AudioKitErrors.h"

#include "Runtime/Foundation/Log/LogSink.h"

void LogKitError(AudioKit::Result result)
{
    if (result != AudioKit::kOK)
        ReportLogMessage(AudioKit::ErrorString(result), 0, "", 0, kLogModeError, 0);
}
