#include "Kits/Lintra/LintraThread.h"

#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraThreadRecord.h"
#include "Runtime/Foundation/Log/LogSink.h"

namespace lintra
{
namespace
{
// The record holds no managed references, so thread-local storage (not scanned) may point at it.
thread_local Thread* t_CurrentThread = nullptr;
} // namespace

Thread* ThreadAttach()
{
    if (t_CurrentThread != nullptr)
        return t_CurrentThread;
    if (!IsHeapInitialized())
    {
        ReportLogMessage("Lintra: a thread cannot attach before the runtime has started", 0, __FILE__, __LINE__, 1, 0);
        return nullptr;
    }
    GC_stack_base base;
    if (GC_get_stack_base(&base) != GC_SUCCESS)
    {
        ReportLogMessage("Lintra: the stack of the attaching thread could not be found", 0, __FILE__, __LINE__, 1, 0);
        return nullptr;
    }
    const bool alreadyKnown = GC_register_my_thread(&base) == GC_DUPLICATE;
    t_CurrentThread = new Thread{CurrentThreadID(), alreadyKnown};
    return t_CurrentThread;
}

void AttachMainThread()
{
    if (t_CurrentThread == nullptr)
        t_CurrentThread = new Thread{CurrentThreadID(), true};
}

void ThreadDetach(Thread* thread)
{
    if (thread == nullptr)
        return;
    if (thread != t_CurrentThread)
    {
        ReportLogMessage("Lintra: a thread can only detach itself", 0, __FILE__, __LINE__, 1, 0);
        return;
    }
    if (thread->main)
        return;
    GC_unregister_my_thread();
    t_CurrentThread = nullptr;
    delete thread;
}

Thread* ThreadCurrent()
{
    return t_CurrentThread;
}

bool IsMainRuntimeThread(const Thread* thread)
{
    return thread != nullptr && thread->main;
}
} // namespace lintra
