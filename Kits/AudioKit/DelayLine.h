#pragma once

#include "Kits/AudioKit/KitMemory.h"

#include <algorithm>
#include <cstring>

namespace AudioKit
{
// An interleaved ring of frames, for the effects that delay: they work on it in runs of
// frames between wraps.
class DelayLine
{
public:
    DelayLine(size_t frames, int channels) : m_Frames(std::max<size_t>(frames, 2)), m_Channels(channels)
    {
        m_Samples.Resize(m_Frames * static_cast<size_t>(channels));
    }
    bool IsReady() const { return m_Samples.size() == m_Frames * static_cast<size_t>(m_Channels); }
    size_t Frames() const { return m_Frames; }
    int Channels() const { return m_Channels; }
    void Advance(size_t frames) { m_Position = (m_Position + frames) % m_Frames; }
    // Frames from the write position on, reading `delay` frames behind (1 ≤ delay < Frames()),
    // as long as neither side wraps and the reads stay clear of the frames written.
    struct Run
    {
        const float* read;
        float* write;
        size_t frames;
    };
    Run RunFrom(size_t delay, size_t most)
    {
        const size_t read = m_Position >= delay ? m_Position - delay : m_Position + m_Frames - delay;
        const size_t frames = std::min({most, delay, m_Frames - delay, m_Frames - m_Position, m_Frames - read});
        return {m_Samples.data() + read * m_Channels, m_Samples.data() + m_Position * m_Channels, frames};
    }
    float* Frame(size_t index) { return m_Samples.data() + index * m_Channels; }
    const float* Frame(size_t index) const { return m_Samples.data() + index * m_Channels; }
    size_t Position() const { return m_Position; }
    // A single-channel line's next `n` frames from the write position on, wrapping.
    void WriteRun(const float* from, size_t n)
    {
        const size_t first = std::min(n, m_Frames - m_Position);
        std::memcpy(m_Samples.data() + m_Position, from, first * sizeof(float));
        std::memcpy(m_Samples.data(), from + first, (n - first) * sizeof(float));
    }
    // `n` frames of a single-channel line, from `delay` frames behind the write position on.
    void ReadRun(size_t delay, float* to, size_t n) const
    {
        const size_t read = m_Position >= delay ? m_Position - delay : m_Position + m_Frames - delay;
        const size_t first = std::min(n, m_Frames - read);
        std::memcpy(to, m_Samples.data() + read, first * sizeof(float));
        std::memcpy(to + first, m_Samples.data(), (n - first) * sizeof(float));
    }

private:
    size_t m_Frames;
    int m_Channels;
    size_t m_Position = 0;
    KitBuffer<float> m_Samples{kMemoryDSPBuffer};
};

} // namespace AudioKit
