#pragma once

// Holds any engine lock (RecursiveMutex, AtomicCountLock) for one scope.
template <class Lockable>
class ScopedLock
{
public:
    explicit ScopedLock(Lockable& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~ScopedLock() { m_Lock.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lockable& m_Lock;
};
