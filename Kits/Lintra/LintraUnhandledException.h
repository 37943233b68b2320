#pragma once

#include "Kits/Lintra/LintraObject.h"

// Where an exception goes that no managed frame caught (a finalizer, a callback boundary).
// The script bridge installs its own reporter; until then the runtime logs the message.
namespace lintra
{
using UnhandledExceptionHandler = void (*)(Object* exception);

void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);
void ReportUnhandledException(Object* exception);
} // namespace lintra
