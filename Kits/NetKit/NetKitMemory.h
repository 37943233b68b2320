#pragma once

#include <cstddef>
#include <cstdint>

// The transport's memory: ENet allocates a record for every packet and command it handles, so
// the kit gives it blocks from free lists by size class that it recycles. After the first
// packets of each size nothing more is taken from the system per packet.
void* NetKitAllocate(size_t size);
void NetKitFree(void* block);
// Blocks taken from the system so far (a benchmark's check that a burst took none).
uint64_t NetKitSystemAllocationCount();
// Starts the transport once per process, with the allocator above; false when it cannot start.
bool NetKitInitializeTransport();
