#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Objects/Behaviour.h"

#include <cassert>

void BehaviourListNode::Unlink()
{
    if (next == nullptr)
        return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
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
    // The buckets' list destructors leave every behaviour's node unlinked.
    m_Lists.clear();
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    Bucket& bucket = m_Lists[executionOrder];
    node.Unlink();
    bucket.pending.PushBack(node);
}

void BaseBehaviourManager::RemoveBehaviour(BehaviourListNode& node)
{
    node.Unlink();
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [order, bucket] : m_Lists)
        bucket.main.SpliceBack(bucket.pending);
}

void BaseBehaviourManager::CommonUpdate(void (Behaviour::*call)())
{
    IntegrateLists();
    // The pass owns the nodes still to call; whoever leaves before its turn is simply gone
    // from this list, and whoever joins waits in pending for the next pass.
    BehaviourList toCall;
    for (auto& [order, bucket] : m_Lists)
    {
        toCall.SpliceBack(bucket.main);
        while (BehaviourListNode* node = toCall.Front())
        {
            node->Unlink();
            bucket.main.PushBack(*node);
            (node->behaviour->*call)();
        }
    }
}

void BehaviourManager::Update()
{
    CommonUpdate(&Behaviour::Update);
}

void FixedBehaviourManager::Update()
{
    CommonUpdate(&Behaviour::FixedUpdate);
}

void LateBehaviourManager::Update()
{
    CommonUpdate(&Behaviour::LateUpdate);
}

void UpdateManager::Update()
{
    CommonUpdate(&Behaviour::Update);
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
