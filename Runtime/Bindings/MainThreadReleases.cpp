#include "Runtime/Bindings/MainThreadReleases.h"

#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <cassert>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
struct QueuedRelease
{
    MainThreadRelease release;
    void* record;
};

std::mutex s_QueueMutex;
std::vector<QueuedRelease> s_Queue;
} // namespace

void ReleaseOnMainThread(MainThreadRelease release, void* record)
{
    assert(release != nullptr);
    if (record == nullptr)
        return;
    if (IsMainThread())
    {
        release(record);
        return;
    }
    std::lock_guard<std::mutex> lock(s_QueueMutex);
    s_Queue.push_back({release, record});
}

size_t RunQueuedMainThreadReleases()
{
    assert(IsMainThread());
    std::vector<QueuedRelease> taken;
    {
        std::lock_guard<std::mutex> lock(s_QueueMutex);
        taken.swap(s_Queue);
    }
    // Run outside the lock, so that a release which hands over another one cannot deadlock.
    for (const QueuedRelease& queued : taken)
        queued.release(queued.record);
    return taken.size();
}

size_t GetQueuedMainThreadReleaseCount()
{
    std::lock_guard<std::mutex> lock(s_QueueMutex);
    return s_Queue.size();
}

void FinalizeScriptHandlesAtFrameEnd()
{
    ScriptingRunPendingFinalizers();
    RunQueuedMainThreadReleases();
}
