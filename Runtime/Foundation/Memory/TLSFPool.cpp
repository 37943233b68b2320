#include "Runtime/Foundation/Memory/TLSFPool.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t kAlignment = 8;
constexpr int kSecondLevelLog2 = 5;
constexpr int kSecondLevelCount = 1 << kSecondLevelLog2;
// Sizes below 2^kFirstLevelShift share class 0, in lists of 8 bytes each.
constexpr int kFirstLevelShift = kSecondLevelLog2 + 3;
constexpr int kFirstLevelCount = 25;
constexpr size_t kSmallBlockSize = size_t{1} << kFirstLevelShift;

constexpr size_t kFreeBit = 1;
constexpr size_t kPreviousFreeBit = 2;
constexpr size_t kFlagBits = kFreeBit | kPreviousFreeBit;

// The previous-physical word is the last word of the block before; the links exist only
// while the block is free and lie in what is otherwise user space.
struct BlockHeader
{
    BlockHeader* previousPhysical;
    size_t size;
    BlockHeader* nextFree;
    BlockHeader* previousFree;
};

// What a live block costs beside its user space: its size word.
constexpr size_t kBlockOverhead = sizeof(size_t);
constexpr size_t kUserOffset = offsetof(BlockHeader, size) + sizeof(size_t);
static_assert(kUserOffset == 16);
static_assert(sizeof(BlockHeader) - sizeof(BlockHeader*) == kTLSFMinimumBlockSize);

struct Control
{
    // Ends every free list. Its free links always point to itself; its previous-physical
    // word remembers the sentinel that closes the region, so a check never walks past it.
    BlockHeader nullBlock;
    uint32_t firstLevelBitmap;
    uint32_t secondLevelBitmaps[kFirstLevelCount];
    BlockHeader* lists[kFirstLevelCount][kSecondLevelCount];
};
static_assert(sizeof(Control) == kTLSFControlSize);
static_assert(kTLSFPoolOverhead == sizeof(Control) - sizeof(BlockHeader*) + kUserOffset + kBlockOverhead);

Control* ControlOf(tlsf_t pool)
{
    return static_cast<Control*>(pool);
}

size_t SizeOf(const BlockHeader* block)
{
    return block->size & ~kFlagBits;
}

void SetSize(BlockHeader* block, size_t size)
{
    block->size = size | (block->size & kFlagBits);
}

bool IsFree(const BlockHeader* block)
{
    return (block->size & kFreeBit) != 0;
}

bool IsPreviousFree(const BlockHeader* block)
{
    return (block->size & kPreviousFreeBit) != 0;
}

void SetFreeBit(BlockHeader* block, bool free)
{
    block->size = free ? (block->size | kFreeBit) : (block->size & ~kFreeBit);
}

void SetPreviousFreeBit(BlockHeader* block, bool free)
{
    block->size = free ? (block->size | kPreviousFreeBit) : (block->size & ~kPreviousFreeBit);
}

void* UserPointer(BlockHeader* block)
{
    return reinterpret_cast<char*>(block) + kUserOffset;
}

BlockHeader* BlockFromUser(void* pointer)
{
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(pointer) - kUserOffset);
}

BlockHeader* NextPhysical(BlockHeader* block)
{
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(UserPointer(block)) + SizeOf(block) - kBlockOverhead);
}

BlockHeader* FirstBlock(Control* control)
{
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(control) + sizeof(Control) - sizeof(BlockHeader*));
}

BlockHeader* Sentinel(Control* control)
{
    return control->nullBlock.previousPhysical;
}

// Tells the next block that this one is free and where it starts.
void MarkFree(BlockHeader* block)
{
    BlockHeader* next = NextPhysical(block);
    next->previousPhysical = block;
    SetPreviousFreeBit(next, true);
    SetFreeBit(block, true);
}

void MarkUsed(BlockHeader* block)
{
    SetPreviousFreeBit(NextPhysical(block), false);
    SetFreeBit(block, false);
}

int FloorLog2(size_t value)
{
    return std::bit_width(value) - 1;
}

struct ListIndex
{
    int firstLevel;
    int secondLevel;
};

ListIndex MapSize(size_t size)
{
    if (size < kSmallBlockSize)
        return {0, static_cast<int>(size / (kSmallBlockSize / kSecondLevelCount))};
    const int log2 = FloorLog2(size);
    return {log2 - (kFirstLevelShift - 1), static_cast<int>(size >> (log2 - kSecondLevelLog2)) - kSecondLevelCount};
}

// Rounds up to the next list boundary first, so that the head of any list found holds
// the request without searching inside the list.
ListIndex MapSearchSize(size_t size)
{
    if (size >= kSecondLevelCount)
        size += (size_t{1} << (FloorLog2(size) - kSecondLevelLog2)) - 1;
    return MapSize(size);
}

// 0 for requests the pool cannot serve at all.
size_t AdjustRequest(size_t size)
{
    if (size == 0 || size >= kTLSFMaximumBlockSize)
        return 0;
    const size_t aligned = (size + kAlignment - 1) & ~(kAlignment - 1);
    return std::max(aligned, kTLSFMinimumBlockSize);
}

void RemoveFree(Control* control, BlockHeader* block, ListIndex index)
{
    BlockHeader* null = &control->nullBlock;
    BlockHeader* previous = block->previousFree;
    BlockHeader* next = block->nextFree;
    if (next != null)
        next->previousFree = previous;
    if (previous != null)
        previous->nextFree = next;
    BlockHeader*& head = control->lists[index.firstLevel][index.secondLevel];
    if (head == block)
    {
        head = next;
        if (next == null)
        {
            uint32_t& secondLevel = control->secondLevelBitmaps[index.firstLevel];
            secondLevel &= ~(1u << index.secondLevel);
            if (secondLevel == 0)
                control->firstLevelBitmap &= ~(1u << index.firstLevel);
        }
    }
}

void RemoveFree(Control* control, BlockHeader* block)
{
    RemoveFree(control, block, MapSize(SizeOf(block)));
}

void InsertFree(Control* control, BlockHeader* block)
{
    const ListIndex index = MapSize(SizeOf(block));
    BlockHeader* null = &control->nullBlock;
    BlockHeader*& head = control->lists[index.firstLevel][index.secondLevel];
    block->nextFree = head;
    block->previousFree = null;
    if (head != null)
        head->previousFree = block;
    head = block;
    control->firstLevelBitmap |= 1u << index.firstLevel;
    control->secondLevelBitmaps[index.firstLevel] |= 1u << index.secondLevel;
}

// The first non-empty list at or after the index; the index is moved to it.
BlockHeader* FindSuitable(Control* control, ListIndex& index)
{
    if (index.firstLevel >= kFirstLevelCount)
        return nullptr;
    uint32_t secondLevel = control->secondLevelBitmaps[index.firstLevel] & (~0u << index.secondLevel);
    if (secondLevel == 0)
    {
        const uint32_t firstLevel = control->firstLevelBitmap & (~0u << (index.firstLevel + 1));
        if (firstLevel == 0)
            return nullptr;
        index.firstLevel = std::countr_zero(firstLevel);
        secondLevel = control->secondLevelBitmaps[index.firstLevel];
    }
    assert(secondLevel != 0);
    index.secondLevel = std::countr_zero(secondLevel);
    return control->lists[index.firstLevel][index.secondLevel];
}

// Joins next (free and out of its list) onto block; block keeps its own flags.
void Absorb(BlockHeader* block, BlockHeader* next)
{
    SetSize(block, SizeOf(block) + SizeOf(next) + kBlockOverhead);
    NextPhysical(block)->previousPhysical = block;
}

BlockHeader* MergePrevious(Control* control, BlockHeader* block)
{
    if (!IsPreviousFree(block))
        return block;
    BlockHeader* previous = block->previousPhysical;
    assert(IsFree(previous));
    RemoveFree(control, previous);
    Absorb(previous, block);
    return previous;
}

BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextPhysical(block);
    if (!IsFree(next))
        return block;
    RemoveFree(control, next);
    Absorb(block, next);
    return block;
}

bool CanSplit(const BlockHeader* block, size_t size)
{
    return SizeOf(block) >= sizeof(BlockHeader) + size;
}

// Cuts block (used or about to be) to size and returns the tail as a free block that
// is in no list yet.
BlockHeader* SplitTail(BlockHeader* block, size_t size)
{
    auto* tail = reinterpret_cast<BlockHeader*>(static_cast<char*>(UserPointer(block)) + size - kBlockOverhead);
    const size_t tailSize = SizeOf(block) - size - kBlockOverhead;
    assert(tailSize >= kTLSFMinimumBlockSize);
    tail->size = tailSize;
    SetSize(block, size);
    MarkFree(tail);
    return tail;
}

void* PrepareUsed(Control* control, BlockHeader* block, size_t size)
{
    if (CanSplit(block, size))
        InsertFree(control, SplitTail(block, size));
    MarkUsed(block);
    return UserPointer(block);
}

void WalkBlocks(Control* control, tlsf_walker walker, void* user)
{
    for (BlockHeader* block = FirstBlock(control); SizeOf(block) != 0; block = NextPhysical(block))
        walker(UserPointer(block), SizeOf(block), IsFree(block) ? 0 : 1, user);
}
}

tlsf_t tlsf_create(void* memory, size_t bytes)
{
    if (memory == nullptr)
        return nullptr;
    if (reinterpret_cast<uintptr_t>(memory) % kAlignment != 0)
    {
        std::printf("tlsf_create: Memory must be aligned to %d bytes.\n", static_cast<int>(kAlignment));
        return nullptr;
    }
    const size_t usable = bytes & ~(kAlignment - 1);
    // A block of 2^32 bytes or more would fall outside the last first-level class.
    if (usable < kTLSFMinimumPoolSize || usable - kTLSFPoolOverhead >= kTLSFMaximumBlockSize)
    {
        std::printf("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(kTLSFMinimumPoolSize));
        return nullptr;
    }
    const size_t blockSize = usable - kTLSFPoolOverhead;

    Control* control = static_cast<Control*>(memory);
    BlockHeader* null = &control->nullBlock;
    null->nextFree = null;
    null->previousFree = null;
    null->size = 0;
    control->firstLevelBitmap = 0;
    for (int firstLevel = 0; firstLevel < kFirstLevelCount; ++firstLevel)
    {
        control->secondLevelBitmaps[firstLevel] = 0;
        for (int secondLevel = 0; secondLevel < kSecondLevelCount; ++secondLevel)
            control->lists[firstLevel][secondLevel] = null;
    }

    // The first block's previous-physical word overlaps the last list head; nothing reads
    // it because the block before it (the control structure) never counts as free.
    BlockHeader* block = FirstBlock(control);
    block->size = blockSize;
    BlockHeader* sentinel = NextPhysical(block);
    sentinel->size = 0;
    null->previousPhysical = sentinel;
    MarkFree(block);
    InsertFree(control, block);
    return control;
}

tlsf_t tlsf_destroy(tlsf_t pool)
{
    return pool;
}

void* tlsf_malloc(tlsf_t pool, size_t size)
{
    if (pool == nullptr)
        return nullptr;
    Control* control = ControlOf(pool);
    const size_t adjusted = AdjustRequest(size);
    if (adjusted == 0)
        return nullptr;
    ListIndex index = MapSearchSize(adjusted);
    BlockHeader* block = FindSuitable(control, index);
    if (block == nullptr || block == &control->nullBlock)
        return nullptr;
    assert(SizeOf(block) >= adjusted);
    RemoveFree(control, block, index);
    return PrepareUsed(control, block, adjusted);
}

void tlsf_free(tlsf_t pool, void* pointer)
{
    if (pool == nullptr || pointer == nullptr)
        return;
    Control* control = ControlOf(pool);
    BlockHeader* block = BlockFromUser(pointer);
    // A second free of the same block would link it twice.
    if (IsFree(block))
        return;
    MarkFree(block);
    block = MergePrevious(control, block);
    block = MergeNext(control, block);
    InsertFree(control, block);
}

void* tlsf_realloc(tlsf_t pool, void* pointer, size_t size)
{
    if (pool == nullptr)
        return nullptr;
    if (pointer != nullptr && size == 0)
    {
        tlsf_free(pool, pointer);
        return nullptr;
    }
    if (pointer == nullptr)
        return tlsf_malloc(pool, size);
    const size_t adjusted = AdjustRequest(size);
    if (adjusted == 0)
        return nullptr;

    Control* control = ControlOf(pool);
    BlockHeader* block = BlockFromUser(pointer);
    BlockHeader* next = NextPhysical(block);
    const size_t current = SizeOf(block);
    const size_t combined = current + SizeOf(next) + kBlockOverhead;

    if (adjusted > current && (!IsFree(next) || adjusted > combined))
    {
        void* moved = tlsf_malloc(pool, size);
        if (moved != nullptr)
        {
            std::memcpy(moved, pointer, std::min(current, size));
            tlsf_free(pool, pointer);
        }
        return moved;
    }

    if (adjusted > current)
    {
        RemoveFree(control, next);
        Absorb(block, next);
        MarkUsed(block);
    }
    if (CanSplit(block, adjusted))
        InsertFree(control, MergeNext(control, SplitTail(block, adjusted)));
    return pointer;
}

bool tlsf_block_is_used(const void* pointer)
{
    if (pointer == nullptr || reinterpret_cast<uintptr_t>(pointer) % kAlignment != 0)
        return false;
    return !IsFree(BlockFromUser(const_cast<void*>(pointer)));
}

void tlsf_walk_heap(tlsf_t pool, tlsf_walker walker, void* user)
{
    if (pool == nullptr)
        return;
    WalkBlocks(ControlOf(pool), walker != nullptr ? walker : tlsf_default_walker, user);
}

void tlsf_default_walker(void* pointer, size_t size, int used, void*)
{
    std::printf("\t%p %s size: %x (%p)\n", pointer, used ? "used" : "free", static_cast<unsigned>(size),
                static_cast<void*>(BlockFromUser(pointer)));
}

int tlsf_check_heap(tlsf_t pool)
{
    if (pool == nullptr)
        return -1;
    Control* control = ControlOf(pool);
    BlockHeader* null = &control->nullBlock;
    BlockHeader* first = FirstBlock(control);
    BlockHeader* sentinel = Sentinel(control);
    int status = 0;
    const auto insist = [&status](bool condition) {
        if (!condition)
            --status;
        return condition;
    };
    const auto inPool = [first, sentinel](const BlockHeader* block) {
        return block >= first && block < sentinel &&
               (reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(first)) % kAlignment == 0;
    };

    insist(null->nextFree == null && null->previousFree == null);

    // Physical order: flags agree with the neighbours and the sizes add up to the region.
    size_t freeBlocks = 0;
    bool previousFree = false;
    BlockHeader* previous = nullptr;
    BlockHeader* block = first;
    while (block != sentinel)
    {
        const size_t size = SizeOf(block);
        insist(IsPreviousFree(block) == previousFree);
        if (previousFree)
            insist(block->previousPhysical == previous);
        if (!insist(size >= kTLSFMinimumBlockSize && size % kAlignment == 0))
            break;
        BlockHeader* next = NextPhysical(block);
        if (!insist(next > block && next <= sentinel))
            break;
        if (IsFree(block))
            ++freeBlocks;
        previousFree = IsFree(block);
        previous = block;
        block = next;
    }
    if (block == sentinel)
    {
        insist(SizeOf(sentinel) == 0 && !IsFree(sentinel));
        insist(IsPreviousFree(sentinel) == previousFree);
    }

    // Lists: bitmaps match the lists, and every listed block is a coalesced free block
    // filed under its own size.
    size_t listedBlocks = 0;
    for (int firstLevel = 0; firstLevel < kFirstLevelCount; ++firstLevel)
    {
        const uint32_t secondLevelMap = control->secondLevelBitmaps[firstLevel];
        const bool firstLevelBit = (control->firstLevelBitmap & (1u << firstLevel)) != 0;
        insist(firstLevelBit == (secondLevelMap != 0));
        for (int secondLevel = 0; secondLevel < kSecondLevelCount; ++secondLevel)
        {
            const bool secondLevelBit = (secondLevelMap & (1u << secondLevel)) != 0;
            BlockHeader* listed = control->lists[firstLevel][secondLevel];
            insist(secondLevelBit == (listed != null));
            BlockHeader* expectedPrevious = null;
            // A damaged list may loop; it cannot hold more blocks than the walk found.
            for (size_t steps = 0; listed != null; ++steps)
            {
                if (!insist(steps < freeBlocks && inPool(listed)))
                    break;
                ++listedBlocks;
                insist(listed->previousFree == expectedPrevious);
                insist(IsFree(listed));
                insist(!IsPreviousFree(listed));
                BlockHeader* next = NextPhysical(listed);
                if (insist(next > listed && next <= sentinel))
                {
                    insist(!IsFree(next));
                    insist(IsPreviousFree(next));
                }
                insist(SizeOf(listed) >= kTLSFMinimumBlockSize);
                const ListIndex index = MapSize(SizeOf(listed));
                insist(index.firstLevel == firstLevel && index.secondLevel == secondLevel);
                expectedPrevious = listed;
                listed = listed->nextFree;
            }
        }
    }
    insist(listedBlocks == freeBlocks);
    return status;
}
