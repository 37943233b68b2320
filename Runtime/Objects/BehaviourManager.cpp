#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Objects/Behaviour.h"

#include <cassert>

void BehaviourListNode::UnlinkFromList()
{
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
}

void BehaviourListNode::LeaveSlot()
{
    slots->entries[static_cast<size_t>(slot)] = {nullptr, nullptr};
    ++slots->holes;
    slots = nullptr;
    slot = -1;
}

void BehaviourSlotArray::Append(BehaviourListNode& node)
{
    assert(!node.IsInList());
    node.slots = this;
    node.slot = static_cast<int32_t>(entries.size());
    entries.push_back({&node, node.behaviour});
}

void BehaviourSlotArray::Compact()
{
    if (holes == 0)
        return;
    size_t kept = 0;
    for (const Entry& entry : entries)
    {
        if (entry.node == nullptr)
            continue;
        entry.node->slot = static_cast<int32_t>(kept);
        entries[kept++] = entry;
    }
    entries.resize(kept);
    holes = 0;
}

void BehaviourSlotArray::Release()
{
    for (const Entry& entry : entries)
    {
        if (entry.node != nullptr)
        {
            entry.node->slots = nullptr;
            entry.node->slot = -1;
        }
    }
    entries.clear();
    holes = 0;
}

void BehaviourList::PushBack(BehaviourListNode& node)
{
    assert(!node.IsInList());
    node.prev = m_Head.prev;
    node.next = &m_Head;
    m_Head.prev->next = &node;
    m_Head.prev = &node;
}

void BehaviourList::SpliceBack(BehaviourList& other)
{
    if (other.IsEmpty())
        return;
    BehaviourListNode* first = other.m_Head.next;
    BehaviourListNode* last = other.m_Head.prev;
    other.m_Head.prev = other.m_Head.next = &other.m_Head;
    first->prev = m_Head.prev;
    m_Head.prev->next = first;
    last->next = &m_Head;
    m_Head.prev = last;
}

void BehaviourList::UnlinkAll()
{
    while (BehaviourListNode* node = Front())
        node->Unlink();
}

int32_t BehaviourList::Count() const
{
    int32_t count = 0;
    for (const BehaviourListNode* node = m_Head.next; node != &m_Head; node = node->next)
        ++count;
    return count;
}

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& [order, bucket] : m_Lists)
    {
        bucket.main.Release();
        bucket.pending.Release();
    }
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    Bucket& bucket = m_Lists[executionOrder];
    node.Unlink();
    bucket.pending.Append(node);
}

void BaseBehaviourManager::RemoveBehaviour(BehaviourListNode& node)
{
    node.Unlink();
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [order, bucket] : m_Lists)
    {
        // A pass under way walks the main arrays by index: their order must hold until it ends.
        if (m_PassDepth == 0)
            bucket.main.Compact();
        if (bucket.pending.entries.empty())
            continue;
        for (const BehaviourSlotArray::Entry& entry : bucket.pending.entries)
        {
            if (entry.node == nullptr)
                continue;
            entry.node->slots = nullptr;
            bucket.main.Append(*entry.node);
        }
        bucket.pending.entries.clear();
        bucket.pending.holes = 0;
    }
}

template <void (Behaviour::*Call)()>
void BaseBehaviourManager::CommonUpdate()
{
    IntegrateLists();
    struct PassScope
    {
        int32_t& depth;
        explicit PassScope(int32_t& passDepth) : depth(passDepth) { ++depth; }
        ~PassScope() { --depth; }
    } scope(m_PassDepth);
    // Only the members present when the bucket's turn comes are called: whoever joins waits in
    // pending for the next pass, whoever leaves before its turn leaves a hole that is skipped.
    // The array may grow (and move) under the walk, so it is read by index every time.
    for (auto& [order, bucket] : m_Lists)
    {
        BehaviourSlotArray& members = bucket.main;
        const size_t count = members.entries.size();
        for (size_t i = 0; i < count; ++i)
        {
            if (Behaviour* behaviour = members.entries[i].behaviour)
                (behaviour->*Call)();
        }
    }
}

void BehaviourManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

void FixedBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::FixedUpdate>();
}

void LateBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::LateUpdate>();
}

void UpdateManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;

template <class T>
void DeleteManager(T*& manager)
{
    delete manager;
    manager = nullptr;
}
} // namespace

BaseBehaviourManager& GetBehaviourManager()
{
    assert(s_BehaviourManager != nullptr);
    return *s_BehaviourManager;
}

BaseBehaviourManager& GetFixedBehaviourManager()
{
    assert(s_FixedBehaviourManager != nullptr);
    return *s_FixedBehaviourManager;
}

BaseBehaviourManager& GetLateBehaviourManager()
{
    assert(s_LateBehaviourManager != nullptr);
    return *s_LateBehaviourManager;
}

BaseBehaviourManager& GetUpdateManager()
{
    assert(s_UpdateManager != nullptr);
    return *s_UpdateManager;
}

void CreateBehaviourManagers()
{
    if (BehaviourManagersExist())
        return;
    s_BehaviourManager = new BehaviourManager();
    s_FixedBehaviourManager = new FixedBehaviourManager();
    s_LateBehaviourManager = new LateBehaviourManager();
    s_UpdateManager = new UpdateManager();
}

void DestroyBehaviourManagers()
{
    DeleteManager(s_BehaviourManager);
    DeleteManager(s_FixedBehaviourManager);
    DeleteManager(s_LateBehaviourManager);
    DeleteManager(s_UpdateManager);
}

bool BehaviourManagersExist()
{
    return s_BehaviourManager != nullptr;
}
