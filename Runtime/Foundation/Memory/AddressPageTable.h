#pragma once

#include "Runtime/Foundation/Log/LogSink.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

// One bit per 16-byte granule of address space, set for the pointer of every live block, so
// that an allocator answers "is this block mine?" in four table steps without searching.
// Each 4 GB window of the address space (same upper 32 bits) has its own four-level tree;
// the tree's tables come from the platform layer LLAlloc and count as the owner's overhead.
// Not thread-safe: the owning allocator serialises the calls.
template <class LLAlloc>
class AddressPageTable
{
public:
    // Windows held without growing the window table; an allocator whose blocks span more
    // address space than this is unusual enough to be reported.
    static constexpr int kInitialWindowCount = 5;
    // Every table is an array of 8-byte slots with one extra slot for its count.
    static constexpr size_t kUpperTableBytes = 129 * 8;
    static constexpr size_t kMiddleTableBytes = 33 * 8;
    static constexpr size_t kLeafBytes = 17 * 8;

    AddressPageTable() = default;
    ~AddressPageTable() { Release(); }
    AddressPageTable(const AddressPageTable&) = delete;
    AddressPageTable& operator=(const AddressPageTable&) = delete;

    enum class MarkResult
    {
        Failed, // a table could not be obtained; nothing was set
        Marked,
        // Marked in a window beyond the first five: the owner reports it with
        // ReportWindowBeyondInitial once it has let go of its lock (the log sink allocates).
        MarkedInNewWindowBeyondInitial,
    };

    MarkResult Mark(uintptr_t address);
    // Clears the granule's bit and answers whether it was set; an emptied leaf is released.
    bool Clear(uintptr_t address);
    bool Test(uintptr_t address) const;

    uint64_t GetOverheadBytes() const { return m_OverheadBytes; }
    int GetWindowCount() const { return m_WindowCount; }

    // Releases every table; all bits read as clear afterwards.
    void Release();

    static void ReportWindowBeyondInitial()
    {
        if (kReportWindowsBeyondInitial)
            ReportLogMessage("Using memoryadresses from more that 16GB of memory", 0, "", 119, kLogModeError, 0);
    }

#if defined(KESTO_SANITIZE)
    // AddressSanitizer's heap spreads every size class over its own windows: the report would
    // describe the sanitizer's layout, not the engine's, on nearly every run.
    static constexpr bool kReportWindowsBeyondInitial = false;
#else
    static constexpr bool kReportWindowsBeyondInitial = true;
#endif

private:
    using Slot = uintptr_t;
    static_assert(sizeof(Slot) == 8, "the table sizes assume 8-byte slots");

    static constexpr int kUpperEntries = 128;
    static constexpr int kMiddleEntries = 32;
    static constexpr int kLeafWords = 16;

    struct Window
    {
        uint32_t key;
        Slot* root;
    };

    static uint32_t WindowKey(uintptr_t address) { return static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32); }
    static int RootIndex(uintptr_t address) { return static_cast<int>((address >> 25) & 127); }
    static int SecondIndex(uintptr_t address) { return static_cast<int>((address >> 18) & 127); }
    static int ThirdIndex(uintptr_t address) { return static_cast<int>((address >> 13) & 31); }
    static int WordIndex(uintptr_t address) { return static_cast<int>((address >> 9) & 15); }
    static uint32_t BitMask(uintptr_t address) { return 1u << ((address >> 4) & 31); }

    static Slot* Child(const Slot* table, int index) { return reinterpret_cast<Slot*>(table[index]); }

    const Window* FindWindow(uint32_t key) const;
    Window* AddWindow(uint32_t key);
    Slot* NewTable(size_t bytes);
    void FreeTable(Slot* table, size_t bytes);
    // The child at index, created when missing; null when the platform has no memory.
    Slot* ChildOrCreate(Slot* table, int index, int countSlot, size_t childBytes);

    Window m_InlineWindows[kInitialWindowCount] = {};
    Window* m_Windows = m_InlineWindows;
    int m_WindowCapacity = kInitialWindowCount;
    int m_WindowCount = 0;
    uint64_t m_OverheadBytes = 0;
};

template <class LLAlloc>
auto AddressPageTable<LLAlloc>::FindWindow(uint32_t key) const -> const Window*
{
    for (int i = 0; i < m_WindowCount; ++i)
    {
        if (m_Windows[i].key == key)
            return &m_Windows[i];
    }
    return nullptr;
}

template <class LLAlloc>
auto AddressPageTable<LLAlloc>::NewTable(size_t bytes) -> Slot*
{
    Slot* table = static_cast<Slot*>(LLAlloc::Calloc(1, bytes));
    if (table != nullptr)
        m_OverheadBytes += bytes;
    return table;
}

template <class LLAlloc>
void AddressPageTable<LLAlloc>::FreeTable(Slot* table, size_t bytes)
{
    LLAlloc::Free(table);
    m_OverheadBytes -= bytes;
}

template <class LLAlloc>
auto AddressPageTable<LLAlloc>::AddWindow(uint32_t key) -> Window*
{
    if (m_WindowCount == m_WindowCapacity)
    {
        // Windows are never given back, so a block in a sixth window must still be found
        // later: grow the table instead of leaving the block unrecorded.
        const int capacity = m_WindowCapacity * 2;
        Window* windows = static_cast<Window*>(LLAlloc::Malloc(sizeof(Window) * capacity));
        if (windows == nullptr)
            return nullptr;
        std::memcpy(windows, m_Windows, sizeof(Window) * m_WindowCount);
        if (m_Windows != m_InlineWindows)
        {
            LLAlloc::Free(m_Windows);
            m_OverheadBytes -= sizeof(Window) * m_WindowCapacity;
        }
        m_OverheadBytes += sizeof(Window) * capacity;
        m_Windows = windows;
        m_WindowCapacity = capacity;
    }
    Slot* root = NewTable(kUpperTableBytes);
    if (root == nullptr)
        return nullptr;
    Window& window = m_Windows[m_WindowCount++];
    window.key = key;
    window.root = root;
    return &window;
}

template <class LLAlloc>
auto AddressPageTable<LLAlloc>::ChildOrCreate(Slot* table, int index, int countSlot, size_t childBytes) -> Slot*
{
    Slot* child = Child(table, index);
    if (child != nullptr)
        return child;
    child = NewTable(childBytes);
    if (child == nullptr)
        return nullptr;
    table[index] = reinterpret_cast<Slot>(child);
    ++table[countSlot];
    return child;
}

template <class LLAlloc>
auto AddressPageTable<LLAlloc>::Mark(uintptr_t address) -> MarkResult
{
    const uint32_t key = WindowKey(address);
    Window* window = const_cast<Window*>(FindWindow(key));
    const bool newWindowBeyondInitial = window == nullptr && m_WindowCount >= kInitialWindowCount;
    if (window == nullptr)
        window = AddWindow(key);
    if (window == nullptr)
        return MarkResult::Failed;

    Slot* second = ChildOrCreate(window->root, RootIndex(address), kUpperEntries, kUpperTableBytes);
    Slot* third = second != nullptr ? ChildOrCreate(second, SecondIndex(address), kUpperEntries, kMiddleTableBytes)
                                    : nullptr;
    Slot* leaf = third != nullptr ? ChildOrCreate(third, ThirdIndex(address), kMiddleEntries, kLeafBytes) : nullptr;
    if (leaf == nullptr)
        return MarkResult::Failed;

    Slot& word = leaf[WordIndex(address)];
    const uint32_t mask = BitMask(address);
    if ((word & mask) == 0)
    {
        word |= mask;
        ++leaf[kLeafWords];
    }
    return newWindowBeyondInitial ? MarkResult::MarkedInNewWindowBeyondInitial : MarkResult::Marked;
}

template <class LLAlloc>
bool AddressPageTable<LLAlloc>::Clear(uintptr_t address)
{
    const Window* window = FindWindow(WindowKey(address));
    if (window == nullptr)
        return false;
    Slot* second = Child(window->root, RootIndex(address));
    if (second == nullptr)
        return false;
    Slot* third = Child(second, SecondIndex(address));
    if (third == nullptr)
        return false;
    const int leafIndex = ThirdIndex(address);
    Slot* leaf = Child(third, leafIndex);
    if (leaf == nullptr)
        return false;

    Slot& word = leaf[WordIndex(address)];
    const uint32_t mask = BitMask(address);
    if ((word & mask) == 0)
        return false;
    word &= ~static_cast<Slot>(mask);
    assert(leaf[kLeafWords] > 0);
    if (--leaf[kLeafWords] == 0)
    {
        FreeTable(leaf, kLeafBytes);
        third[leafIndex] = 0;
        --third[kMiddleEntries];
    }
    return true;
}

template <class LLAlloc>
bool AddressPageTable<LLAlloc>::Test(uintptr_t address) const
{
    const Window* window = FindWindow(WindowKey(address));
    if (window == nullptr)
        return false;
    const Slot* second = Child(window->root, RootIndex(address));
    if (second == nullptr)
        return false;
    const Slot* third = Child(second, SecondIndex(address));
    if (third == nullptr)
        return false;
    const Slot* leaf = Child(third, ThirdIndex(address));
    if (leaf == nullptr)
        return false;
    return (leaf[WordIndex(address)] & BitMask(address)) != 0;
}

template <class LLAlloc>
void AddressPageTable<LLAlloc>::Release()
{
    for (int w = 0; w < m_WindowCount; ++w)
    {
        Slot* root = m_Windows[w].root;
        for (int i = 0; i < kUpperEntries; ++i)
        {
            Slot* second = Child(root, i);
            if (second == nullptr)
                continue;
            for (int j = 0; j < kUpperEntries; ++j)
            {
                Slot* third = Child(second, j);
                if (third == nullptr)
                    continue;
                for (int k = 0; k < kMiddleEntries; ++k)
                {
                    if (Slot* leaf = Child(third, k))
                        FreeTable(leaf, kLeafBytes);
                }
                FreeTable(third, kMiddleTableBytes);
            }
            FreeTable(second, kUpperTableBytes);
        }
        FreeTable(root, kUpperTableBytes);
    }
    if (m_Windows != m_InlineWindows)
    {
        LLAlloc::Free(m_Windows);
        m_OverheadBytes -= sizeof(Window) * m_WindowCapacity;
    }
    m_Windows = m_InlineWindows;
    m_WindowCapacity = kInitialWindowCount;
    m_WindowCount = 0;
}
