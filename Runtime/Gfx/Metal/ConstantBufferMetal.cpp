#include "Runtime/Gfx/Metal/ConstantBufferMetal.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalDevice.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <cstring>

ConstantBufferMetal::ConstantBufferMetal(MTLDevice* device) : m_Device(device)
{
    MetalRetain(m_Device);
}

ConstantBufferMetal::~ConstantBufferMetal()
{
    Release();
    MetalRelease(m_Device);
}

void ConstantBufferMetal::Init(uint32_t frameNumber)
{
    m_CurrentFrame = frameNumber;
    NextBuffer();
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    m_BlockLength = 0;
    m_RequestedLength = 0;
    m_BlockRefused = false;
}

void ConstantBufferMetal::NextBuffer()
{
    m_CurrentIndex = (m_CurrentIndex + 1) % kBufferCount;
    MTLBuffer*& slot = m_Buffers[m_CurrentIndex];
    // Frame numbers wrap; the difference tells which came later.
    const bool gpuMayRead = static_cast<int32_t>(m_LastUse[m_CurrentIndex] - m_CompletedFrame.load()) > 0;
    if (slot == nullptr || gpuMayRead)
    {
        MTLBuffer* fresh = m_Device != nullptr ? m_Device->newBufferWithLength(kBufferSize) : nullptr;
        MetalRelease(slot);
        slot = fresh;
        if (slot != nullptr)
            slot->setLabel(FormatString("ConstBuffer_%i", static_cast<int>(m_CurrentFrame)));
    }
    m_LastUse[m_CurrentIndex] = m_CurrentFrame;
    m_Contents = slot != nullptr ? static_cast<uint8_t*>(slot->contents()) : nullptr;
    m_BlockStart = 0;
}

void ConstantBufferMetal::BeginBlock()
{
    m_BlockStart += m_BlockLength;
    m_BlockLength = 0;
    m_RequestedLength = 0;
    m_BlockRefused = false;
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
}

void ConstantBufferMetal::ReserveStage(int stage, int32_t byteCount)
{
    if (stage < 0 || stage >= kStageCount)
        return;
    m_StageOffsets[stage] = m_BlockLength;
    m_RequestedLength += byteCount > 0 ? byteCount : 0;
    m_BlockLength = m_RequestedLength <= kBufferSize ? static_cast<int32_t>(m_RequestedLength) : kBufferSize;
}

bool ConstantBufferMetal::EndBlock()
{
    const int64_t aligned = (m_RequestedLength + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
    if (aligned > kBufferSize)
    {
        // Writing it would run past the buffer's end; the draw that needs it is skipped.
        ReportLogMessage(FormatString("Metal constant block of %lld bytes does not fit into a %d-byte constant "
                                      "buffer; the draw is skipped",
                                      static_cast<long long>(m_RequestedLength), kBufferSize)
                             .c_str(),
                         0, "", __LINE__, kLogModeError, 0);
        m_BlockRefused = true;
        m_BlockLength = 0;
        m_RequestedLength = 0;
        std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
        return false;
    }
    m_BlockLength = static_cast<int32_t>(aligned);
    // A block starting at the very end would bind past the buffer even when it is empty.
    if (static_cast<int64_t>(m_BlockStart) + m_BlockLength > kBufferSize || m_BlockStart >= kBufferSize)
        NextBuffer();
    return true;
}

void ConstantBufferMetal::DuplicateBlock()
{
    if (m_BlockLength <= 0 || m_BlockRefused || m_Contents == nullptr)
        return;
    const int32_t oldStart = m_BlockStart;
    const int32_t newStart = oldStart + m_BlockLength;
    if (static_cast<int64_t>(newStart) + m_BlockLength > kBufferSize)
    {
        MTLBuffer* old = m_Buffers[m_CurrentIndex];
        MetalRetain(old);
        const uint8_t* oldBlock = m_Contents + oldStart;
        NextBuffer();
        if (m_Contents != nullptr)
            std::memcpy(m_Contents, oldBlock, static_cast<size_t>(m_BlockLength));
        MetalRelease(old);
        return;
    }
    std::memcpy(m_Contents + newStart, m_Contents + oldStart, static_cast<size_t>(m_BlockLength));
    m_BlockStart = newStart;
}

void ConstantBufferMetal::Bind(int stage, MTLRenderCommandEncoder& encoder) const
{
    MTLBuffer* buffer = m_Buffers[m_CurrentIndex];
    if (buffer == nullptr || m_BlockRefused)
        return;
    if (stage == 1)
        encoder.setVertexBuffer(buffer, static_cast<uint64_t>(m_BlockStart + m_StageOffsets[1]), 0);
    else
        encoder.setFragmentBuffer(buffer, static_cast<uint64_t>(m_BlockStart + m_StageOffsets[2]), 0);
}

void ConstantBufferMetal::Release()
{
    for (MTLBuffer*& buffer : m_Buffers)
    {
        MetalRelease(buffer);
        buffer = nullptr;
    }
    m_BlockStart = 0;
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    m_BlockLength = 0;
    m_RequestedLength = 0;
    m_CurrentIndex = 0;
    m_Contents = nullptr;
    std::memset(m_LastUse, 0, sizeof(m_LastUse));
}

uint8_t* ConstantBufferMetal::StageData(int stage) const
{
    if (m_Contents == nullptr || m_BlockRefused || stage < 0 || stage >= kStageCount)
        return nullptr;
    return m_Contents + m_BlockStart + m_StageOffsets[stage];
}
