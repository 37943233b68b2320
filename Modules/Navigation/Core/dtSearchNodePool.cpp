#include "Modules/Navigation/Core/dtSearchNodePool.h"

#include "Modules/Navigation/Core/NavMemory.h"

#include <cstring>

namespace
{
constexpr uint16_t kNullIndex = 0xFFFF;
}

dtSearchNodePool::~dtSearchNodePool()
{
    NavFree(m_nodes);
    NavFree(m_heads);
    NavFree(m_next);
}

bool dtSearchNodePool::init(int capacity, int hashSize)
{
    auto* nodes = static_cast<dtSearchNode*>(NavAlloc(sizeof(dtSearchNode) * static_cast<size_t>(capacity)));
    auto* heads = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * static_cast<size_t>(hashSize)));
    auto* next = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * static_cast<size_t>(capacity)));
    if (nodes == nullptr || heads == nullptr || next == nullptr)
    {
        NavFree(nodes);
        NavFree(heads);
        NavFree(next);
        return false;
    }
    NavFree(m_nodes);
    NavFree(m_heads);
    NavFree(m_next);
    m_nodes = nodes;
    m_heads = heads;
    m_next = next;
    m_capacity = capacity;
    m_hashSize = hashSize;
    std::memset(m_next, 0xFF, sizeof(uint16_t) * static_cast<size_t>(capacity));
    clear();
    return true;
}

void dtSearchNodePool::clear()
{
    if (m_heads != nullptr)
        std::memset(m_heads, 0xFF, sizeof(uint16_t) * static_cast<size_t>(m_hashSize));
    m_used = 0;
}

uint32_t dtSearchNodePool::hashRef(PolyRef ref)
{
    uint32_t r = ref;
    r += ~(r << 15);
    r ^= (r >> 10);
    r += (r << 3);
    r ^= (r >> 6);
    r += ~(r << 11);
    r ^= (r >> 16);
    return r;
}

dtSearchNode* dtSearchNodePool::find(PolyRef ref) const
{
    if (m_heads == nullptr)
        return nullptr;
    for (uint16_t i = m_heads[hashRef(ref) & static_cast<uint32_t>(m_hashSize - 1)]; i != kNullIndex; i = m_next[i])
    {
        if (m_nodes[i].ref == ref)
            return &m_nodes[i];
    }
    return nullptr;
}

dtSearchNode* dtSearchNodePool::get(PolyRef ref)
{
    if (m_heads == nullptr)
        return nullptr;
    const uint32_t bucket = hashRef(ref) & static_cast<uint32_t>(m_hashSize - 1);
    for (uint16_t i = m_heads[bucket]; i != kNullIndex; i = m_next[i])
    {
        if (m_nodes[i].ref == ref)
            return &m_nodes[i];
    }
    if (m_used >= m_capacity)
        return nullptr;
    const auto index = static_cast<uint16_t>(m_used++);
    dtSearchNode& node = m_nodes[index];
    node.pos[0] = node.pos[1] = node.pos[2] = 0.0f;
    node.cost = 0.0f;
    node.total = 0.0f;
    node.heuristic = 0.0f;
    node.parentAndFlags = 0;
    node.ref = ref;
    m_next[index] = m_heads[bucket];
    m_heads[bucket] = index;
    return &node;
}

int dtSearchNodePool::writeChain(const dtSearchNode* last, PolyRef* out, int maxCount, NavStatus& detail) const
{
    int length = 0;
    for (const dtSearchNode* node = last; node != nullptr && length < m_used; node = nodeAt(node->parentId()))
        ++length;
    const int written = maxCount <= 0 ? 0 : (length < maxCount ? length : maxCount);
    if (written >= maxCount)
        detail |= kNavBufferTooSmall;
    // The chain runs back from its last node: skip what lies beyond maxCount from the first.
    const dtSearchNode* node = last;
    for (int skip = length - written; skip > 0; --skip)
        node = nodeAt(node->parentId());
    for (int i = written - 1; i >= 0; --i)
    {
        out[i] = node->ref;
        node = nodeAt(node->parentId());
    }
    return written;
}

dtSearchHeap::~dtSearchHeap()
{
    NavFree(m_heap);
}

bool dtSearchHeap::init(int capacity)
{
    auto* heap = static_cast<dtSearchNode**>(NavAlloc(sizeof(dtSearchNode*) * static_cast<size_t>(capacity + 1)));
    if (heap == nullptr)
        return false;
    NavFree(m_heap);
    m_heap = heap;
    m_capacity = capacity;
    m_size = 0;
    return true;
}

void dtSearchHeap::bubbleUp(int index, dtSearchNode* node)
{
    int parent = (index - 1) / 2;
    // Moves up while the parent's total is strictly greater.
    while (index > 0 && m_heap[parent]->total > node->total)
    {
        m_heap[index] = m_heap[parent];
        index = parent;
        parent = (index - 1) / 2;
    }
    m_heap[index] = node;
}

// The hole goes down to a leaf along the smaller child (the left one on a tie), then the node
// rises from there.
void dtSearchHeap::trickleDown(int index, dtSearchNode* node)
{
    int child = index * 2 + 1;
    while (child < m_size)
    {
        if (child + 1 < m_size && m_heap[child]->total > m_heap[child + 1]->total)
            ++child;
        m_heap[index] = m_heap[child];
        index = child;
        child = index * 2 + 1;
    }
    bubbleUp(index, node);
}

void dtSearchHeap::push(dtSearchNode* node)
{
    if (m_size > m_capacity)
        return;
    ++m_size;
    bubbleUp(m_size - 1, node);
}

dtSearchNode* dtSearchHeap::pop()
{
    dtSearchNode* root = m_heap[0];
    --m_size;
    if (m_size > 0)
        trickleDown(0, m_heap[m_size]);
    return root;
}

void dtSearchHeap::modify(dtSearchNode* node)
{
    for (int i = 0; i < m_size; ++i)
    {
        if (m_heap[i] == node)
        {
            bubbleUp(i, node);
            return;
        }
    }
}
