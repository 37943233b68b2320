#pragma once

#include <cstddef>
#include <cstdint>

// A two-level segregated-fit pool over one caller-supplied region: constant-time allocate
// and free, 8-byte granularity, the control structure at the start of the region. The
// pool takes no lock; its owner serialises every call.

// A pool's handle is the start of its region.
using tlsf_t = void*;
// Called for every physical block in address order; used is 1 for a live block.
using tlsf_walker = void (*)(void* pointer, size_t size, int used, void* user);

// Bytes of the control structure that opens every pool.
constexpr size_t kTLSFControlSize = 6536;
// Control structure plus the first block's size word and the closing sentinel word.
constexpr size_t kTLSFPoolOverhead = kTLSFControlSize + 16;
// The smallest block a pool hands out, in bytes of user space.
constexpr size_t kTLSFMinimumBlockSize = 24;
// The smallest region that holds a pool with one block of the smallest size.
constexpr size_t kTLSFMinimumPoolSize = kTLSFPoolOverhead + kTLSFMinimumBlockSize;
// Requests and blocks stay below this size.
constexpr uint64_t kTLSFMaximumBlockSize = uint64_t{1} << 32;

// Builds a pool over the region (8-byte aligned) and returns its handle, or null when the
// region cannot hold one.
tlsf_t tlsf_create(void* memory, size_t bytes);
// A pool owns nothing outside its region; returns the pool.
tlsf_t tlsf_destroy(tlsf_t pool);

void* tlsf_malloc(tlsf_t pool, size_t size);
void tlsf_free(tlsf_t pool, void* pointer);
// Grows in place into a following free block when it can, otherwise moves; size 0 frees.
// A failed request returns null and leaves the block as it was.
void* tlsf_realloc(tlsf_t pool, void* pointer, size_t size);

// Whether a pointer the pool handed out is still live; lets an owner refuse a second free.
bool tlsf_block_is_used(const void* pointer);

// A null walker means tlsf_default_walker.
void tlsf_walk_heap(tlsf_t pool, tlsf_walker walker, void* user);
void tlsf_default_walker(void* pointer, size_t size, int used, void* user);

// 0 when the pool is consistent, otherwise minus the number of failed conditions.
int tlsf_check_heap(tlsf_t pool);
