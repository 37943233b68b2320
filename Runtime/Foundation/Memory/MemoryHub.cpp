#include "Runtime/Foundation/Memory/MemoryHub.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/DynamicHeapAllocator.h"
#include "Runtime/Foundation/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Foundation/Memory/KestoDefaultAllocator.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "Runtime/Foundation/Threads/ThreadID.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace
{
using DefaultAllocator = KestoDefaultAllocator<LowLevelAllocator>;
using FallbackAllocator = DynamicHeapAllocator<LowLevelAllocator>;
using ThreadTempAllocator = TLSAllocator<StackAllocator>;

constexpr size_t kArenaSize = 8592;
constexpr size_t kFallbackPoolSize = 1048576;
constexpr int kMaxCustomLabels = 16;

// The manager and its allocators must exist before the heap does, so they are placed in a
// static arena; nothing placed here is ever freed.
alignas(64) unsigned char s_Arena[kArenaSize];
size_t s_ArenaUsed = 0;
MemoryHub* s_MemoryHub = nullptr;

template <class T, class... Arguments>
T* ArenaNew(Arguments&&... arguments)
{
    const size_t start = (s_ArenaUsed + alignof(T) - 1) & ~(alignof(T) - 1);
    if (start + sizeof(T) > kArenaSize)
        __builtin_trap();
    s_ArenaUsed = start + sizeof(T);
    return new (s_Arena + start) T(std::forward<Arguments>(arguments)...);
}

struct CustomLabelEntry
{
    MemoryLabel label;
    BaseAllocator* allocator;
};
CustomLabelEntry s_CustomLabels[kMaxCustomLabels];
int s_CustomLabelCount = 0;

int RoundAlignment(int alignment)
{
    if (alignment <= 16)
        return 16;
    return (alignment + 15) & ~15;
}

void ReportInvalidLabel(MemoryLabel label)
{
    assert(false && "allocation under a memory label that has no allocator");
    char message[96];
    std::snprintf(message, sizeof(message), "Memory label %d has no allocator; the request is refused", label);
    ReportLogMessage(message, 0, "", __LINE__, kLogModeError, 0);
}

// Appends printf output to a fixed buffer, cutting at its end.
void AppendFormat(char* buffer, size_t capacity, size_t& length, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

void AppendFormat(char* buffer, size_t capacity, size_t& length, const char* format, ...)
{
    if (length + 1 >= capacity)
        return;
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer + length, capacity - length, format, arguments);
    va_end(arguments);
    if (written > 0)
        length = std::min(capacity - 1, length + static_cast<size_t>(written));
}
}

MemoryHub::MemoryHub()
{
    m_FallbackAllocator = ArenaNew<FallbackAllocator>(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK");
    BindAllLabels(m_FallbackAllocator);
}

__attribute__((noinline)) MemoryHub& CreateMemoryHub()
{
    s_MemoryHub = ArenaNew<MemoryHub>();
    return *s_MemoryHub;
}

MemoryHub& GetMemoryHub()
{
    if (s_MemoryHub == nullptr)
        return CreateMemoryHub();
    return *s_MemoryHub;
}

void MemoryHub::BindAllLabels(BaseAllocator* allocator)
{
    for (BaseAllocator*& bound : m_LabelAllocators)
        bound = allocator;
}

void MemoryHub::RegisterAllocator(BaseAllocator* allocator)
{
    m_Allocators[m_NumAllocators++] = allocator;
}

void MemoryHub::CreateStandardAllocators()
{
    m_ThreadTempAllocator = ArenaNew<ThreadTempAllocator>("ALLOC_TEMP_THREAD");

    BaseAllocator* defaultAllocator = ArenaNew<DefaultAllocator>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    BindAllLabels(defaultAllocator);
    m_LabelAllocators[kMemTempAlloc] = m_ThreadTempAllocator;
    m_LabelAllocators[kMemStaticString] = m_FallbackAllocator;

    BaseAllocator* newDelete = ArenaNew<IphoneNewLabelAllocator>("IOS new_delete");
    RegisterAllocator(newDelete);
    m_LabelAllocators[kMemNewDelete] = newDelete;

    BaseAllocator* gameObjects = ArenaNew<DefaultAllocator>("ALLOC_GAMEOBJECT");
    RegisterAllocator(gameObjects);
    BaseAllocator* gfx = ArenaNew<DefaultAllocator>("ALLOC_GFX");
    RegisterAllocator(gfx);
    BaseAllocator* profiler = ArenaNew<DefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(profiler);

    m_LabelAllocators[kMemBaseObject] = gameObjects;
    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                              kMemBatchedGeometry, kMemTexture})
        m_LabelAllocators[label] = gfx;
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_LabelAllocators[label] = profiler;

    m_StandardAllocatorsCreated = true;
    m_IsInitialized = true;
}

BaseAllocator* MemoryHub::AllocatorForLabel(MemoryLabel label) const
{
    if (label >= 0 && label < kMemoryLabelCount)
        return m_LabelAllocators[label];
    for (int i = 0; i < s_CustomLabelCount; ++i)
    {
        if (s_CustomLabels[i].label == label)
            return s_CustomLabels[i].allocator;
    }
    return nullptr;
}

void MemoryHub::SetCustomLabelAllocator(MemoryLabel label, BaseAllocator* allocator)
{
    if (label <= kMemoryLabelCount)
        return;
    for (int i = 0; i < s_CustomLabelCount; ++i)
    {
        if (s_CustomLabels[i].label == label)
        {
            s_CustomLabels[i].allocator = allocator;
            return;
        }
    }
    if (s_CustomLabelCount < kMaxCustomLabels)
        s_CustomLabels[s_CustomLabelCount++] = {label, allocator};
}

namespace
{
std::atomic<AllocationObserver> g_AllocationObserver{nullptr};

inline void ObserveAllocation(size_t size, MemoryLabel label)
{
    if (AllocationObserver observer = g_AllocationObserver.load(std::memory_order_relaxed)) [[unlikely]]
        observer(size, label);
}
} // namespace

void SetAllocationObserver(AllocationObserver observer)
{
    g_AllocationObserver.store(observer, std::memory_order_relaxed);
}

void* MemoryHub::Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    ObserveAllocation(size, label);
    alignment = RoundAlignment(alignment);
    // The common case first, short enough to be inlined into the entry points: a built-in label
    // with its allocator, which answers a block.
    if (m_IsInitialized && label != kMemTempAlloc && static_cast<uint32_t>(label) < kMemoryLabelCount)
    {
        if (void* block = m_LabelAllocators[label]->Allocate(size, alignment))
            return block;
    }
    return AllocateOtherwise(size, alignment, label, options, file, line);
}

void* MemoryHub::AllocateOtherwise(size_t size, int alignment, MemoryLabel label, int options, const char* file,
                                   int line)
{
    if (m_IsInitialized && label != kMemTempAlloc && static_cast<uint32_t>(label) < kMemoryLabelCount)
    {
        // The label's allocator answered null.
        if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            OutOfMemoryReport(size, alignment, label, line, file);
        return nullptr;
    }
    if (!m_IsInitialized)
        return m_FallbackAllocator->Allocate(size, alignment);

    if (label == kMemTempAlloc)
    {
        if (void* block = m_ThreadTempAllocator->Allocate(size, alignment))
            return block;
        return Allocate(size, alignment, kMemDefault, options, file, line);
    }

    BaseAllocator* allocator = AllocatorForLabel(label);
    if (allocator == nullptr)
    {
        ReportInvalidLabel(label);
        return nullptr;
    }
    void* block = allocator->Allocate(size, alignment);
    if (block == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        OutOfMemoryReport(size, alignment, label, line, file);
    return block;
}

void MemoryHub::Deallocate(void* pointer, MemoryLabel label)
{
    if (pointer == nullptr)
        return;
    if (m_IsInitialized && label != kMemTempAlloc && static_cast<uint32_t>(label) < kMemoryLabelCount &&
        m_LabelAllocators[label]->DeallocateIfOwned(pointer))
        return;
    DeallocateOtherwise(pointer, label);
}

void MemoryHub::DeallocateOtherwise(void* pointer, MemoryLabel label)
{
    if (m_IsInitialized && label != kMemTempAlloc && static_cast<uint32_t>(label) < kMemoryLabelCount)
    {
        // The label's allocator does not hold the block.
        FreeByOwner(pointer);
        return;
    }
    if (!m_IsInitialized)
    {
        FreeByOwner(pointer);
        return;
    }
    if (label == kMemTempAlloc)
    {
        if (m_ThreadTempAllocator->TryDeallocate(pointer))
            return;
        label = kMemDefault;
    }
    BaseAllocator* allocator = AllocatorForLabel(label);
    if (allocator != nullptr && allocator->DeallocateIfOwned(pointer))
        return;
    FreeByOwner(pointer);
}

BaseAllocator* MemoryHub::FindOwner(const void* pointer) const
{
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsActive() && allocator->Contains(pointer))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(pointer))
        return m_FallbackAllocator;
    for (int i = 0; i < s_CustomLabelCount; ++i)
    {
        if (s_CustomLabels[i].allocator != nullptr && s_CustomLabels[i].allocator->Contains(pointer))
            return s_CustomLabels[i].allocator;
    }
    if (m_ThreadTempAllocator != nullptr && m_ThreadTempAllocator->Contains(pointer))
        return m_ThreadTempAllocator;
    return nullptr;
}

bool MemoryHub::FreeByOwner(void* pointer)
{
    if (BaseAllocator* owner = FindOwner(pointer))
    {
        owner->Deallocate(pointer);
        return true;
    }
    // Small-block pages are never the platform's: a block there that no allocator holds was
    // freed already, or outlived its allocator at shutdown.
    if (SmallBlockRegion::Contains(pointer))
    {
        if (!IsOrphanSmallBlock(pointer))
            ReportLogMessage("Freeing a pointer the allocator does not hold", 0, "", __LINE__, kLogModeError, 0);
        return false;
    }
    // A block no allocator claims came from the platform; before start-up it is left alone.
    if (m_IsInitialized)
        std::free(pointer);
    return false;
}

void* MemoryHub::Reallocate(void* pointer, size_t size, int alignment, MemoryLabel label, int options,
                            const char* file, int line)
{
    if (pointer == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    ObserveAllocation(size, label);
    alignment = RoundAlignment(alignment);
    if (!m_IsInitialized)
        return m_FallbackAllocator->Reallocate(pointer, size, alignment);

    if (label == kMemTempAlloc)
    {
        if (void* block = m_ThreadTempAllocator->Reallocate(pointer, size, alignment))
            return block;
        label = kMemDefault;
    }

    BaseAllocator* allocator = AllocatorForLabel(label);
    if (allocator == nullptr)
    {
        ReportInvalidLabel(label);
        return nullptr;
    }
    if (allocator->Contains(pointer))
    {
        void* block = allocator->Reallocate(pointer, size, alignment);
        if (block == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            OutOfMemoryReport(size, alignment, label, line, file);
        return block;
    }

    // The block belongs to another allocator: move it into one of this label's.
    BaseAllocator* owner = FindOwner(pointer);
    if (owner == nullptr)
    {
        ReportLogMessage("Reallocating a block that no allocator owns; the request is refused", 0, "", __LINE__,
                         kLogModeError, 0);
        return nullptr;
    }
    void* block = Allocate(size, alignment, label, options, file, line);
    if (block == nullptr)
        return nullptr;
    const size_t oldSize = owner->BlockSize(pointer);
    std::memcpy(block, pointer, oldSize < size ? oldSize : size);
    owner->Deallocate(pointer);
    return block;
}

void MemoryHub::InitThreadTempAllocator(size_t size)
{
    size_t defaultSize = kThreadTempAllocatorSize;
    if (IsMainThread() && !m_StandardAllocatorsCreated)
    {
        CreateStandardAllocators();
        defaultSize = kMainThreadTempAllocatorSize;
    }
    // Threads that start before the engine or after its shutdown have no stack allocator;
    // their short-lived memory comes from "Default".
    if (m_ThreadTempAllocator == nullptr)
        return;
    if (size == 0)
        size = defaultSize;
    void* storage = Allocate(sizeof(StackAllocator), 16, kMemManager, kAllocateOptionNone, "", __LINE__);
    if (storage == nullptr)
        return;
    StackAllocator* stack = new (storage) StackAllocator(size, "ALLOC_TEMP_THREAD");
    m_ThreadTempAllocator->ThreadInitialize(stack);
}

void MemoryHub::ThreadCleanup()
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (m_ThreadTempAllocator != nullptr)
        m_ThreadTempAllocator->ThreadCleanup();

    if (!IsMainThread() || !m_IsInitialized)
        return;
    m_ThreadTempAllocator = nullptr;
    m_IsInitialized = false;
    for (int i = m_NumAllocators - 1; i >= 0; --i)
    {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_NumAllocators = 0;
    BindAllLabels(m_FallbackAllocator);
}

void MemoryHub::SetThreadTempAllocatorSize(size_t size)
{
    if (m_ThreadTempAllocator == nullptr)
        return;
    if (StackAllocator* stack = m_ThreadTempAllocator->GetCurrentThreadAllocator())
        stack->SetSize(size);
}

void MemoryHub::FrameMaintenance(int flag)
{
    if (m_ThreadTempAllocator != nullptr)
        m_ThreadTempAllocator->FrameMaintenance(flag);
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(flag);
}

void MemoryHub::OutOfMemoryReport(size_t size, int alignment, MemoryLabel label, int line, const char* file) const
{
    constexpr size_t kReportCapacity = 30720;
    // The report must not need the allocator that just failed, so its text lives on the stack
    // of short-lived memory when the thread has one, else in a fixed local buffer.
    char localBuffer[2048];
    char* buffer = static_cast<char*>(
        const_cast<MemoryHub*>(this)->Allocate(kReportCapacity, 16, kMemTempAlloc,
                                               kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
    size_t capacity = kReportCapacity;
    if (buffer == nullptr)
    {
        buffer = localBuffer;
        capacity = sizeof(localBuffer);
    }
    size_t length = 0;
    buffer[0] = '\0';
    AppendFormat(buffer, capacity, length, "Could not allocate memory: System out of memory!\n");
    AppendFormat(buffer, capacity, length, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size,
                 alignment, GetMemoryLabelName(label));
    AppendFormat(buffer, capacity, length, "Allocation happend at: Line:%d in %s\n", line,
                 file != nullptr ? file : "");
    AppendFormat(buffer, capacity, length, "Memory overview\n\n");
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        const BaseAllocator* allocator = m_Allocators[i];
        AppendFormat(buffer, capacity, length, "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n",
                     allocator->GetName(), allocator->GetAllocatedMemorySize(),
                     allocator->GetPeakAllocatedMemorySize(), allocator->GetReservedSizeTotal());
    }
    ConsolePrintf("%s", buffer);
    ReportLogMessage(buffer, 0, "", 920, kLogModeSevereError, 0);
    if (buffer != localBuffer)
        const_cast<MemoryHub*>(this)->Deallocate(buffer, kMemTempAlloc);
}

void* MemoryAllocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    return GetMemoryHub().Allocate(size, alignment, label, options, file, line);
}

void MemoryFree(void* pointer, MemoryLabel label)
{
    GetMemoryHub().Deallocate(pointer, label);
}

void MemoryDeleteWithLabel(void* pointer, MemoryLabel label)
{
    GetMemoryHub().Deallocate(pointer, label);
}

void* MemoryReallocate(void* pointer, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                       int line)
{
    return GetMemoryHub().Reallocate(pointer, size, alignment, label, options, file, line);
}

void* MemoryNewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    return GetMemoryHub().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

void FreeTempMemory(void* pointer)
{
    GetMemoryHub().Deallocate(pointer, kMemTempAlloc);
}

void MemoryThreadInitialize()
{
    GetMemoryHub().InitThreadTempAllocator(0);
}

void MemoryThreadCleanup()
{
    GetMemoryHub().ThreadCleanup();
}
