#pragma once

#include "Runtime/Foundation/Memory/MemoryLabel.h"

#include <cstdint>

// The one-word name handle of assets and game objects. Bit 0 clear: the text of a constant
// name-table entry, not owned. Bit 0 set: text inside a reference-counted heap block whose
// 32-bit header (count in bits 0-15, memory label in bits 16-31) sits just before the text.
// 0: no text, only between a release and the next assignment.
class SharedNameString
{
public:
    static constexpr uint32_t kCountMask = 0xFFFFu;
    static constexpr uint32_t kLabelShift = 16;

    SharedNameString() = default;
    ~SharedNameString() { Release(); }
    SharedNameString(const SharedNameString&) = delete;
    SharedNameString& operator=(const SharedNameString&) = delete;

    // Points at the constant empty name.
    void SetEmpty();
    void Release();
    // Shares the other handle's text; never allocates unless the block's count is full.
    void Assign(const SharedNameString& other);
    // A constant entry when the table has the text, else a fresh block under the label.
    void Set(const char* text, MemoryLabel label);

    // Empty for a released handle.
    const char* GetText() const;
    bool IsOwnedBlock() const { return (m_Word & 1u) != 0; }
    uintptr_t GetWord() const { return m_Word; }
    // The block's header word; only for owned blocks.
    uint32_t GetBlockHeader() const;

private:
    uintptr_t m_Word = 0;
};
