#pragma once

#include "Runtime/Player/AsyncOperation.h"

#include <atomic>
#include <cstdint>

// The base of the operations the preload manager performs: a priority that orders the queue,
// the progress the loading thread writes and the main thread reads, and the done flag, set
// last so that a reader who sees it also sees the results.
class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return m_Done.load(std::memory_order_seq_cst); }
    float GetProgress() const override { return m_Progress; }
    int32_t GetPriority() const override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int32_t priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

protected:
    void SetProgress(float progress) { m_Progress = progress; }
    // Written by the batch loads of the loading thread, step by step.
    float* GetProgressAddress() { return &m_Progress; }
    void MarkDone()
    {
        SetProgress(1.0f);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_Done.store(true, std::memory_order_seq_cst);
    }

private:
    std::atomic<int32_t> m_Priority{0};
    std::atomic<bool> m_Done{false};
    // One aligned float: the main thread may read a value a step old, never a torn one.
    float m_Progress = 0.0f;
};
