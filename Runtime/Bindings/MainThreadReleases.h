#pragma once

#include <cstddef>

// Native records that managed handles own are released on the main thread only: the coroutine
// record belongs to its behaviour's lists and the delayed calls, and an operation's last
// release may tear down loading state. A finalizer that runs elsewhere hands its release over;
// the main thread runs what was handed over once per frame.
using MainThreadRelease = void (*)(void* record);

// Runs the release at once on the main thread; from any other thread it is queued.
void ReleaseOnMainThread(MainThreadRelease release, void* record);
// Runs the queued releases in the order they were queued; main thread only. Answers how many ran.
size_t RunQueuedMainThreadReleases();
size_t GetQueuedMainThreadReleaseCount();

// The end-of-frame step of the player loop: the finalizers the collector queued, then the
// releases that finalizers on other threads handed over.
void FinalizeScriptHandlesAtFrameEnd();
