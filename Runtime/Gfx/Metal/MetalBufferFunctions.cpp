#include "Runtime/Gfx/Metal/MetalBufferFunctions.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalDevice.h"

#include <cstring>

MTLBuffer* CreateMetalBuffer(MTLDevice& device, const void* bytes, uint64_t length)
{
    return bytes != nullptr ? device.newBufferWithBytes(bytes, length) : device.newBufferWithLength(length);
}

uint8_t* MetalBufferPointer(MTLBuffer& buffer, uint64_t offset)
{
    return static_cast<uint8_t*>(buffer.contents()) + offset;
}

void UpdateMetalBuffer(MTLDevice& device, MTLBuffer*& buffer, bool forceNew, const void* bytes, uint64_t length,
                       uint64_t& outLength)
{
    if (buffer != nullptr && buffer->length() == length && !forceNew)
    {
        if (bytes != nullptr && length != 0)
            std::memcpy(buffer->contents(), bytes, length);
    }
    else
    {
        // A draw already encoded keeps the old buffer alive through its command buffer.
        MetalRelease(buffer);
        buffer = CreateMetalBuffer(device, bytes, length);
    }
    outLength = buffer != nullptr ? buffer->length() : 0;
}
