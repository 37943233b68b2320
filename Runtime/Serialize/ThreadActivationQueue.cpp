#include "Runtime/Serialize/ThreadActivationQueue.h"

#include <cassert>

namespace
{
// Instance IDs are even, so odd keys never name an object.
constexpr int32_t kEmptyKey = -1;
constexpr int32_t kDeletedKey = -3;
// Below this many consumed entries the front is left in place: moving the rest costs more
// than the memory it frees.
constexpr size_t kCompactAfter = 4096;
} // namespace

ThreadActivationQueue::ThreadActivationQueue()
{
    m_Latest.set_empty_key(kEmptyKey);
    m_Latest.set_deleted_key(kDeletedKey);
}

ThreadActivationQueue::Ticket ThreadActivationQueue::Add(int32_t instanceID)
{
    assert(instanceID != kEmptyKey && instanceID != kDeletedKey);
    const Ticket ticket = m_FirstTicket + m_Entries.size();
    m_Entries.push_back(ThreadActivationEntry{instanceID, nullptr, false, false});
    ++m_Count;
    m_Latest[instanceID] = ticket;
    return ticket;
}

ThreadActivationEntry* ThreadActivationQueue::Find(int32_t instanceID)
{
    const auto found = m_Latest.find(instanceID);
    return found != m_Latest.end() ? &Get(found->second) : nullptr;
}

void ThreadActivationQueue::PopFront()
{
    assert(!IsEmpty());
    ThreadActivationEntry& head = m_Entries[m_Head];
    const auto latest = m_Latest.find(head.instanceID);
    if (latest != m_Latest.end() && latest->second == m_FirstTicket + m_Head)
        m_Latest.erase(latest);
    head.removed = true;
    --m_Count;
    SkipRemovedAndCompact();
}

void ThreadActivationQueue::RemoveLatest(int32_t instanceID)
{
    const auto latest = m_Latest.find(instanceID);
    if (latest == m_Latest.end())
        return;
    Get(latest->second).removed = true;
    m_Latest.erase(latest);
    --m_Count;
    SkipRemovedAndCompact();
}

void ThreadActivationQueue::SkipRemovedAndCompact()
{
    while (m_Head < m_Entries.size() && m_Entries[m_Head].removed)
        ++m_Head;
    if (m_Head == m_Entries.size())
    {
        m_FirstTicket += m_Entries.size();
        m_Entries.clear();
        m_Head = 0;
    }
    else if (m_Head >= kCompactAfter && m_Head * 2 >= m_Entries.size())
    {
        m_Entries.erase(m_Entries.begin(), m_Entries.begin() + static_cast<ptrdiff_t>(m_Head));
        m_FirstTicket += m_Head;
        m_Head = 0;
    }
}

void ThreadActivationQueue::Clear()
{
    m_FirstTicket += m_Entries.size();
    m_Entries.clear();
    m_Head = 0;
    m_Count = 0;
    m_Latest.clear_no_resize();
}
