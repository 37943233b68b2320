#include "Runtime/Serialize/DeletionBatch.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ObjectRegistry.h"

DeletionBatch CreateDeletionBatch(int32_t capacity)
{
    DeletionBatch batch;
    if (capacity <= 0)
        return batch;
    void* storage = MemoryAllocate(sizeof(Object*) * static_cast<size_t>(capacity), alignof(Object*),
                                   kMemGarbageCollector, kAllocateOptionNone, "", __LINE__);
    if (storage == nullptr)
        return batch;
    batch.objects = static_cast<Object**>(storage);
    batch.capacity = capacity;
    return batch;
}

void RunDeletionBatch(DeletionBatch& batch)
{
    assert(batch.count <= batch.capacity);
    {
        ObjectRegistryAutoLock lock;
        for (int32_t i = 0; i < batch.count; ++i)
            DeleteObjectLocked(batch.objects[i]);
    }
    if (batch.objects != nullptr)
        MemoryFree(batch.objects, kMemGarbageCollector);
    batch = DeletionBatch{};
}
