#include "Kits/Lintra/LintraGCHandle.h"

#include "Kits/Lintra/BoehmGC.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace lintra
{
namespace
{
// Handle number: generation (8 bits) | slot index + 1 (23 bits) | kind (1 bit).
constexpr uint32_t kKindMask = 1;
constexpr uint32_t kIndexShift = 1;
constexpr uint32_t kIndexMask = (1u << 23) - 1;
constexpr uint32_t kGenerationShift = 24;
constexpr uint32_t kChunkSlots = 4096;

// Strong slots live in uncollectable chunks, which the collector scans as roots; weak slots
// live in native chunks it does not scan, registered as disappearing links.
struct HandleTable
{
    std::vector<void**> chunks;
    std::vector<uint8_t> generations;
    std::vector<bool> used;
    std::vector<uint32_t> freeSlots;
    int32_t live = 0;
};

struct Handles
{
    std::mutex mutex;
    HandleTable tables[2];
};

Handles& GetHandles()
{
    static Handles* handles = new Handles();
    return *handles;
}

void** SlotAddress(HandleTable& table, uint32_t index)
{
    return &table.chunks[index / kChunkSlots][index % kChunkSlots];
}

bool Decode(HandleTable& table, uint32_t handle, uint32_t& index)
{
    const uint32_t encoded = (handle >> kIndexShift) & kIndexMask;
    if (encoded == 0)
        return false;
    index = encoded - 1;
    return index < table.used.size() && table.used[index] &&
           table.generations[index] == static_cast<uint8_t>(handle >> kGenerationShift);
}

void* ReadWeakSlot(void* slot)
{
    return *static_cast<void**>(slot);
}
} // namespace

uint32_t GCHandleNew(Object* object, GCHandleKind kind)
{
    Handles& handles = GetHandles();
    std::lock_guard<std::mutex> lock(handles.mutex);
    const bool strong = kind == GCHandleKind::Strong;
    HandleTable& table = handles.tables[strong ? 1 : 0];
    uint32_t index;
    if (!table.freeSlots.empty())
    {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    else
    {
        index = static_cast<uint32_t>(table.used.size());
        if (index >= kIndexMask - 1)
            return 0;
        if (index % kChunkSlots == 0)
        {
            void* chunk = strong ? GC_MALLOC_UNCOLLECTABLE(kChunkSlots * sizeof(void*))
                                 : std::calloc(kChunkSlots, sizeof(void*));
            if (chunk == nullptr)
                return 0;
            table.chunks.push_back(static_cast<void**>(chunk));
        }
        table.used.push_back(false);
        table.generations.push_back(0);
    }
    table.used[index] = true;
    ++table.live;
    void** slot = SlotAddress(table, index);
    *slot = object;
    if (!strong && object != nullptr)
        GC_GENERAL_REGISTER_DISAPPEARING_LINK(slot, object);
    return (static_cast<uint32_t>(table.generations[index]) << kGenerationShift) | ((index + 1) << kIndexShift) |
           (strong ? 1u : 0u);
}

Object* GCHandleGetTarget(uint32_t handle)
{
    Handles& handles = GetHandles();
    std::lock_guard<std::mutex> lock(handles.mutex);
    HandleTable& table = handles.tables[handle & kKindMask];
    uint32_t index;
    if (!Decode(table, handle, index))
        return nullptr;
    void** slot = SlotAddress(table, index);
    if ((handle & kKindMask) != 0)
        return static_cast<Object*>(*slot);
    // A weak slot is cleared by the collector while it holds its lock.
    return static_cast<Object*>(GC_call_with_alloc_lock(&ReadWeakSlot, slot));
}

void GCHandleFree(uint32_t handle)
{
    Handles& handles = GetHandles();
    std::lock_guard<std::mutex> lock(handles.mutex);
    HandleTable& table = handles.tables[handle & kKindMask];
    uint32_t index;
    if (!Decode(table, handle, index))
        return;
    void** slot = SlotAddress(table, index);
    if ((handle & kKindMask) == 0)
        GC_unregister_disappearing_link(slot);
    *slot = nullptr;
    table.used[index] = false;
    ++table.generations[index];
    table.freeSlots.push_back(index);
    --table.live;
}

int32_t GCHandleCount()
{
    Handles& handles = GetHandles();
    std::lock_guard<std::mutex> lock(handles.mutex);
    return handles.tables[0].live + handles.tables[1].live;
}
} // namespace lintra
