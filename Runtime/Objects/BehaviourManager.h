#pragma once

#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"

#include <cstdint>
#include <map>
#include <vector>

class Behaviour;
struct BehaviourListNode;

// One manager bucket's array of members in calling order. Leaving clears the member's entry
// instead of moving the others, so that a pass walking the array by index stays valid; the
// holes are closed between passes.
struct BehaviourSlotArray
{
    struct Entry
    {
        BehaviourListNode* node;
        // Kept beside the node so the per-frame call needs no extra load.
        Behaviour* behaviour;
    };
    std::vector<Entry, LabelledStlAllocator<Entry, kMemBaseObject>> entries;
    int32_t holes = 0;

    void Append(BehaviourListNode& node);
    // Closes the holes, keeping the order.
    void Compact();
    // Leaves every member unlinked and the array empty.
    void Release();
};

// The link by which a behaviour sits either in a plain list (GUI, render-object) or in one
// manager's bucket. A behaviour embeds one node per list or manager kind it can join. Lists are
// circular around a head node of their own; a node in no list has both links null and no slot.
struct BehaviourListNode
{
    BehaviourListNode* prev = nullptr;
    BehaviourListNode* next = nullptr;
    Behaviour* behaviour = nullptr;
    // Where the node sits in a manager's bucket, if it does.
    BehaviourSlotArray* slots = nullptr;
    int32_t slot = -1;

    BehaviourListNode() = default;
    explicit BehaviourListNode(Behaviour* owner) : behaviour(owner) {}
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;
    ~BehaviourListNode() { Unlink(); }

    bool IsInList() const { return next != nullptr || slots != nullptr; }
    void Unlink()
    {
        if (next != nullptr)
            UnlinkFromList();
        if (slots != nullptr)
            LeaveSlot();
    }

private:
    void UnlinkFromList();
    void LeaveSlot();
};

// The head of a circular list of nodes.
class BehaviourList
{
public:
    BehaviourList() { m_Head.prev = m_Head.next = &m_Head; }
    BehaviourList(const BehaviourList&) = delete;
    BehaviourList& operator=(const BehaviourList&) = delete;
    ~BehaviourList() { UnlinkAll(); }

    bool IsEmpty() const { return m_Head.next == &m_Head; }
    BehaviourListNode* Front() { return IsEmpty() ? nullptr : m_Head.next; }
    // The node must be in no list.
    void PushBack(BehaviourListNode& node);
    // Moves every node of the other list, in order, to this list's tail.
    void SpliceBack(BehaviourList& other);
    // Leaves every node unlinked.
    void UnlinkAll();
    int32_t Count() const;

private:
    BehaviourListNode m_Head;
};

// Calls the behaviours that joined it once per pass, bucket by bucket in ascending execution
// order, and within a bucket in joining order. Behaviours that join during a pass wait in their
// bucket's pending array for the next; those that leave during a pass before their turn are not
// called.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    virtual ~BaseBehaviourManager();
    virtual void Update() = 0;

    void AddBehaviour(BehaviourListNode& node, int32_t executionOrder);
    void RemoveBehaviour(BehaviourListNode& node);
    void IntegrateLists();

    int32_t GetBucketCount() const { return static_cast<int32_t>(m_Lists.size()); }

protected:
    template <void (Behaviour::*Call)()>
    void CommonUpdate();

private:
    struct Bucket
    {
        BehaviourSlotArray main;
        BehaviourSlotArray pending;
    };
    // Map nodes never move, so the nodes' pointers to their bucket's arrays stay valid.
    std::map<int32_t, Bucket, std::less<int32_t>, LabelledStlAllocator<std::pair<const int32_t, Bucket>, kMemBaseObject>>
        m_Lists;
    // Passes under way (a behaviour may run another pass from its own call); the arrays are
    // compacted only when none is.
    int32_t m_PassDepth = 0;
};

class BehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Run before rendering; nothing in this player joins it yet.
class UpdateManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

BaseBehaviourManager& GetBehaviourManager();
BaseBehaviourManager& GetFixedBehaviourManager();
BaseBehaviourManager& GetLateBehaviourManager();
BaseBehaviourManager& GetUpdateManager();

// Made by Behaviour's class initialisation, destroyed by its clean-up.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
bool BehaviourManagersExist();
