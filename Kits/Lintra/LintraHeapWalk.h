#pragma once

#include "Kits/Lintra/LintraObject.h"

#include <cstdint>

// The heap walk behind the engine's liveness queries: reports, in batches, every object of a
// class (or of a class derived from it) reachable from the statics or from given roots, each
// object once per walk. Collections are held off while a walk is open.
namespace lintra
{
struct ClassInfo;
struct HeapWalk;

using HeapWalkCallback = void (*)(Object** objects, int32_t count, void* userData);

HeapWalk* HeapWalkBegin(ClassInfo* reportedClass, int32_t capacityHint, HeapWalkCallback callback, void* userData);
void HeapWalkFromStatics(HeapWalk* walk);
void HeapWalkFromRoot(HeapWalk* walk, Object* root);
void HeapWalkEnd(HeapWalk* walk);
} // namespace lintra
