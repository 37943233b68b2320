#pragma once
// The nodes of a polygon search, found by reference through a hash of 16-bit chains, and the
// binary min-heap of open nodes ordered by total cost. Neither allocates after init.

#include "Modules/Navigation/Core/NavStatus.h"

#include <cstdint>

struct dtSearchNode
{
    float pos[3];
    float cost;  // from the start
    float total; // cost + heuristic
    uint32_t parentAndFlags; // low 30 bits: parent index + 1 (0: none); bit 30 open, bit 31 closed
    PolyRef ref;
    // The heuristic of the node's polygon, kept so that reaching the node again does not look
    // for the nearest point once more (it is the same every time).
    float heuristic;

    static constexpr uint32_t kOpen = 1u << 30;
    static constexpr uint32_t kClosed = 1u << 31;
    static constexpr uint32_t kParentMask = kOpen - 1u;

    bool isOpen() const { return (parentAndFlags & kOpen) != 0; }
    bool isClosed() const { return (parentAndFlags & kClosed) != 0; }
    // parent index + 1, 0 for none
    uint32_t parentId() const { return parentAndFlags & kParentMask; }
    void setParentId(uint32_t id) { parentAndFlags = (parentAndFlags & ~kParentMask) | (id & kParentMask); }
    void setFlag(uint32_t flag) { parentAndFlags |= flag; }
    void clearFlag(uint32_t flag) { parentAndFlags &= ~flag; }
};

class dtSearchNodePool
{
public:
    // Node indices are 16-bit with 0xFFFF ending a chain.
    static constexpr int kMaxNodes = 65535;

    dtSearchNodePool() = default;
    ~dtSearchNodePool();
    dtSearchNodePool(const dtSearchNodePool&) = delete;
    dtSearchNodePool& operator=(const dtSearchNodePool&) = delete;

    // hashSize must be a power of two, capacity 1..kMaxNodes; false when memory runs out.
    bool init(int capacity, int hashSize);
    void clear();
    // The node of a reference, or the next free one (cost, total, flags and parent 0), null when full.
    dtSearchNode* get(PolyRef ref);
    dtSearchNode* find(PolyRef ref) const;

    // parent index + 1 as the nodes store it
    uint32_t idOf(const dtSearchNode* node) const { return node != nullptr ? static_cast<uint32_t>(node - m_nodes) + 1 : 0; }
    dtSearchNode* nodeAt(uint32_t id) const { return id != 0 ? &m_nodes[id - 1] : nullptr; }

    int capacity() const { return m_capacity; }
    int hashSize() const { return m_hashSize; }
    int usedCount() const { return m_used; }
    // Chains by bucket, for a caller that walks every node (search snapshots).
    uint16_t firstInBucket(int bucket) const { return m_heads[bucket]; }
    uint16_t nextInChain(uint16_t index) const { return m_next[index]; }
    const dtSearchNode& nodeByIndex(uint16_t index) const { return m_nodes[index]; }

    static uint32_t hashRef(PolyRef ref);

    // Writes the references of the parent chain that ends at `last`, from its first node on, at
    // most maxCount of them; reaching maxCount sets the buffer-too-small bit of `detail`. No chain is
    // taken longer than the pool (negative costs could close a loop of parents). Returns the count.
    int writeChain(const dtSearchNode* last, PolyRef* out, int maxCount, NavStatus& detail) const;

private:
    dtSearchNode* m_nodes = nullptr;
    uint16_t* m_heads = nullptr;
    uint16_t* m_next = nullptr;
    int m_capacity = 0;
    int m_hashSize = 0;
    int m_used = 0;
};

class dtSearchHeap
{
public:
    dtSearchHeap() = default;
    ~dtSearchHeap();
    dtSearchHeap(const dtSearchHeap&) = delete;
    dtSearchHeap& operator=(const dtSearchHeap&) = delete;

    bool init(int capacity);
    void clear() { m_size = 0; }
    bool empty() const { return m_size == 0; }
    int size() const { return m_size; }
    void push(dtSearchNode* node);
    dtSearchNode* pop();
    // Moves a node whose total fell toward the root.
    void modify(dtSearchNode* node);

private:
    void bubbleUp(int index, dtSearchNode* node);
    void trickleDown(int index, dtSearchNode* node);

    dtSearchNode** m_heap = nullptr;
    int m_capacity = 0;
    int m_size = 0;
};
