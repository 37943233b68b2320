#include "Kits/Lintra/LintraHeapWalk.h"

#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstring>
#include <unordered_set>
#include <vector>

namespace lintra
{
struct HeapWalk
{
    ClassInfo* reportedClass;
    HeapWalkCallback callback;
    void* userData;
    std::unordered_set<const Object*> visited;
    std::vector<Object*> pending;
    std::vector<Object*> batch;
};

namespace
{
constexpr size_t kBatchSize = 256;
// The object header: the C++ virtual table pointer, then the class.
constexpr size_t kClassWordOffset = sizeof(void*);

void FlushBatch(HeapWalk& walk)
{
    if (walk.batch.empty())
        return;
    walk.callback(walk.batch.data(), static_cast<int32_t>(walk.batch.size()), walk.userData);
    walk.batch.clear();
}

// A word leads to a managed object when it is the start of a collector block that begins
// with a registered class at offset 8.
Object* AsManagedObject(void* word)
{
    if (word == nullptr || GC_base(word) != word || GC_size(word) < sizeof(Object))
        return nullptr;
    // Until its class word names a registered class the block may hold anything, so the word is
    // read as bytes: touching the block as an object would be undefined for any other block.
    const void* klass = nullptr;
    std::memcpy(&klass, static_cast<const char*>(word) + kClassWordOffset, sizeof(klass));
    return IsRegisteredClass(klass) ? static_cast<Object*>(word) : nullptr;
}

void Consider(HeapWalk& walk, void* word)
{
    Object* object = AsManagedObject(word);
    if (object == nullptr || !walk.visited.insert(object).second)
        return;
    walk.pending.push_back(object);
    if (IsSubclassOf(object->klass, walk.reportedClass))
    {
        walk.batch.push_back(object);
        if (walk.batch.size() == kBatchSize)
            FlushBatch(walk);
    }
}

void ScanWords(HeapWalk& walk, const char* begin, const char* end)
{
    for (const char* word = begin; word + sizeof(void*) <= end; word += sizeof(void*))
        Consider(walk, *reinterpret_cast<void* const*>(word));
}

void Drain(HeapWalk& walk)
{
    while (!walk.pending.empty())
    {
        Object* object = walk.pending.back();
        walk.pending.pop_back();
        const ClassInfo* klass = object->klass;
        if (klass == &ClassStorage<String>() || (klass->isArray && !klass->hasReferences))
            continue;
        const char* start = reinterpret_cast<const char*>(object);
        const size_t begin = klass->isArray ? Array::kDataOffset : sizeof(Object);
        ScanWords(walk, start + begin, start + ObjectSize(object));
    }
    FlushBatch(walk);
}
} // namespace

HeapWalk* HeapWalkBegin(ClassInfo* reportedClass, int32_t capacityHint, HeapWalkCallback callback, void* userData)
{
    if (reportedClass == nullptr || callback == nullptr)
        return nullptr;
    HeapWalk* walk = new HeapWalk{reportedClass, callback, userData, {}, {}, {}};
    if (capacityHint > 0)
        walk->visited.reserve(static_cast<size_t>(capacityHint));
    // The walk keeps object addresses in native memory; no collection may move or free them meanwhile.
    GC_disable();
    return walk;
}

void HeapWalkFromStatics(HeapWalk* walk)
{
    if (walk == nullptr)
        return;
    for (ClassInfo* klass : SnapshotClasses())
    {
        for (const FieldInfo& field : klass->fields)
        {
            if (field.staticAddress == nullptr)
                continue;
            const int32_t size = ElementSizeOfType(field.type);
            if (size <= 0)
                continue;
            const char* begin = static_cast<const char*>(field.staticAddress);
            ScanWords(*walk, begin, begin + size);
        }
    }
    Drain(*walk);
}

void HeapWalkFromRoot(HeapWalk* walk, Object* root)
{
    if (walk == nullptr || root == nullptr)
        return;
    Consider(*walk, root);
    Drain(*walk);
}

void HeapWalkEnd(HeapWalk* walk)
{
    if (walk == nullptr)
        return;
    FlushBatch(*walk);
    delete walk;
    GC_enable();
}
} // namespace lintra
