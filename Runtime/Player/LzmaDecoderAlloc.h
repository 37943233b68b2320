#pragma once

#include <cstddef>

// The allocator the web-file streams give the LZMA decoder. The common 8 MiB dictionary is served
// from one block kept for the whole process, so unpacking container after container does not
// take and give back 8 MiB each time; every other request comes from the "File" label.
constexpr size_t kRetainedLzmaBlockSize = 8u << 20;

void* LzmaDecoderAlloc(void* allocator, size_t size);
void LzmaDecoderFree(void* allocator, void* address);

bool IsRetainedLzmaBlockInUse();
bool IsRetainedLzmaBlockAllocated();
// Shutdown: gives the retained block back (only when nothing uses it).
void ReleaseRetainedLzmaBlock();
