#pragma once

#include <cstddef>

// What the replaced global allocation operators do, callable by name so that the behaviour
// can be exercised in builds that keep the C library's operators.
void* AllocateForOperatorNew(size_t size, bool arrayForm);
void* AllocateForOperatorNewNothrow(size_t size, bool arrayForm);
void* AllocateAlignedForOperatorNew(size_t size, size_t alignment);
void FreeForOperatorDelete(void* pointer);
