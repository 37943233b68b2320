#pragma once

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"

#include <atomic>

// Routes every request to the calling thread's own allocator (a StackAllocator), found
// through one process-wide thread-local slot. Because that slot is shared, only one
// instance may exist; a table of the threads' allocators feeds the statistics.
template <class T>
class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override { s_InstanceCount.fetch_sub(1); }

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    bool IsActive() override { return s_ThreadAllocator != nullptr; }

    // Frees the block when the calling thread's allocator owns it.
    bool TryDeallocate(void* pointer);

    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetReservedSizeTotal() const override;

    size_t BlockSize(const void* pointer) const override;

    // Makes the allocator the calling thread's (it must be a T).
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Destroys the calling thread's allocator and frees its object under "Manager".
    void ThreadCleanup() override;

    // The calling thread's allocator, or null.
    static T* GetCurrentThreadAllocator() { return s_ThreadAllocator; }

private:
    template <class Statistic>
    size_t SumOverThreads(Statistic statistic) const;

    static inline thread_local T* s_ThreadAllocator = nullptr;
    static inline std::atomic<int> s_InstanceCount{0};

    // Written when threads start and end, possibly on several threads at once.
    mutable RecursiveMutex m_TableMutex;
    T* m_ThreadAllocators[kMaxThreads] = {};
};

template <class T>
TLSAllocator<T>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    if (s_InstanceCount.fetch_add(1) > 0)
        ReportLogMessage("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, "",
                         18, kLogModeError, 0);
}

template <class T>
void* TLSAllocator<T>::Allocate(size_t size, int alignment)
{
    T* allocator = s_ThreadAllocator;
    return allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
}

template <class T>
void* TLSAllocator<T>::Reallocate(void* pointer, size_t size, int alignment)
{
    T* allocator = s_ThreadAllocator;
    if (allocator == nullptr || !allocator->Contains(pointer))
        return nullptr;
    return allocator->Reallocate(pointer, size, alignment);
}

template <class T>
void TLSAllocator<T>::Deallocate(void* pointer)
{
    if (T* allocator = s_ThreadAllocator)
        allocator->Deallocate(pointer);
}

template <class T>
bool TLSAllocator<T>::TryDeallocate(void* pointer)
{
    T* allocator = s_ThreadAllocator;
    if (allocator == nullptr || !allocator->Contains(pointer))
        return false;
    allocator->Deallocate(pointer);
    return true;
}

template <class T>
bool TLSAllocator<T>::Contains(const void* pointer)
{
    T* allocator = s_ThreadAllocator;
    return allocator != nullptr && allocator->Contains(pointer);
}

template <class T>
size_t TLSAllocator<T>::BlockSize(const void* pointer) const
{
    // Asking the thread's allocator also answers for its overflow blocks, whose size is not
    // kept in a stack entry header.
    T* allocator = s_ThreadAllocator;
    return allocator != nullptr ? allocator->BlockSize(pointer) : 0;
}

template <class T>
template <class Statistic>
size_t TLSAllocator<T>::SumOverThreads(Statistic statistic) const
{
    RecursiveMutexAutoLock lock(m_TableMutex);
    size_t sum = 0;
    for (const T* allocator : m_ThreadAllocators)
    {
        if (allocator != nullptr)
            sum += statistic(*allocator);
    }
    return sum;
}

template <class T>
size_t TLSAllocator<T>::GetAllocatedMemorySize() const
{
    return SumOverThreads([](const T& allocator) { return allocator.GetAllocatedMemorySize(); });
}

template <class T>
size_t TLSAllocator<T>::GetAllocatorSizeTotalUsed() const
{
    return SumOverThreads([](const T& allocator) { return allocator.GetAllocatorSizeTotalUsed(); });
}

template <class T>
size_t TLSAllocator<T>::GetReservedSizeTotal() const
{
    return SumOverThreads([](const T& allocator) { return allocator.GetReservedSizeTotal(); });
}

template <class T>
void TLSAllocator<T>::ThreadInitialize(BaseAllocator* allocator)
{
    T* threadAllocator = static_cast<T*>(allocator);
    if (threadAllocator == nullptr)
        return;
    if (s_ThreadAllocator != nullptr)
    {
        // The thread's blocks live in the allocator it has; the new one is not needed.
        ReportLogMessage("The thread already has a temporary allocator", 0, "", __LINE__, kLogModeError, 0);
        threadAllocator->~T();
        MemoryFree(threadAllocator, kMemManager);
        return;
    }
    s_ThreadAllocator = threadAllocator;
    RecursiveMutexAutoLock lock(m_TableMutex);
    for (T*& entry : m_ThreadAllocators)
    {
        if (entry == nullptr)
        {
            entry = threadAllocator;
            return;
        }
    }
    // With every entry taken the allocator still serves its thread; it is only left out of
    // the statistics.
}

template <class T>
void TLSAllocator<T>::ThreadCleanup()
{
    T* allocator = s_ThreadAllocator;
    if (allocator == nullptr)
        return;
    s_ThreadAllocator = nullptr;
    {
        RecursiveMutexAutoLock lock(m_TableMutex);
        for (T*& entry : m_ThreadAllocators)
        {
            if (entry == allocator)
            {
                entry = nullptr;
                break;
            }
        }
    }
    allocator->~T();
    MemoryFree(allocator, kMemManager);
}
