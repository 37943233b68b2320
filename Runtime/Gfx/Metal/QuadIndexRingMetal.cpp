#include "Runtime/Gfx/Metal/QuadIndexRingMetal.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Runtime/Gfx/Metal/MetalBufferFunctions.h"

#include <algorithm>

uint8_t* QuadIndexRingMetal::Reserve(MTLDevice& device, uint32_t indexCount, uint32_t& outBytes)
{
    const uint32_t request =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t(indexCount) * 2, kMaxRequestBytes));
    const uint32_t wanted = std::max(request, kMinCapacity);
    if (m_Capacity < wanted || m_Buffer == nullptr || uint64_t(m_Offset) + request > m_Capacity)
    {
        MetalRelease(m_Buffer);
        m_Capacity = std::max(m_Capacity, wanted);
        m_Buffer = CreateMetalBuffer(device, nullptr, m_Capacity);
        m_Offset = 0;
        if (m_Buffer != nullptr)
            m_Buffer->setLabel("QuadIndexRing");
    }
    if (m_Buffer == nullptr)
    {
        m_Capacity = 0;
        outBytes = 0;
        return nullptr;
    }
    outBytes = request;
    return MetalBufferPointer(*m_Buffer, m_Offset);
}

void QuadIndexRingMetal::Release()
{
    MetalRelease(m_Buffer);
    m_Buffer = nullptr;
    m_Capacity = 0;
    m_Offset = 0;
}
