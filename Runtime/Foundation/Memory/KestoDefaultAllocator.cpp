#include "Runtime/Foundation/Memory/KestoDefaultAllocator.h"

// The engine's allocators all sit on the platform layer; compiled once here.
template class KestoDefaultAllocator<LowLevelAllocator>;
