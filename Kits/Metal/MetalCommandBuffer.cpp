#include "Kits/Metal/MetalCommandBuffer.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalCommandQueue.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalLayer.h"
#include "Kits/Metal/MetalRenderPass.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// FNV-1a over the bytes a range reads: length of them from offset, or up to the end of the buffer
// when the length is not known (shaders may read any of them).
uint64_t ChecksumRange(const MTLBuffer& buffer, uint64_t offset, uint64_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer.contents());
    uint64_t hash = 1469598103934665603ull;
    const uint64_t end = length == 0 || length > buffer.length() - std::min(offset, buffer.length())
                             ? buffer.length()
                             : offset + length;
    for (uint64_t i = offset; i < end; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}
} // namespace

MTLCommandBuffer::MTLCommandBuffer(MTLCommandQueue* queue) : m_Queue(queue)
{
}

MTLCommandBuffer::~MTLCommandBuffer()
{
    for (MTLObject* object : m_Kept)
        MetalRelease(object);
    for (MTLDrawable* drawable : m_Drawables)
        MetalRelease(drawable);
}

bool MTLCommandBuffer::CheckOpen(const char* selector) const
{
    if (status() != MTLCommandBufferStatus::NotEnqueued)
    {
        MetalReportValidationError(std::string(selector) + " on a committed command buffer");
        return false;
    }
    return true;
}

MTLRenderCommandEncoder* MTLCommandBuffer::renderCommandEncoderWithDescriptor(const MTLRenderPassDescriptor* descriptor)
{
    const char* selector = "renderCommandEncoderWithDescriptor:";
    if (!CheckOpen(selector))
        return nullptr;
    if (m_OpenEncoder != nullptr)
    {
        MetalReportValidationError(std::string(selector) + " while another encoder has not ended");
        return nullptr;
    }
    if (descriptor == nullptr || MetalShouldFail(selector))
        return nullptr;
    MTLRenderCommandEncoder* encoder = new MTLRenderCommandEncoder(this, descriptor->settings);
    m_OpenEncoder = encoder;
    return encoder;
}

MTLBlitCommandEncoder* MTLCommandBuffer::blitCommandEncoder()
{
    const char* selector = "blitCommandEncoder";
    if (!CheckOpen(selector))
        return nullptr;
    if (m_OpenEncoder != nullptr)
    {
        MetalReportValidationError(std::string(selector) + " while another encoder has not ended");
        return nullptr;
    }
    if (MetalShouldFail(selector))
        return nullptr;
    MTLBlitCommandEncoder* encoder = new MTLBlitCommandEncoder(this);
    m_OpenEncoder = encoder;
    return encoder;
}

void MTLCommandBuffer::EncoderEnded(const MTLObject* encoder)
{
    if (m_OpenEncoder == encoder)
        m_OpenEncoder = nullptr;
}

void MTLCommandBuffer::Record(const MTLCommandRecord& record)
{
    m_Records.push_back(record);
}

void MTLCommandBuffer::KeepAlive(MTLObject* object)
{
    if (object == nullptr)
        return;
    MetalRetain(object);
    m_Kept.push_back(object);
}

void MTLCommandBuffer::BindBufferRange(MTLBuffer* buffer, uint64_t offset, uint64_t length)
{
    m_BoundRanges.push_back({buffer, offset, length, 0});
}

void MTLCommandBuffer::MergeBoundRanges()
{
    // Overlapping reads of one buffer become one range, checked once: a buffer bound at many
    // offsets (a constant ring) is read through in one pass at commit and at completion.
    const auto end = [](const BufferRange& range) {
        const uint64_t size = range.buffer->length();
        return range.length == 0 || range.offset + range.length > size ? size : range.offset + range.length;
    };
    std::sort(m_BoundRanges.begin(), m_BoundRanges.end(), [](const BufferRange& a, const BufferRange& b) {
        return a.buffer != b.buffer ? std::less<MTLBuffer*>()(a.buffer, b.buffer) : a.offset < b.offset;
    });
    std::vector<BufferRange> merged;
    for (const BufferRange& range : m_BoundRanges)
    {
        if (!merged.empty() && merged.back().buffer == range.buffer && range.offset <= end(merged.back()))
        {
            BufferRange& last = merged.back();
            const uint64_t newEnd = std::max(end(last), end(range));
            last.length = newEnd - last.offset;
            continue;
        }
        merged.push_back(range);
        merged.back().length = end(range) - range.offset;
    }
    m_BoundRanges = std::move(merged);
}

void MTLCommandBuffer::addCompletedHandler(CompletedHandler handler)
{
    if (!CheckOpen("addCompletedHandler:"))
        return;
    m_Handlers.push_back(std::move(handler));
}

void MTLCommandBuffer::presentDrawable(MTLDrawable* drawable)
{
    if (!CheckOpen("presentDrawable:") || drawable == nullptr)
        return;
    MetalRetain(drawable);
    m_Drawables.push_back(drawable);
    MTLCommandRecord record;
    record.kind = MTLCommandKind::PresentDrawable;
    record.object = drawable;
    Record(record);
}

void MTLCommandBuffer::commit()
{
    if (!CheckOpen("commit"))
        return;
    if (m_OpenEncoder != nullptr)
    {
        MetalReportValidationError("commit while an encoder has not ended");
        return;
    }
    if (!MetalChecksBuffersInFlight())
        m_BoundRanges.clear();
    MergeBoundRanges();
    for (BufferRange& range : m_BoundRanges)
        range.checksum = ChecksumRange(*range.buffer, range.offset, range.length);
    MTLCommandRecord record;
    record.kind = MTLCommandKind::Commit;
    Record(record);
    {
        std::lock_guard<std::mutex> lock(m_StatusMutex);
        m_Status = MTLCommandBufferStatus::Committed;
    }
    MetalRetain(this);
    m_Queue->Enqueue(this);
}

void MTLCommandBuffer::waitUntilCompleted()
{
    if (status() == MTLCommandBufferStatus::NotEnqueued)
    {
        MetalReportValidationError("waitUntilCompleted on a command buffer that was not committed");
        return;
    }
    m_Queue->WaitFor(this);
}

MTLCommandBufferStatus MTLCommandBuffer::status() const
{
    std::lock_guard<std::mutex> lock(m_StatusMutex);
    return m_Status;
}

void MTLCommandBuffer::Complete()
{
    for (const BufferRange& range : m_BoundRanges)
        if (ChecksumRange(*range.buffer, range.offset, range.length) != range.checksum)
            MetalReportValidationError("buffer rewritten while in flight ('" + range.buffer->label() + "' from offset " +
                                       std::to_string(range.offset) + ", " + std::to_string(range.length) + " bytes)");
    for (MTLDrawable* drawable : m_Drawables)
        drawable->present();
    {
        std::lock_guard<std::mutex> lock(m_StatusMutex);
        m_Status = MTLCommandBufferStatus::Completed;
    }
    for (CompletedHandler& handler : m_Handlers)
        handler(this);
    m_Handlers.clear();
}
