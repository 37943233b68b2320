#include "Runtime/Objects/SharedNameString.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ConstantNameTable.h"

#include <atomic>
#include <cassert>
#include <cstring>

namespace
{
constexpr uintptr_t kOwnedBit = 1;
constexpr size_t kHeaderSize = 4;
constexpr int kBlockAlignment = 16;

uint32_t* HeaderOf(uintptr_t word)
{
    return reinterpret_cast<uint32_t*>((word & ~kOwnedBit) - kHeaderSize);
}

uintptr_t AllocateBlock(const char* text, MemoryLabel label)
{
    const size_t length = std::strlen(text);
    char* block = static_cast<char*>(
        MemoryAllocate(length + kHeaderSize + 1, kBlockAlignment, label, kAllocateOptionNone, "", __LINE__));
    if (block == nullptr)
        return 0;
    const uint32_t header = 1u | (static_cast<uint32_t>(label) << SharedNameString::kLabelShift);
    std::memcpy(block, &header, kHeaderSize);
    std::memcpy(block + kHeaderSize, text, length + 1);
    return reinterpret_cast<uintptr_t>(block + kHeaderSize) | kOwnedBit;
}

uintptr_t EmptyConstantWord()
{
    const ConstantNameTable* table = GetConstantNameTable();
    assert(table != nullptr && "names are given between start-up and shut-down");
    return table != nullptr ? reinterpret_cast<uintptr_t>(table->GetEntry(0)) : 0;
}
} // namespace

void SharedNameString::SetEmpty()
{
    Release();
    m_Word = EmptyConstantWord();
}

void SharedNameString::Release()
{
    if ((m_Word & kOwnedBit) != 0)
    {
        uint32_t* header = HeaderOf(m_Word);
        const uint32_t now = std::atomic_ref<uint32_t>(*header).fetch_sub(1, std::memory_order_acq_rel) - 1;
        if ((now & kCountMask) == 0)
            MemoryFree(header, static_cast<MemoryLabel>(now >> kLabelShift));
    }
    m_Word = 0;
}

void SharedNameString::Assign(const SharedNameString& other)
{
    if (&other == this)
        return;
    Release();
    const uintptr_t word = other.m_Word;
    if ((word & kOwnedBit) == 0)
    {
        m_Word = word;
        return;
    }
    // A full 16-bit count would carry into the label bits: such a block is not shared further,
    // the text is copied into a fresh block under the same label instead.
    std::atomic_ref<uint32_t> header(*HeaderOf(word));
    uint32_t seen = header.load(std::memory_order_relaxed);
    while ((seen & kCountMask) != kCountMask)
    {
        if (header.compare_exchange_weak(seen, seen + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
        {
            m_Word = word;
            return;
        }
    }
    m_Word = AllocateBlock(other.GetText(), static_cast<MemoryLabel>(seen >> kLabelShift));
    if (m_Word == 0)
        m_Word = EmptyConstantWord();
}

void SharedNameString::Set(const char* text, MemoryLabel label)
{
    Release();
    if (text == nullptr)
        text = "";
    const ConstantNameTable* table = GetConstantNameTable();
    if (table != nullptr)
    {
        if (const char* entry = table->Find(text))
        {
            m_Word = reinterpret_cast<uintptr_t>(entry);
            return;
        }
    }
    m_Word = AllocateBlock(text, label);
    if (m_Word == 0)
        m_Word = EmptyConstantWord();
}

const char* SharedNameString::GetText() const
{
    if (m_Word == 0)
        return "";
    return reinterpret_cast<const char*>(m_Word & ~kOwnedBit);
}

uint32_t SharedNameString::GetBlockHeader() const
{
    assert(IsOwnedBlock());
    return std::atomic_ref<uint32_t>(*HeaderOf(m_Word)).load(std::memory_order_acquire);
}
