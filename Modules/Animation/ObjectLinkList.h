#pragma once
// Two-sided links between animation assets and their users, so either side learns of changes
// and can drop a link in constant time. A list links to many partners (other lists or nodes); a
// node sits in at most one list. Each entry records where its partner keeps the way back.

#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

class Object;
struct MessageDefinition;
struct ObjectLinkList;
struct ObjectLinkNode;

struct ObjectLinkEntry
{
    // An ObjectLinkList, or an ObjectLinkNode when backIndex is kNodePartner; both start with
    // their owner, so either leads to it the same way.
    void* partner = nullptr;
    int32_t backIndex = -1;

    static constexpr int32_t kNodePartner = -1;
};

struct ObjectLinkNode
{
    Object* owner = nullptr;
    ObjectLinkList* list = nullptr;
    int32_t index = -1;

    explicit ObjectLinkNode(Object* nodeOwner = nullptr) : owner(nodeOwner) {}
    ObjectLinkNode(const ObjectLinkNode&) = delete;
    ObjectLinkNode& operator=(const ObjectLinkNode&) = delete;
    ~ObjectLinkNode() { Unlink(); }

    bool IsLinked() const { return list != nullptr; }
    // Drops the node's entry from its list; nothing when it is not linked.
    void Unlink();
};

struct ObjectLinkList
{
    Object* owner = nullptr;
    DynamicArray<ObjectLinkEntry> entries;

    explicit ObjectLinkList(Object* listOwner = nullptr, MemoryLabel label = kMemDynamicArray)
        : owner(listOwner), entries(label)
    {
    }
    ObjectLinkList(const ObjectLinkList&) = delete;
    ObjectLinkList& operator=(const ObjectLinkList&) = delete;
    ~ObjectLinkList() { Clear(); }

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    void Reserve(size_t count) { entries.Reserve(count); }

    // Removes the entry at index (0 <= index < size) by moving the last entry into its place.
    void RemoveEntry(int32_t index);
    // Unlinks the node from any list first, then appends it here.
    void LinkNode(ObjectLinkNode& node);
    // Links two different lists both ways; the same pair linked twice holds two links.
    static void LinkBoth(ObjectLinkList& a, ObjectLinkList& b);
    // Drops every link on both sides and frees the entry storage.
    void Clear();
    // The message to the owner of every partner, last entry first; a receiver may unlink
    // itself or others, and every partner still linked hears it exactly once.
    void SendMessageToAll(const MessageDefinition& message);

private:
    void MoveEntry(size_t from, size_t to);

    // While a message walk runs: the entries below this count have not heard it yet.
    size_t* m_Unvisited = nullptr;
};

// The owner of an entry's partner, whichever kind it is.
Object* GetPartnerOwner(const ObjectLinkEntry& entry);
