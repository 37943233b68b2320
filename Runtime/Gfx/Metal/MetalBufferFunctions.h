#pragma once

#include <cstdint>

class MTLBuffer;
class MTLDevice;

// Small buffer helpers shared by the Metal device's vertex, index and constant data. Every
// buffer is in shared storage, written by the CPU through its contents.

// A new buffer of the length holding a copy of the bytes, or zeroed when bytes is null; null
// when the device makes none.
MTLBuffer* CreateMetalBuffer(MTLDevice& device, const void* bytes, uint64_t length);
// The buffer's contents plus the offset.
uint8_t* MetalBufferPointer(MTLBuffer& buffer, uint64_t offset);
// Keeps the buffer when it already has the length and no new one is forced, copying the bytes
// (when given) into it; otherwise releases it and makes a new one. outLength receives the
// length of the buffer held afterwards (0 when none could be made).
void UpdateMetalBuffer(MTLDevice& device, MTLBuffer*& buffer, bool forceNew, const void* bytes, uint64_t length,
                       uint64_t& outLength);
