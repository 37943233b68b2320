#include "Runtime/Objects/EventManager.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"

#include <new>

namespace
{
BlockPool* g_EventManager = nullptr;

void CreateEventManager()
{
    void* storage = MemoryAllocate(sizeof(BlockPool), alignof(BlockPool), kMemManager, kAllocateOptionNone, "", __LINE__);
    g_EventManager = new (storage) BlockPool(EventManager::kBlockSize, EventManager::kSlabSize, kMemPoolAlloc);
}

// Lists that still hold entries are not walked: their blocks go with the pool's slabs.
void DestroyEventManager()
{
    if (g_EventManager == nullptr)
        return;
    g_EventManager->~BlockPool();
    MemoryFree(g_EventManager, kMemManager);
    g_EventManager = nullptr;
}

StartupShutdownRegistration s_EventManagerRegistration(CreateEventManager, DestroyEventManager, 0);
} // namespace

BlockPool* GetEventManager()
{
    return g_EventManager;
}

EventEntry* EventManager::AddEvent(BlockPool* pool, ObjectEventCallback callback, void* userData, EventEntry* head)
{
    if (pool == nullptr)
        return head;
    void* block = pool->AllocateBlock();
    if (block == nullptr)
        return head;
    return new (block) EventEntry{userData, head, callback};
}

EventEntry* EventManager::RemoveEvent(BlockPool* pool, EventEntry* head, ObjectEventCallback callback, void* userData)
{
    EventEntry** link = &head;
    while (*link != nullptr)
    {
        EventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            if (pool != nullptr)
                pool->Deallocate(entry);
            break;
        }
        link = &entry->next;
    }
    return head;
}

bool EventManager::HasEvent(const EventEntry* head, ObjectEventCallback callback, void* userData)
{
    for (const EventEntry* entry = head; entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
            return true;
    }
    return false;
}

void EventManager::InvokeEvents(EventEntry* head, Object* sender, int32_t eventCode)
{
    EventEntry* entry = head;
    while (entry != nullptr)
    {
        EventEntry* next = entry->next;
        entry->callback(entry->userData, sender, eventCode);
        entry = next;
    }
}

void EventManager::FreeList(BlockPool* pool, EventEntry* head)
{
    while (head != nullptr)
    {
        EventEntry* next = head->next;
        if (pool != nullptr)
            pool->Deallocate(head);
        head = next;
    }
}
