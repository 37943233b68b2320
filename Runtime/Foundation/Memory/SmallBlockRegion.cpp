#include "Runtime/Foundation/Memory/SmallBlockRegion.h"

#include <sys/mman.h>

#include <chrono>
#include <mutex>
#include <new>

std::atomic<uintptr_t> SmallBlockRegion::g_Base{0};
// Before the region exists nothing is committed, so no address counts as inside.
std::atomic<size_t> SmallBlockRegion::g_CommittedBytes{0};
SmallPage* SmallBlockRegion::g_Descriptors = nullptr;
uint64_t SmallBlockRegion::g_TagSecret = 0;

namespace
{
using namespace SmallBlockRegion;

// Address space held for small blocks; beyond it the allocators use their platform path.
constexpr size_t kReservedBytes = size_t(4) << 30;
constexpr size_t kPageCount = kReservedBytes / kPageSize;
// Pages are committed this many at a time, so that growing is rare.
constexpr size_t kCommitPages = 64;
constexpr size_t kSystemPage = 4096;

std::mutex s_Mutex;
size_t s_DescriptorBytesCommitted = 0;
bool s_Reserved = false;
bool s_ReserveFailed = false;
SmallPage* s_FreePages = nullptr;
size_t s_FreePageCount = 0;
size_t s_UsedPageCount = 0;

void* Reserve(size_t bytes)
{
    void* address = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return address == MAP_FAILED ? nullptr : address;
}

// Runs under the mutex.
bool ReserveOnce()
{
    if (s_Reserved)
        return true;
    if (s_ReserveFailed)
        return false;
    // One page more than needed, so that the pages can start on a page boundary.
    char* pages = static_cast<char*>(Reserve(kReservedBytes + kPageSize));
    void* descriptors = Reserve(kPageCount * sizeof(SmallPage));
    if (pages == nullptr || descriptors == nullptr)
    {
        if (pages != nullptr)
            munmap(pages, kReservedBytes + kPageSize);
        if (descriptors != nullptr)
            munmap(descriptors, kPageCount * sizeof(SmallPage));
        s_ReserveFailed = true;
        return false;
    }
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(pages) + kPageSize - 1) & ~(kPageSize - 1);
    g_Descriptors = static_cast<SmallPage*>(descriptors);
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    g_TagSecret = (reinterpret_cast<uintptr_t>(pages) ^ now) * 0x9E3779B97F4A7C15ull | 1;
    g_Base.store(aligned, std::memory_order_relaxed);
    s_Reserved = true;
    return true;
}

// Commits the next run of pages and their descriptors. Runs under the mutex.
bool CommitMore()
{
    const size_t committed = g_CommittedBytes.load(std::memory_order_relaxed);
    const size_t pages = committed / kPageSize;
    if (pages + kCommitPages > kPageCount)
        return false;
    char* start = reinterpret_cast<char*>(g_Base.load(std::memory_order_relaxed)) + committed;
    if (mprotect(start, kCommitPages * kPageSize, PROT_READ | PROT_WRITE) != 0)
        return false;
    const size_t descriptorBytes = ((pages + kCommitPages) * sizeof(SmallPage) + kSystemPage - 1) & ~(kSystemPage - 1);
    if (descriptorBytes > s_DescriptorBytesCommitted)
    {
        char* descriptors = reinterpret_cast<char*>(g_Descriptors);
        if (mprotect(descriptors + s_DescriptorBytesCommitted, descriptorBytes - s_DescriptorBytesCommitted,
                     PROT_READ | PROT_WRITE) != 0)
        {
            mprotect(start, kCommitPages * kPageSize, PROT_NONE);
            return false;
        }
        s_DescriptorBytesCommitted = descriptorBytes;
    }
    for (size_t i = pages + kCommitPages; i-- > pages;)
    {
        SmallPage* page = new (&g_Descriptors[i]) SmallPage();
        page->next = s_FreePages;
        s_FreePages = page;
        ++s_FreePageCount;
    }
    g_CommittedBytes.store(committed + kCommitPages * kPageSize, std::memory_order_release);
    return true;
}
}

SmallPage* SmallBlockRegion::AcquirePage()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!ReserveOnce())
        return nullptr;
    if (s_FreePages == nullptr && !CommitMore())
        return nullptr;
    SmallPage* page = s_FreePages;
    s_FreePages = page->next;
    --s_FreePageCount;
    ++s_UsedPageCount;
    page->next = nullptr;
    return page;
}

void SmallBlockRegion::ReleasePage(SmallPage* page)
{
    // The page stays committed: its addresses keep meaning "small block" to every reader.
    page->heap.store(nullptr, std::memory_order_relaxed);
    page->thread.store(nullptr, std::memory_order_relaxed);
    page->blockSize = page->capacity = page->indexMultiplier = page->sizeClass = 0;
    page->liveCount = 0;
    page->freeList = nullptr;
    page->previous = nullptr;
    page->remoteFree.store(nullptr, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(s_Mutex);
    page->next = s_FreePages;
    s_FreePages = page;
    ++s_FreePageCount;
    --s_UsedPageCount;
}

size_t SmallBlockRegion::CommittedPageCount()
{
    return g_CommittedBytes.load(std::memory_order_relaxed) / kPageSize;
}

size_t SmallBlockRegion::FreePageCount()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_FreePageCount;
}
