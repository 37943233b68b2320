#include "Kits/PhysicsKit/NxStream.h"

void NxMemoryStream::storeBytes(const void* data, size_t size)
{
    if (size == 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
}
