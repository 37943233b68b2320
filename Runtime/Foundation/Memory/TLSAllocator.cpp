#include "Runtime/Foundation/Memory/TLSAllocator.h"

#include "Runtime/Foundation/Memory/StackAllocator.h"

// The only thread-local allocator the engine creates.
template class TLSAllocator<StackAllocator>;
