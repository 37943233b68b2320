#pragma once

#include <pthread.h>

// The platform identifier of a thread (opaque, pointer-sized).
using ThreadID = pthread_t;

ThreadID CurrentThreadID();

// The thread that ran static initialisation; the engine start-up records its own thread
// again. Code that must run on the main thread compares CurrentThreadID with it.
extern ThreadID MainThreadID;

void SetMainThreadID(ThreadID thread);
bool IsMainThread();
