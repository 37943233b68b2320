#include "Modules/Terrain/GrowableIntBuffer.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cstring>

GrowableIntBuffer::GrowableIntBuffer(MemoryLabel label) : m_Label(label)
{
}

GrowableIntBuffer::~GrowableIntBuffer()
{
    Clear();
}

bool GrowableIntBuffer::Append(uint32_t value)
{
    if (m_Last == nullptr || m_Last->used == m_Last->capacity)
    {
        const uint32_t bytes = m_Last == nullptr ? kFirstBlockBytes : m_Last->capacity * 2 * uint32_t(sizeof(uint32_t));
        auto* block = static_cast<Block*>(
            MemoryAllocate(sizeof(Block) + bytes, 16, m_Label, kAllocateOptionNone, "", __LINE__));
        if (block == nullptr)
            return false;
        block->next = nullptr;
        block->capacity = bytes / sizeof(uint32_t);
        block->used = 0;
        if (m_Last != nullptr)
            m_Last->next = block;
        else
            m_First = block;
        m_Last = block;
    }
    m_Last->Values()[m_Last->used++] = value;
    ++m_Count;
    return true;
}

uint32_t GrowableIntBuffer::GetLast() const
{
    return m_Last->Values()[m_Last->used - 1];
}

void GrowableIntBuffer::Gather(uint32_t* out) const
{
    for (const Block* block = m_First; block != nullptr; block = block->next)
    {
        std::memcpy(out, block->Values(), block->used * sizeof(uint32_t));
        out += block->used;
    }
}

void GrowableIntBuffer::Clear()
{
    for (Block* block = m_First; block != nullptr;)
    {
        Block* next = block->next;
        MemoryFree(block, m_Label);
        block = next;
    }
    m_First = m_Last = nullptr;
    m_Count = 0;
}
