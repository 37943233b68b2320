#pragma once

#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Objects/InstanceIDMap.h"

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class Object;

// One object read on the loading thread, waiting for the main thread to integrate it.
struct ThreadActivationEntry
{
    int32_t instanceID = 0;
    Object* object = nullptr;
    // The read and the loading-thread awake have finished.
    bool completed = false;
    // Taken out of the middle of the queue; skipped and dropped when it reaches the head.
    bool removed = false;
};

// The PersistentManager's queue of loading-thread reads, in the order they were added, with the
// latest entry of each instance ID. Entries live in one array that is consumed from the front
// and compacted now and then, so a level of many objects costs no node allocation per object;
// a ticket names an entry across the compactions. No lock of its own: the PersistentManager's
// integration mutex is held around every call.
class ThreadActivationQueue
{
public:
    using Ticket = uint64_t;

    ThreadActivationQueue();

    // Appends an entry (not completed, no object); it becomes the latest entry of its ID.
    Ticket Add(int32_t instanceID);
    // An entry that has not been taken out of the queue yet.
    ThreadActivationEntry& Get(Ticket ticket) { return m_Entries[static_cast<size_t>(ticket - m_FirstTicket)]; }
    // The latest entry of the ID, or null.
    ThreadActivationEntry* Find(int32_t instanceID);
    bool Contains(int32_t instanceID) const { return m_Latest.find(instanceID) != m_Latest.end(); }

    bool IsEmpty() const { return m_Head == m_Entries.size(); }
    size_t GetSize() const { return m_Count; }
    // The oldest entry still queued; the queue must not be empty.
    ThreadActivationEntry& Front() { return m_Entries[m_Head]; }
    void PopFront();
    // Takes the latest entry of the ID out of the queue, wherever it stands.
    void RemoveLatest(int32_t instanceID);

    // Every queued entry in queue order.
    template <class Function>
    void ForEach(Function&& function) const
    {
        for (size_t i = m_Head; i < m_Entries.size(); ++i)
            if (!m_Entries[i].removed)
                function(m_Entries[i]);
    }
    // Empties the queue; its storage stays for the next load.
    void Clear();

private:
    // Advances the head over entries already taken out, and compacts the array once the
    // consumed front outweighs what is left.
    void SkipRemovedAndCompact();

    using Entries = std::vector<ThreadActivationEntry, LabelledStlAllocator<ThreadActivationEntry, kMemSerialization>>;
    using LatestMap = google::dense_hash_map<int32_t, Ticket, InstanceIDHash, std::equal_to<int32_t>,
                                             InstanceIDMapAllocator<std::pair<const int32_t, Ticket>, kMemSerialization>>;

    Entries m_Entries;
    size_t m_Head = 0;
    size_t m_Count = 0;
    // The ticket of m_Entries[0].
    Ticket m_FirstTicket = 0;
    LatestMap m_Latest;
};
