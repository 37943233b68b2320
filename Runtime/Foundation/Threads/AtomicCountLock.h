#pragma once

#include "Runtime/Foundation/Threads/MachSemaphore.h"

#include <atomic>
#include <cstdint>

// A non-recursive lock made of a counter and a semaphore: uncontended locking is one atomic
// add, and Unlock hands the lock directly to one waiter.
class AtomicCountLock
{
public:
    AtomicCountLock() = default;
    AtomicCountLock(const AtomicCountLock&) = delete;
    AtomicCountLock& operator=(const AtomicCountLock&) = delete;

    void Lock()
    {
        if (m_Count.fetch_add(1, std::memory_order_seq_cst) + 1 != 1)
            m_Semaphore.WaitForSignal();
    }

    void Unlock()
    {
        if (m_Count.fetch_sub(1, std::memory_order_seq_cst) - 1 != 0)
            m_Semaphore.Signal();
    }

    // Holders plus waiters.
    int32_t GetCount() const { return m_Count.load(std::memory_order_seq_cst); }

private:
    std::atomic<int32_t> m_Count{0};
    MachSemaphore m_Semaphore;
};
