#include "Runtime/Foundation/Memory/DynamicHeapAllocator.h"

#include "Runtime/Foundation/Memory/LowLevelAllocator.h"

// The engine's one heap; other platform layers (tests) instantiate the header themselves.
template class DynamicHeapAllocator<LowLevelAllocator>;
