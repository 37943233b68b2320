#pragma once

#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraThread.h"

#include <thread>

namespace lintratest
{
// Runs `work` on a fresh attached thread that is gone afterwards, so no stale copy of a
// pointer it made survives on a scanned stack: liveness then depends only on real roots.
template <class Work>
void OnThrowawayThread(Work&& work)
{
    std::thread thread([&] {
        lintra::Thread* attached = lintra::ThreadAttach();
        work();
        lintra::ThreadDetach(attached);
    });
    thread.join();
}

// A collection started from a throw-away thread: the calling thread is then stopped inside a
// join, so no register or stack word left from its last look at an object is taken for a root.
inline void CollectOnThrowawayThread()
{
    OnThrowawayThread([] { lintra::CollectGarbage(); });
}

// Whether a handle's target is alive, asked on a throw-away thread so that no copy of the
// target's address lands on the calling thread's stack.
inline bool IsAlive(uint32_t handle)
{
    bool alive = false;
    OnThrowawayThread([&] { alive = lintra::GCHandleGetTarget(handle) != nullptr; });
    return alive;
}
} // namespace lintratest
