#include "Runtime/Gfx/Metal/TextureRecordPoolMetal.h"

#include <cstring>

TextureRecordPoolMetal::~TextureRecordPoolMetal()
{
    while (m_First != nullptr)
    {
        Block* next = m_First->next;
        delete m_First;
        m_First = next;
    }
}

TextureRecordPoolMetal::Block* TextureRecordPoolMetal::NewBlock()
{
    Block* block = new Block();
    for (int i = 0; i < kSlotsPerBlock; ++i)
        reinterpret_cast<uint8_t*>(&block->slots[i])[0] = static_cast<uint8_t>(i + 1 < kSlotsPerBlock ? i + 1 : kNoFreeSlot);
    block->next = nullptr;
    block->firstFree = 0;
    block->freeCount = kSlotsPerBlock;
    return block;
}

TextureRecordMetal* TextureRecordPoolMetal::TakeSlot(Block& block)
{
    TextureRecordMetal* record = &block.slots[block.firstFree];
    block.firstFree = reinterpret_cast<uint8_t*>(record)[0];
    --block.freeCount;
    *record = TextureRecordMetal();
    return record;
}

bool TextureRecordPoolMetal::Holds(const Block& block, const TextureRecordMetal* record)
{
    return record >= &block.slots[0] && record < &block.slots[kSlotsPerBlock];
}

TextureRecordMetal* TextureRecordPoolMetal::Allocate()
{
    if (m_LastUsed != nullptr && m_LastUsed->freeCount > 0)
        return TakeSlot(*m_LastUsed);
    for (Block* block = m_First; block != nullptr; block = block->next)
        if (block->freeCount > 0)
        {
            m_LastUsed = block;
            return TakeSlot(*block);
        }
    Block* block = NewBlock();
    block->next = m_First;
    m_First = block;
    m_LastUsed = block;
    return TakeSlot(*block);
}

void TextureRecordPoolMetal::Free(TextureRecordMetal* record)
{
    if (record == nullptr)
        return;
    Block* owner = m_LastUsed != nullptr && Holds(*m_LastUsed, record) ? m_LastUsed : nullptr;
    for (Block* block = m_First; owner == nullptr && block != nullptr; block = block->next)
        if (Holds(*block, record))
            owner = block;
    if (owner == nullptr)
        return;
    reinterpret_cast<uint8_t*>(record)[0] = owner->firstFree;
    owner->firstFree = static_cast<uint8_t>(record - &owner->slots[0]);
    ++owner->freeCount;
}

int TextureRecordPoolMetal::BlockCount() const
{
    int count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}
