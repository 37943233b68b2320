#include "Runtime/Mono/ScriptingThreadAttachment.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <pthread.h>

namespace
{
struct AttachedThreadSlot
{
    ThreadID thread;
    ScriptingThread runtimeThread;
    int32_t entryCount;
};

struct AttachmentTable
{
    RecursiveMutex mutex;
    AttachedThreadSlot slots[kScriptingThreadSlotCount] = {};
};

AttachmentTable& GetAttachmentTable()
{
    static AttachmentTable s_Table;
    return s_Table;
}

AttachedThreadSlot* FindSlotOf(AttachmentTable& table, ThreadID thread)
{
    for (AttachedThreadSlot& slot : table.slots)
    {
        if (slot.thread != 0 && pthread_equal(slot.thread, thread))
            return &slot;
    }
    return nullptr;
}

// Set once the thread was refused a slot, so it reports that once.
thread_local bool t_ReportedNoSlot = false;
thread_local ScriptingThread t_LoadingThread = nullptr;
} // namespace

ThreadID AttachThreadToScripting()
{
    AttachmentTable& table = GetAttachmentTable();
    RecursiveMutexAutoLock lock(table.mutex);
    const ThreadID self = CurrentThreadID();
    if (AttachedThreadSlot* slot = FindSlotOf(table, self))
    {
        ++slot->entryCount;
        return slot->thread;
    }
    for (AttachedThreadSlot& slot : table.slots)
    {
        if (slot.thread != 0)
            continue;
        slot.thread = self;
        slot.runtimeThread = ScriptingThreadAttach();
        slot.entryCount = 1;
        return slot.thread;
    }
    return 0;
}

bool DetachThreadFromScripting()
{
    AttachmentTable& table = GetAttachmentTable();
    RecursiveMutexAutoLock lock(table.mutex);
    AttachedThreadSlot* slot = FindSlotOf(table, CurrentThreadID());
    if (slot == nullptr)
        return false;
    if (--slot->entryCount == 0)
    {
        ScriptingThreadDetach(slot->runtimeThread);
        *slot = AttachedThreadSlot{};
    }
    return true;
}

void AttachLoadingThreadToScripting()
{
    if (t_LoadingThread == nullptr && ScriptingGetDomain() != nullptr)
        t_LoadingThread = ScriptingThreadAttach();
}

void DetachLoadingThreadFromScripting()
{
    if (t_LoadingThread == nullptr)
        return;
    ScriptingThreadDetach(t_LoadingThread);
    t_LoadingThread = nullptr;
}

ScriptingThreadScope::ScriptingThreadScope()
{
    if (IsMainThread())
    {
        m_Attached = true;
        return;
    }
    m_TookSlot = AttachThreadToScripting() != 0;
    m_Attached = m_TookSlot;
    if (!m_Attached && !t_ReportedNoSlot)
    {
        t_ReportedNoSlot = true;
        ReportLogMessage("A thread could not attach to the script runtime (all 4 slots are taken); its script calls are "
                         "skipped.",
                         0, "", 0, kLogModeError | kLogModeNoStackTrace, 0);
    }
}

ScriptingThreadScope::~ScriptingThreadScope()
{
    if (m_TookSlot)
        DetachThreadFromScripting();
}
