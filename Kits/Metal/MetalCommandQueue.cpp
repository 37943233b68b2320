#include "Kits/Metal/MetalCommandQueue.h"

#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalDevice.h"

#include <algorithm>

MTLCommandQueue::MTLCommandQueue(MTLDevice* device, MTLTimelineMode mode) : m_Device(device), m_Mode(mode)
{
    MetalRetain(m_Device);
    if (m_Mode == MTLTimelineMode::Thread)
        m_Thread = std::thread([this] { RunThread(); });
}

MTLCommandQueue::~MTLCommandQueue()
{
    // The GPU finishes what was committed before the queue goes.
    if (m_Thread.joinable())
    {
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Changed.wait(lock, [&] { return m_Committed.empty(); });
            m_Stopping = true;
        }
        m_Changed.notify_all();
        m_Thread.join();
    }
    CompleteCommitted();
    MetalRelease(m_Device);
}

MTLCommandBuffer* MTLCommandQueue::commandBuffer()
{
    if (MetalShouldFail("commandBuffer"))
        return nullptr;
    return new MTLCommandBuffer(this);
}

void MTLCommandQueue::Enqueue(MTLCommandBuffer* buffer)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Committed.push_back(buffer);
    }
    m_Changed.notify_all();
    if (m_Mode == MTLTimelineMode::CompleteAtCommit)
        CompleteCommitted();
}

int MTLCommandQueue::CompleteCommitted(int count)
{
    int completed = 0;
    while (count < 0 || completed < count)
    {
        MTLCommandBuffer* buffer = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Committed.empty())
                break;
            buffer = m_Committed.front();
            m_Completing = buffer;
        }
        buffer->Complete();
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Committed.pop_front();
            m_Completing = nullptr;
        }
        m_Changed.notify_all();
        ++completed;
        MetalRelease(buffer);
    }
    return completed;
}

size_t MTLCommandQueue::PendingCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Committed.size();
}

bool MTLCommandQueue::IsPending(const MTLCommandBuffer* buffer) const
{
    return std::find(m_Committed.begin(), m_Committed.end(), buffer) != m_Committed.end();
}

void MTLCommandQueue::WaitFor(const MTLCommandBuffer* buffer)
{
    if (m_Mode != MTLTimelineMode::Thread)
    {
        while (buffer->status() != MTLCommandBufferStatus::Completed && CompleteCommitted(1) == 1)
        {
        }
        return;
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [&] { return !IsPending(buffer); });
}

void MTLCommandQueue::RunThread()
{
    for (;;)
    {
        MTLCommandBuffer* buffer = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Changed.wait(lock, [&] { return m_Stopping || !m_Committed.empty(); });
            if (m_Stopping)
                return;
            buffer = m_Committed.front();
        }
        buffer->Complete();
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Committed.pop_front();
        }
        m_Changed.notify_all();
        MetalRelease(buffer);
    }
}
