#pragma once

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
} // namespace lintratest
