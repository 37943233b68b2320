#pragma once

// Runtime threads. A native thread attaches before it touches managed objects: the collector
// then scans its stack and stops it during collections. The main thread is attached by the
// runtime's start.
namespace lintra
{
struct Thread;

// Attaches the calling thread; an attached thread gets its existing record.
Thread* ThreadAttach();
// Detaches the thread (the calling thread's own record); the main thread stays attached.
void ThreadDetach(Thread* thread);
// The calling thread's record; null when it never attached.
Thread* ThreadCurrent();
bool IsMainRuntimeThread(const Thread* thread);
} // namespace lintra
