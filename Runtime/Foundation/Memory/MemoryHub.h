#pragma once

#include "Runtime/Foundation/Memory/MemoryLabel.h"

#include <cstddef>
#include <cstdint>

class BaseAllocator;
class StackAllocator;
template <class T> class TLSAllocator;
template <class T> class DynamicHeapAllocator;


// Allocation option bits.
enum MemoryAllocationOptions : int
{
    kAllocateOptionNone = 0,
    // The call may fail: a null result returns null without the out-of-memory report.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

// The process's memory manager: routes every labelled request to the allocator bound to
// the label, gives each thread its stack allocator for short-lived memory, and lives in a
// static arena so that it works before anything else exists.
class MemoryHub
{
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr size_t kMainThreadTempAllocatorSize = 524288;
    static constexpr size_t kThreadTempAllocatorSize = 65536;

    MemoryHub();

    void* Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
    void* Reallocate(void* pointer, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                     int line);
    void Deallocate(void* pointer, MemoryLabel label);

    BaseAllocator* AllocatorForLabel(MemoryLabel label) const;
    BaseAllocator* FindOwner(const void* pointer) const;
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }
    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetAllocator(int index) const { return m_Allocators[index]; }
    bool IsInitialized() const { return m_IsInitialized; }

    void InitThreadTempAllocator(size_t size);
    void ThreadCleanup();
    void SetThreadTempAllocatorSize(size_t size);
    void FrameMaintenance(int flag);

    void BeforeScriptHeapWalk() {}
    void AfterScriptHeapWalk() {}

    // Binds a label above the built-ins to an allocator; nothing in the engine does it, but
    // an allocation under such a label needs an allocator first.
    void SetCustomLabelAllocator(MemoryLabel label, BaseAllocator* allocator);

    void OutOfMemoryReport(size_t size, int alignment, MemoryLabel label, int line, const char* file) const;

private:
    // What Allocate and Deallocate do beyond the common case, kept out of line so that the
    // common case stays short.
    __attribute__((noinline)) void* AllocateOtherwise(size_t size, int alignment, MemoryLabel label, int options,
                                                      const char* file, int line);
    __attribute__((noinline)) void DeallocateOtherwise(void* pointer, MemoryLabel label);
    void CreateStandardAllocators();
    void BindAllLabels(BaseAllocator* allocator);
    void RegisterAllocator(BaseAllocator* allocator);
    bool FreeByOwner(void* pointer);

    int32_t m_NumAllocators = 0;
    bool m_StandardAllocatorsCreated = false;
    bool m_IsInitialized = false;
    TLSAllocator<StackAllocator>* m_ThreadTempAllocator = nullptr;
    BaseAllocator* m_FallbackAllocator = nullptr;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    BaseAllocator* m_LabelAllocators[kMemoryLabelCount] = {};
};

MemoryHub& GetMemoryHub();

// Told of every block the hub is asked for (reallocations included), on the asking thread; for
// tests and benchmarks that show a path allocates nothing. While none is set (the default) the
// hub pays one well-predicted branch.
using AllocationObserver = void (*)(size_t size, MemoryLabel label);
void SetAllocationObserver(AllocationObserver observer);

// Entry points for the rest of the engine. Call sites pass an empty file name and their line.
void* MemoryAllocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
void MemoryFree(void* pointer, MemoryLabel label);
void MemoryDeleteWithLabel(void* pointer, MemoryLabel label);
void* MemoryReallocate(void* pointer, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                       int line);
void* MemoryNewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line);
void FreeTempMemory(void* pointer);

void MemoryThreadInitialize();
void MemoryThreadCleanup();

// Memory taken outside the allocators (graphics buffers), kept for the memory overview.
void RegisterExternalAllocation(const void* address, size_t size, const void* related, const char* file, int line);
void UnregisterExternalAllocation(const void* address);
uint64_t GetRegisteredExternalBytes();
