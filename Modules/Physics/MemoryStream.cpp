#include "Modules/Physics/MemoryStream.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cstring>
#include <limits>

namespace
{
constexpr size_t kStreamAlignment = 16;

uint8_t* AllocateStreamBuffer(uint32_t size)
{
    return static_cast<uint8_t*>(
        MemoryAllocate(size > 0 ? size : 1, kStreamAlignment, kMemFile, kAllocateOptionNone, __FILE__, __LINE__));
}
} // namespace

MemoryStream::MemoryStream(const uint8_t* data, uint32_t size) : m_Capacity(size)
{
    if (data != nullptr)
    {
        m_Buffer = const_cast<uint8_t*>(data);
        m_Length = size;
        return;
    }
    m_OwnsBuffer = true;
    m_Buffer = AllocateStreamBuffer(size);
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        MemoryFree(m_Buffer, kMemFile);
}

template <class T>
T MemoryStream::ReadValue()
{
    T value{};
    readBuffer(&value, sizeof(T));
    return value;
}

uint8_t MemoryStream::readByte()
{
    return ReadValue<uint8_t>();
}

uint16_t MemoryStream::readWord()
{
    return ReadValue<uint16_t>();
}

uint32_t MemoryStream::readDword()
{
    return ReadValue<uint32_t>();
}

float MemoryStream::readFloat()
{
    return ReadValue<float>();
}

double MemoryStream::readDouble()
{
    return ReadValue<double>();
}

bool MemoryStream::readBuffer(void* destination, size_t n)
{
    // An owned buffer holds only what was written; bytes past it were never initialised.
    const uint32_t end = m_OwnsBuffer ? m_Length : m_Capacity;
    if (n > end - m_ReadPosition)
        return false;
    if (n > 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, n);
    m_ReadPosition += static_cast<uint32_t>(n);
    return true;
}

void MemoryStream::storeBuffer(const void* source, size_t n)
{
    if (n == 0)
        return;
    if (n > std::numeric_limits<uint32_t>::max() / 4 - m_Length)
        return;
    if (m_Length + n >= m_Capacity || !m_OwnsBuffer)
    {
        const uint32_t grown = m_Capacity + (n <= kGrowStep ? kGrowStep : static_cast<uint32_t>(2 * n));
        uint8_t* buffer = AllocateStreamBuffer(grown);
        if (m_Length > 0)
            std::memcpy(buffer, m_Buffer, m_Length);
        if (m_OwnsBuffer)
            MemoryFree(m_Buffer, kMemFile);
        m_Buffer = buffer;
        m_Capacity = grown;
        m_OwnsBuffer = true;
    }
    std::memcpy(m_Buffer + m_Length, source, n);
    m_Length += static_cast<uint32_t>(n);
}
