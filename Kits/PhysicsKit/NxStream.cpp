#include "Kits/PhysicsKit/NxStream.h"

#include <cstring>

void NxMemoryStream::storeBytes(const void* data, size_t size)
{
    if (size == 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
}

bool NxMemoryStream::readBuffer(void* destination, size_t size)
{
    if (size > m_Bytes.size() - m_ReadPosition)
        return false;
    if (size > 0)
        std::memcpy(destination, m_Bytes.data() + m_ReadPosition, size);
    m_ReadPosition += size;
    return true;
}
