#include "Runtime/Foundation/Threads/ThreadID.h"

ThreadID MainThreadID = pthread_self();

ThreadID CurrentThreadID()
{
    return pthread_self();
}

void SetMainThreadID(ThreadID thread)
{
    MainThreadID = thread;
}

bool IsMainThread()
{
    return pthread_equal(pthread_self(), MainThreadID) != 0;
}
