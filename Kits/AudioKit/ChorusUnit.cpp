#include "Kits/AudioKit/BuiltInEffects.h"
#include "Kits/AudioKit/Decoder.h"
#include "Kits/AudioKit/DelayLine.h"
#include "Kits/AudioKit/Float4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace AudioKit
{
namespace
{
class ChorusUnit final : public EffectUnit
{
public:
    ChorusUnit(int sampleRate, int channels)
        : m_SampleRate(static_cast<float>(sampleRate)),
          // Delay up to 100 ms, swung by up to its own length.
          m_LongestDelay(static_cast<float>(sampleRate / 5 + 2)),
          // A chunk more than the longest delay: a chunk is written before its taps read, and
          // must not overwrite what they read.
          m_Line(static_cast<size_t>(sampleRate) / 5 + 4 + kChunk, std::clamp(channels, 1, kMaxDecodedChannels))
    {
    }

    void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) override
    {
        const int chorused = m_Line.IsReady() ? std::min(channels, m_Line.Channels()) : 0;
        const float delay = parameters[4] * m_SampleRate / 1000.0f;
        const float step = parameters[5] / m_SampleRate;
        UpdateTurns(step);
        // The oscillator's sine and cosine at each chunk's start in double, from the block's
        // phase on by whole chunks' turns; a sine per tap and frame would cost more than the taps.
        double sine = std::sin(2.0 * std::numbers::pi * m_Phase);
        double cosine = std::cos(2.0 * std::numbers::pi * m_Phase);
        for (unsigned frame = 0; frame < frames && chorused > 0;)
        {
            const size_t chunk = std::min<size_t>({frames - frame, kChunk, m_Line.Frames() - m_Line.Position()});
            Swing(sine, cosine, chunk, delay, parameters[6]);
            const size_t at = static_cast<size_t>(frame) * channels;
            float* line = m_Line.Frame(m_Line.Position());
            if (chorused == channels && channels == m_Line.Channels())
                std::memcpy(line, in + at, chunk * channels * sizeof(float));
            else
                for (size_t i = 0; i < chunk; ++i)
                    for (int channel = 0; channel < chorused; ++channel)
                        line[i * m_Line.Channels() + channel] = in[at + i * channels + channel];
            if (chorused == 2 && m_Line.Channels() == 2)
                MixStereo(in + at, out + at, chunk, parameters);
            else if (chorused == 1 && m_Line.Channels() == 1)
                Mix<1>(in + at, out + at, chunk, channels, 1, parameters);
            else
                Mix<0>(in + at, out + at, chunk, channels, chorused, parameters);
            const double turnedSine = sine * m_Turns[chunk].cosine + cosine * m_Turns[chunk].sine;
            cosine = cosine * m_Turns[chunk].cosine - sine * m_Turns[chunk].sine;
            sine = turnedSine;
            m_Line.Advance(chunk);
            frame += static_cast<unsigned>(chunk);
        }
        m_Phase += step * static_cast<float>(frames);
        m_Phase -= std::floor(m_Phase);
        PassThrough(in, out, frames, channels, chorused);
    }

private:
    static constexpr size_t kChunk = 64;
    struct Turn
    {
        double sine;
        double cosine;
    };

    // The oscillator turned by 0 to kChunk frames, worked out again only when the rate changes.
    void UpdateTurns(float step)
    {
        if (step == m_TurnStep)
            return;
        m_TurnStep = step;
        const double angle = 2.0 * std::numbers::pi * step;
        const Turn one = {std::sin(angle), std::cos(angle)};
        m_Turns[0] = {0.0, 1.0};
        for (size_t i = 1; i <= kChunk; ++i)
            m_Turns[i] = {m_Turns[i - 1].sine * one.cosine + m_Turns[i - 1].cosine * one.sine,
                          m_Turns[i - 1].cosine * one.cosine - m_Turns[i - 1].sine * one.sine};
        for (size_t i = 0; i < kChunk; ++i)
        {
            m_TurnCosine[i] = static_cast<float>(m_Turns[i].cosine);
            m_TurnSine[i] = static_cast<float>(m_Turns[i].sine);
        }
    }

    // Each tap's nearer frame and blend for the chunk's frames; the taps are a quarter turn apart.
    void Swing(double sine, double cosine, size_t chunk, float delay, float depth)
    {
        const float tapSine[3] = {static_cast<float>(sine), static_cast<float>(cosine), static_cast<float>(-sine)};
        const float tapCosine[3] = {static_cast<float>(cosine), static_cast<float>(-sine), static_cast<float>(-cosine)};
        const Int4 lineFrames = Int4{} + static_cast<int>(m_Line.Frames());
        Int4 frame = Int4{0, 1, 2, 3} + static_cast<int>(m_Line.Position());
        for (size_t i = 0; i < chunk; i += 4)
        {
            // Each frame's sine straight from the chunk's start, so no error builds up.
            const Float4 turnCosine = Load4(m_TurnCosine + i);
            const Float4 turnSine = Load4(m_TurnSine + i);
            for (int tap = 0; tap < 3; ++tap)
            {
                const Float4 s = tapSine[tap] * turnCosine + tapCosine[tap] * turnSine;
                const Float4 swung = Clamp4(delay * (1.0f + depth * s), Splat4(1.0f), Splat4(m_LongestDelay));
                const Int4 whole = __builtin_convertvector(swung, Int4);
                Store4(m_Blend[tap] + i, swung - __builtin_convertvector(whole, Float4));
                Int4 nearer = frame - whole;
                nearer = nearer < 0 ? nearer + lineFrames : nearer;
                std::memcpy(m_Nearer[tap] + i, &nearer, sizeof nearer);
            }
            frame += 4;
        }
    }

    // The frame before a tap's nearer one.
    size_t Farther(int nearer) const { return nearer == 0 ? m_Line.Frames() - 1 : static_cast<size_t>(nearer) - 1; }

    // Two channels in and out and in the line: where a tap's four frames are steady, they are
    // blended two frames a vector; the sums are built tap by tap in the plain order.
    void MixStereo(const float* in, float* out, size_t chunk, const float* parameters)
    {
        const float dry = parameters[0];
        float* sum = m_Sum;
        const size_t whole = chunk & ~size_t{3};
        size_t filled = 0;
        for (; filled + 4 <= 2 * chunk; filled += 4)
            Store4(sum + filled, Load4(in + filled) * dry);
        for (; filled < 2 * chunk; ++filled)
            sum[filled] = in[filled] * dry;
        const float* line = m_Line.Frame(0);
        for (int tap = 0; tap < 3; ++tap)
        {
            const float wet = parameters[1 + tap];
            for (size_t i = 0; i < chunk; i += 4)
            {
                // Four frames read one run of the line when the tap's whole delay holds and the
                // run does not wrap: each frame's nearer one then follows the one before.
                const int* run = m_Nearer[tap] + i;
                if (i < whole && run[0] >= 1 && run[1] == run[0] + 1 && run[2] == run[0] + 2 && run[3] == run[0] + 3)
                {
                    const float* nearer = line + 2 * static_cast<size_t>(run[0]);
                    const Float4 t = Load4(m_Blend[tap] + i);
                    const Float4 early = __builtin_shufflevector(t, t, 0, 0, 1, 1);
                    const Float4 late = __builtin_shufflevector(t, t, 2, 2, 3, 3);
                    Store4(sum + 2 * i, Load4(sum + 2 * i) + wet * (Load4(nearer) * (1.0f - early) + Load4(nearer - 2) * early));
                    Store4(sum + 2 * i + 4,
                           Load4(sum + 2 * i + 4) + wet * (Load4(nearer + 4) * (1.0f - late) + Load4(nearer + 2) * late));
                    continue;
                }
                for (size_t frame = i; frame < std::min(i + 4, chunk); ++frame)
                {
                    const float* nearer = line + 2 * static_cast<size_t>(m_Nearer[tap][frame]);
                    const float* farther = line + 2 * Farther(m_Nearer[tap][frame]);
                    const float t = m_Blend[tap][frame];
                    for (int channel = 0; channel < 2; ++channel)
                        sum[2 * frame + channel] += wet * (nearer[channel] * (1.0f - t) + farther[channel] * t);
                }
            }
        }
        std::memcpy(out, sum, 2 * chunk * sizeof(float));
    }

    // Fixed is the channel count when known at compile time, else 0.
    template <int Fixed>
    void Mix(const float* in, float* out, size_t chunk, int channels, int chorused, const float* parameters) const
    {
        const int count = Fixed != 0 ? Fixed : chorused;
        const float dry = parameters[0];
        const float wet[3] = {parameters[1], parameters[2], parameters[3]};
        const float* line = m_Line.Frame(0);
        const size_t lineChannels = Fixed != 0 ? Fixed : m_Line.Channels();
        for (size_t i = 0; i < chunk; ++i)
        {
            const float* x = in + i * channels;
            // Sums kept apart per channel (not in an array the loop stores and reloads).
            std::array<float, Fixed != 0 ? Fixed : kMaxDecodedChannels> y;
            for (int channel = 0; channel < count; ++channel)
                y[channel] = x[channel] * dry;
            for (int tap = 0; tap < 3; ++tap)
            {
                const float* nearer = line + m_Nearer[tap][i] * lineChannels;
                const float* farther = line + Farther(m_Nearer[tap][i]) * lineChannels;
                const float t = m_Blend[tap][i];
                for (int channel = 0; channel < count; ++channel)
                    y[channel] += wet[tap] * (nearer[channel] * (1.0f - t) + farther[channel] * t);
            }
            for (int channel = 0; channel < count; ++channel)
                out[i * channels + channel] = y[channel];
        }
    }

    float m_SampleRate;
    float m_LongestDelay;
    DelayLine m_Line;
    float m_Phase = 0.0f;
    float m_TurnStep = -1.0f;
    std::array<Turn, kChunk + 1> m_Turns{};
    float m_TurnCosine[kChunk];
    float m_TurnSine[kChunk];
    int m_Nearer[3][kChunk];
    float m_Blend[3][kChunk];
    float m_Sum[2 * kChunk];
};
} // namespace

std::unique_ptr<EffectUnit> CreateChorusUnit(int sampleRate, int channels)
{
    return std::make_unique<ChorusUnit>(sampleRate, channels);
}
} // namespace AudioKit
