#pragma once

#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"

#include <cstdint>
#include <map>

class Behaviour;

// The link by which a behaviour sits in one manager's list. A behaviour embeds one node per
// manager kind it can join, so joining and leaving never allocate. Lists are circular around a
// head node of their own; a node in no list has both links null.
struct BehaviourListNode
{
    BehaviourListNode* prev = nullptr;
    BehaviourListNode* next = nullptr;
    Behaviour* behaviour = nullptr;

    BehaviourListNode() = default;
    explicit BehaviourListNode(Behaviour* owner) : behaviour(owner) {}
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;
    ~BehaviourListNode() { Unlink(); }

    bool IsInList() const { return next != nullptr; }
    void Unlink();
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
// order. Behaviours that join during a pass wait in their bucket's pending list for the next.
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
    void CommonUpdate(void (Behaviour::*call)());

private:
    struct Bucket
    {
        BehaviourList main;
        BehaviourList pending;
    };
    // Map nodes never move, so the self-referencing heads stay valid.
    std::map<int32_t, Bucket, std::less<int32_t>, LabelledStlAllocator<std::pair<const int32_t, Bucket>, kMemBaseObject>>
        m_Lists;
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
