#pragma once

#include "Runtime/Foundation/Threads/ThreadID.h"

// Inside the runtime: the record of an attached thread.
namespace lintra
{
struct Thread
{
    ThreadID id;
    // The thread the runtime started on (or one the collector already knew): it never detaches.
    bool main;
};

void AttachMainThread();
} // namespace lintra
