#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

namespace System::Diagnostics
{
struct StackTrace;
}

// The text of managed call stacks and exceptions as the log shows them. The engine calls
// ExtractStackTrace for log messages, ExtractStringFromExceptionInternal for script exceptions
// and PostprocessStacktrace (stripping) on every trace it shows, after setting the project
// folder once.
namespace KestoEngine
{
struct StackTraceUtility : lintra::Object
{
    LINTRA_OBJECT(StackTraceUtility, lintra::Object)
    // The path prefix removed from file names; empty until the engine sets it.
    static lintra::String* projectFolder;

    static void StaticConstructor();
    static void SetProjectFolder(lintra::String* folder);
    // The calling thread's managed stack without this frame, one "Ns.Type:Method(Args)" line
    // per frame.
    static lintra::String* ExtractStackTrace();
    static lintra::String* ExtractFormattedStackTrace(System::Diagnostics::StackTrace* stackTrace);
    // Whether the text names a frame of the engine or the class library.
    static bool IsSystemStacktraceType(lintra::Object* name);
    static lintra::String* ExtractStringFromException(lintra::Object* exception);
    // The innermost exception's "Type: message", and the frames of every exception from the
    // innermost outwards ("Rethrow as ..." between them), then the caller's frames.
    static void ExtractStringFromExceptionInternal(lintra::Object* exceptiono, lintra::String*& message,
                                                   lintra::String*& stackTrace);
    // The runtime's trace cleaned for the log: no wrapper or unmanaged frames, no offsets,
    // " (at file:line)" file parts; with stripping, only the last of a run of engine frames.
    static lintra::String* PostprocessStacktrace(lintra::String* oldString, bool stripEngineInternalInformation);
};

void LinkStackTraceUtilityClasses();
} // namespace KestoEngine
