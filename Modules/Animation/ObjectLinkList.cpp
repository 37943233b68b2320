#include "Modules/Animation/ObjectLinkList.h"

#include "Runtime/Objects/MessageTables.h"

#include <algorithm>
#include <utility>

void ObjectLinkNode::Unlink()
{
    if (list == nullptr)
        return;
    list->RemoveEntry(index);
    list = nullptr;
    index = -1;
}

void ObjectLinkList::MoveEntry(size_t from, size_t to)
{
    const ObjectLinkEntry moved = entries[from];
    entries[to] = moved;
    if (moved.backIndex == ObjectLinkEntry::kNodePartner)
        static_cast<ObjectLinkNode*>(moved.partner)->index = static_cast<int32_t>(to);
    else
        static_cast<ObjectLinkList*>(moved.partner)->entries[moved.backIndex].backIndex = static_cast<int32_t>(to);
}

void ObjectLinkList::RemoveEntry(int32_t index)
{
    const size_t last = entries.size() - 1;
    const auto removed = static_cast<size_t>(index);
    if (m_Unvisited != nullptr && removed < *m_Unvisited)
    {
        // A message walk keeps the entries that have heard it behind those that have not: the
        // last unheard entry fills the hole and the last entry fills its place, so no partner
        // that has heard the message moves among those still to hear it.
        const size_t lastUnvisited = --*m_Unvisited;
        if (removed != lastUnvisited)
            MoveEntry(lastUnvisited, removed);
        if (lastUnvisited != last)
            MoveEntry(last, lastUnvisited);
    }
    else if (removed != last)
        MoveEntry(last, removed);
    entries.ResizeWithValue(last, ObjectLinkEntry{});
}

void ObjectLinkList::LinkNode(ObjectLinkNode& node)
{
    node.Unlink();
    node.list = this;
    node.index = static_cast<int32_t>(entries.size());
    entries.push_back(ObjectLinkEntry{&node, ObjectLinkEntry::kNodePartner});
}

void ObjectLinkList::LinkBoth(ObjectLinkList& a, ObjectLinkList& b)
{
    const auto sizeA = static_cast<int32_t>(a.entries.size());
    const auto sizeB = static_cast<int32_t>(b.entries.size());
    a.entries.push_back(ObjectLinkEntry{&b, sizeB});
    b.entries.push_back(ObjectLinkEntry{&a, sizeA});
}

void ObjectLinkList::Clear()
{
    for (const ObjectLinkEntry& entry : entries)
    {
        if (entry.backIndex == ObjectLinkEntry::kNodePartner)
        {
            auto* node = static_cast<ObjectLinkNode*>(entry.partner);
            node->list = nullptr;
            node->index = -1;
        }
        else
            static_cast<ObjectLinkList*>(entry.partner)->RemoveEntry(entry.backIndex);
    }
    entries.Clear();
}

void ObjectLinkList::SendMessageToAll(const MessageDefinition& message)
{
    size_t unvisited = entries.size();
    size_t* outerWalk = std::exchange(m_Unvisited, &unvisited);
    while (unvisited > 0)
    {
        --unvisited;
        SendMessageToObject(GetPartnerOwner(entries[unvisited]), message, MessagePayload::None());
        unvisited = std::min(unvisited, entries.size());
    }
    m_Unvisited = outerWalk;
}

Object* GetPartnerOwner(const ObjectLinkEntry& entry)
{
    // Both kinds begin with their owner.
    return entry.backIndex == ObjectLinkEntry::kNodePartner ? static_cast<ObjectLinkNode*>(entry.partner)->owner
                                                            : static_cast<ObjectLinkList*>(entry.partner)->owner;
}
