#pragma once

#include "Kits/Metal/MetalCommandRecord.h"
#include "Kits/Metal/MetalObject.h"
#include "Kits/Metal/MetalTypes.h"

#include <functional>
#include <mutex>
#include <vector>

class MTLBlitCommandEncoder;
class MTLBuffer;
class MTLCommandQueue;
class MTLDrawable;
class MTLRenderCommandEncoder;
class MTLRenderPassDescriptor;

// A command buffer: encoders record into its log; commit hands it to its queue's timeline,
// which completes it (at commit, when a test says, or on the timeline's thread). The buffer
// keeps every resource its commands name alive until it completes. At commit it takes a
// checksum of every bound buffer range and reports a range the CPU rewrote before completion.
// The queue must outlive its buffers; it completes the committed ones before it goes.
class MTLCommandBuffer final : public MTLObject
{
public:
    using CompletedHandler = std::function<void(MTLCommandBuffer*)>;

    explicit MTLCommandBuffer(MTLCommandQueue* queue);
    ~MTLCommandBuffer() override;
    const char* className() const override { return "MTLCommandBuffer"; }

    // Retained encoders (the caller releases them); null when another encoder is still open,
    // the buffer was committed or a failure was injected.
    MTLRenderCommandEncoder* renderCommandEncoderWithDescriptor(const MTLRenderPassDescriptor* descriptor);
    MTLBlitCommandEncoder* blitCommandEncoder();
    void addCompletedHandler(CompletedHandler handler);
    void presentDrawable(MTLDrawable* drawable);
    void commit();
    // Returns once the buffer completed (completing it and the ones before it when the
    // timeline waits for tests).
    void waitUntilCompleted();
    MTLCommandBufferStatus status() const;
    MTLCommandQueue* commandQueue() const { return m_Queue; }

    // The log, in call order.
    const std::vector<MTLCommandRecord>& records() const { return m_Records; }

    // Used by the encoders and the timeline.
    void Record(const MTLCommandRecord& record);
    void KeepAlive(MTLObject* object);
    // The bytes of the buffer the GPU reads from offset on: length of them, or all up to the
    // buffer's end when length is 0.
    void BindBufferRange(MTLBuffer* buffer, uint64_t offset, uint64_t length = 0);
    void EncoderEnded(const MTLObject* encoder);
    bool CheckOpen(const char* selector) const;
    void Complete();

private:
    void MergeBoundRanges();
    struct BufferRange
    {
        MTLBuffer* buffer;
        uint64_t offset;
        uint64_t length;
        uint64_t checksum;
    };

    MTLCommandQueue* m_Queue;
    std::vector<MTLCommandRecord> m_Records;
    std::vector<MTLObject*> m_Kept;
    std::vector<BufferRange> m_BoundRanges;
    std::vector<CompletedHandler> m_Handlers;
    std::vector<MTLDrawable*> m_Drawables;
    const MTLObject* m_OpenEncoder = nullptr;
    MTLCommandBufferStatus m_Status = MTLCommandBufferStatus::NotEnqueued;
    mutable std::mutex m_StatusMutex;
};
