#include "Modules/Animation/Kinetra/ChainedAllocator.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <algorithm>
#include <new>

namespace kinetra::memory
{
namespace
{
// A 64-bit build's three-word header plus up to 15 bytes of padding to the 16-byte room start.
constexpr size_t kBlockOverhead = 39;
constexpr int kBlockAlignment = 16;
} // namespace

ChainedAllocator::BlockHeader* ChainedAllocator::CreateBlock(size_t roomSize)
{
    if (roomSize > SIZE_MAX - kBlockOverhead)
        return nullptr;
    void* memory = MemoryAllocate(roomSize + kBlockOverhead, kBlockAlignment, kMemAnimation, kAllocateOptionNone,
                                  __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    auto* block = new (memory) BlockHeader{};
    const auto roomStart = (reinterpret_cast<uintptr_t>(block + 1) + kBlockAlignment - 1) & ~uintptr_t(kBlockAlignment - 1);
    block->next = nullptr;
    block->room = reinterpret_cast<uint8_t*>(roomStart);
    block->roomSize = roomSize;
    return block;
}

void ChainedAllocator::Append(BlockHeader* block)
{
    if (m_First == nullptr)
        m_First = block;
    else
        m_Current->next = block;
    m_Current = block;
    m_Position = reinterpret_cast<uintptr_t>(block->room);
    m_CurrentEnd = m_Position + block->roomSize;
}

void* ChainedAllocator::AllocateSlow(size_t size, size_t alignment)
{
    if (alignment == 0 || alignment > kMaxAlignment || (alignment & (alignment - 1)) != 0)
        return nullptr;
    if (m_First == nullptr)
    {
        BlockHeader* first = CreateBlock(m_BlockSize);
        if (first == nullptr)
            return nullptr;
        Append(first);
    }
    // The test always counts alignment - 1 bytes of padding, wherever the position lies.
    const size_t padding = alignment - 1;
    if (size > m_CurrentEnd - m_Position || m_CurrentEnd - m_Position - size < padding)
    {
        BlockHeader* next = CreateBlock(std::max(m_BlockSize, size));
        if (next == nullptr)
            return nullptr;
        Append(next);
    }
    const uintptr_t result = (m_Position + padding) & ~uintptr_t(padding);
    m_Position = result + size;
    return reinterpret_cast<void*>(result);
}

void ChainedAllocator::Reserve(size_t size)
{
    if (size == 0)
        return;
    BlockHeader* block = CreateBlock(m_First == nullptr ? size : std::max(m_BlockSize, size));
    if (block != nullptr)
        Append(block);
}

void ChainedAllocator::Reset()
{
    for (BlockHeader* block = m_First; block != nullptr;)
    {
        BlockHeader* next = block->next;
        MemoryFree(block, kMemAnimation);
        block = next;
    }
    m_First = nullptr;
    m_Current = nullptr;
    m_Position = 0;
    m_CurrentEnd = 0;
}

size_t ChainedAllocator::GetBlockCount() const
{
    size_t count = 0;
    for (const BlockHeader* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}

uint8_t* ChainedAllocator::GetCurrentRoomStart() const
{
    return m_Current != nullptr ? m_Current->room : nullptr;
}

size_t ChainedAllocator::GetCurrentRoomSize() const
{
    return m_Current != nullptr ? m_Current->roomSize : 0;
}

size_t ChainedAllocator::GetCurrentUsedSize() const
{
    return m_Current != nullptr ? m_Position - reinterpret_cast<uintptr_t>(m_Current->room) : 0;
}
} // namespace kinetra::memory
