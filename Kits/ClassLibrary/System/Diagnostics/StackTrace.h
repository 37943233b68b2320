#pragma once

#include "Kits/ClassLibrary/System/Reflection.h"

// System.Diagnostics.StackTrace and StackFrame over the runtime's shadow stack: the frames of
// translated methods, innermost first.
namespace System::Diagnostics
{
struct StackFrame : Object
{
    LINTRA_OBJECT(StackFrame, Object)
    intptr_t m_Method; // the runtime's method record, 0 for an unknown frame
    String* fileName;
    int32_t lineNumber;

    Reflection::MethodBase* GetMethod();
    String* GetFileName() { return fileName; }         // null when unknown or not asked for
    int32_t GetFileLineNumber() { return lineNumber; } // 0 when unknown
};

struct StackTrace : Object
{
    LINTRA_OBJECT(StackTrace, Object)
    lintra::ArrayOf<StackFrame*>* frames;

    // The calling thread's frames without the `skipFrames` innermost ones.
    void ctor(int32_t skipFrames, bool fNeedFileInfo);
    int32_t get_FrameCount();
    StackFrame* GetFrame(int32_t index); // null outside [0, FrameCount)
    String* ToString() override;         // the runtime's frame lines

    static StackTrace* New(int32_t skipFrames, bool fNeedFileInfo);
};
} // namespace System::Diagnostics
