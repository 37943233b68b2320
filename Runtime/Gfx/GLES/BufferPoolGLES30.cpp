#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <algorithm>
#include <new>

namespace
{
// Bytes to frames of idleness in the collection score: 6,000 bytes weigh one frame, and no
// size weighs more than 50.
constexpr float kScorePerByte = 0.00016666666f;
constexpr float kMaxSizeScore = 50.0f;

uint32_t FreeSetIndex(uint32_t binding)
{
    return std::min<uint32_t>(binding, kDataBufferBindingCount);
}
} // namespace

BufferPoolGLES30::~BufferPoolGLES30()
{
    DeleteAll();
}

DataBufferGLES30* BufferPoolGLES30::Acquire(int32_t size, uint32_t binding)
{
    FreeSet& free = m_Free[FreeSetIndex(binding)];
    const auto found = std::lower_bound(free.begin(), free.end(), size,
                                        [](const FreeSet::value_type& entry, int32_t wanted) { return entry.first < wanted; });
    // A buffer twice the request or more stays free for a request of its own size.
    if (found != free.end() && static_cast<int64_t>(found->first) < 2 * static_cast<int64_t>(size))
    {
        DataBufferGLES30* buffer = found->second;
        free.erase(found);
        return buffer;
    }
    void* memory = MemoryAllocate(sizeof(DataBufferGLES30), alignof(DataBufferGLES30), kMemGfxDevice, 0, "",
                                  __LINE__);
    return new (memory) DataBufferGLES30(*this, size, binding);
}

void BufferPoolGLES30::InsertFree(DataBufferGLES30* buffer)
{
    FreeSet& free = m_Free[FreeSetIndex(buffer->GetBinding())];
    const int32_t size = buffer->GetSize();
    const auto after = std::upper_bound(free.begin(), free.end(), size,
                                        [](int32_t wanted, const FreeSet::value_type& entry) { return wanted < entry.first; });
    free.emplace(after, size, buffer);
}

void BufferPoolGLES30::Release(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsRecentlyUsed())
        m_Pending.push_back(buffer);
    else
        InsertFree(buffer);
}

void BufferPoolGLES30::AdvanceFrame()
{
    m_Frame = static_cast<int32_t>(static_cast<uint32_t>(m_Frame) + 1);
    for (size_t i = 0; i < m_Pending.size();)
    {
        if (m_Pending[i]->IsRecentlyUsed())
        {
            ++i;
            continue;
        }
        InsertFree(m_Pending[i]);
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
    }
    if (m_Frame % kCollectionInterval == 0)
        Collect();
}

void BufferPoolGLES30::Collect()
{
    for (FreeSet& free : m_Free)
    {
        for (auto it = free.begin(); it != free.end();)
        {
            DataBufferGLES30* buffer = it->second;
            const uint32_t idle = static_cast<uint32_t>(m_Frame) - static_cast<uint32_t>(buffer->GetGPUUseFrame());
            const float score =
                static_cast<float>(idle) + std::min(static_cast<float>(buffer->GetSize()) * kScorePerByte, kMaxSizeScore);
            if (score >= kCollectionScore)
            {
                it = free.erase(it);
                DestroyDataBufferGLES30(buffer);
            }
            else
                ++it;
        }
    }
}

void BufferPoolGLES30::ForgetAll()
{
    for (DataBufferGLES30* buffer : m_Pending)
    {
        buffer->ForgetName();
        DestroyDataBufferGLES30(buffer);
    }
    m_Pending.clear();
    for (FreeSet& free : m_Free)
    {
        for (auto& [size, buffer] : free)
        {
            buffer->ForgetName();
            DestroyDataBufferGLES30(buffer);
        }
        free.clear();
    }
}

void BufferPoolGLES30::DeleteAll()
{
    for (DataBufferGLES30* buffer : m_Pending)
        DestroyDataBufferGLES30(buffer);
    m_Pending.clear();
    for (FreeSet& free : m_Free)
    {
        for (auto& [size, buffer] : free)
            DestroyDataBufferGLES30(buffer);
        free.clear();
    }
}

const BufferPoolGLES30::FreeSet& BufferPoolGLES30::GetFreeSet(uint32_t binding) const
{
    return m_Free[FreeSetIndex(binding)];
}

size_t BufferPoolGLES30::GetFreeCount() const
{
    size_t count = 0;
    for (const auto& free : m_Free)
        count += free.size();
    return count;
}

BufferPoolGLES30& GetBufferPoolGLES30()
{
    // Lives for the rest of the process: its buffers may be recycled until the last frame.
    static BufferPoolGLES30* pool = [] {
        void* memory =
            MemoryAllocate(sizeof(BufferPoolGLES30), alignof(BufferPoolGLES30), kMemGfxDevice, 0, "", __LINE__);
        return new (memory) BufferPoolGLES30();
    }();
    return *pool;
}
