#pragma once

#include "Kits/Metal/MetalObject.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class MTLCommandBuffer;
class MTLDevice;

// When the GPU of the recording layer finishes committed command buffers.
enum class MTLTimelineMode
{
    CompleteAtCommit, // inside commit, on the committing thread
    Manual,           // when a test calls CompleteCommitted
    Thread,           // on the queue's own thread, soon after commit
};

// Hands out command buffers and runs the timeline on which committed ones complete, in
// commit order.
class MTLCommandQueue final : public MTLObject
{
public:
    explicit MTLCommandQueue(MTLDevice* device, MTLTimelineMode mode);
    ~MTLCommandQueue() override;
    const char* className() const override { return "MTLCommandQueue"; }

    // A retained new command buffer; null when a failure was injected.
    MTLCommandBuffer* commandBuffer();
    MTLDevice* device() const { return m_Device; }

    MTLTimelineMode timelineMode() const { return m_Mode; }
    // Completes up to count committed buffers (all when negative) on this thread; the
    // number completed.
    int CompleteCommitted(int count = -1);
    // Committed buffers not completed yet.
    size_t PendingCount() const;
    // Waits until the buffer completed (completing buffers in Manual mode).
    void WaitFor(const MTLCommandBuffer* buffer);

    // Called by commit with a retained buffer.
    void Enqueue(MTLCommandBuffer* buffer);

private:
    void RunThread();
    bool IsPending(const MTLCommandBuffer* buffer) const;

    MTLDevice* m_Device;
    MTLTimelineMode m_Mode;
    std::deque<MTLCommandBuffer*> m_Committed;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::thread m_Thread;
    bool m_Stopping = false;
    const MTLCommandBuffer* m_Completing = nullptr;
};
