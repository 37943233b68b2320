#pragma once

#include "Runtime/Foundation/Threads/ScopedLock.h"

#include <pthread.h>

// The engine's mutex: recursive, so a holder may lock it again and must unlock it as often.
class RecursiveMutex
{
public:
    RecursiveMutex();
    ~RecursiveMutex();
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void Lock();
    void Unlock();
    bool TryLock();
    // True when another thread holds the mutex; the holder itself gets false.
    bool IsLocked();

private:
    pthread_mutex_t m_Mutex;
};

using RecursiveMutexAutoLock = ScopedLock<RecursiveMutex>;
