#pragma once

#include "Runtime/Foundation/Utilities/BlockPool.h"
#include "Runtime/Objects/Object.h"

#include <cstdint>

// The fixed-block pool behind every object's event-callback list, and the list operations.

struct EventEntry
{
    void* userData;
    EventEntry* next;
    ObjectEventCallback callback;
};

class EventManager
{
public:
    static constexpr int32_t kBlockSize = 24;
    static constexpr int32_t kSlabSize = 4096;

    // Answers the new head; the old head when the pool has no block to give.
    static EventEntry* AddEvent(BlockPool* pool, ObjectEventCallback callback, void* userData, EventEntry* head);
    // Unlinks the first entry, from the head, with that callback and user data.
    static EventEntry* RemoveEvent(BlockPool* pool, EventEntry* head, ObjectEventCallback callback, void* userData);
    static bool HasEvent(const EventEntry* head, ObjectEventCallback callback, void* userData);
    // Reads the next entry before each call, so a callback may remove its own entry.
    static void InvokeEvents(EventEntry* head, Object* sender, int32_t eventCode);
    static void FreeList(BlockPool* pool, EventEntry* head);
};

static_assert(sizeof(EventEntry) == EventManager::kBlockSize, "one event entry per pool block");

// The process-wide pool; null before start-up and after shut-down.
BlockPool* GetEventManager();
