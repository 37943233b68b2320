#pragma once

#include <cstdint>

class Object;

// Objects collected for deletion and destroyed together in one pass under the
// object-registry lock. Null entries are skipped.
struct DeletionBatch
{
    Object** objects = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

DeletionBatch CreateDeletionBatch(int32_t capacity);
// Unregisters (telling each object's event callbacks) and frees every entry in order, then
// releases the array; the batch is empty afterwards.
void RunDeletionBatch(DeletionBatch& batch);
