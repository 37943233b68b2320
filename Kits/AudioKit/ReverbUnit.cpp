#include "Kits/AudioKit/BuiltInEffects.h"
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
// Early reflections as one delayed tap and the late reverb as parallel damped combs into
// all-passes, a set per side; the wet input is shaped by the room's HF and LF levels.
class ReverbUnit final : public EffectUnit
{
public:
    explicit ReverbUnit(int sampleRate) : m_SampleRate(static_cast<float>(sampleRate)),
                                          m_PreDelay(static_cast<size_t>(0.41f * sampleRate) + 2, 1)
    {
        const float scale = m_SampleRate / 44100.0f;
        for (int side = 0; side < 2; ++side)
        {
            for (int i = 0; i < kCombs; ++i)
            {
                Comb& comb = m_Combs[side][i];
                comb.maximum = static_cast<size_t>((kCombTuning[i] + side * kStereoSpread) * scale) + 2;
                comb.samples.Resize(comb.maximum);
            }
            for (int i = 0; i < kAllPasses; ++i)
            {
                AllPass& pass = m_AllPasses[side][i];
                pass.length = static_cast<size_t>((kAllPassTuning[i] + side * kStereoSpread) * scale) + 1;
                pass.samples.Resize(pass.length);
            }
        }
    }

    void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) override
    {
        const float dry = MillibelGain(parameters[0]);
        const float room = MillibelGain(parameters[1]);
        const float roomHF = MillibelGain(parameters[2]);
        const float decayTime = std::max(parameters[3], 0.1f);
        const float decayHFRatio = parameters[4];
        const float early = room * MillibelGain(parameters[5]);
        const size_t reflectionsDelay = std::clamp<size_t>(static_cast<size_t>(parameters[6] * m_SampleRate), 1, m_PreDelay.Frames() - 1);
        const float late = room * MillibelGain(parameters[7]);
        const size_t reverbDelay =
            std::clamp<size_t>(reflectionsDelay + static_cast<size_t>(parameters[8] * m_SampleRate), 1, m_PreDelay.Frames() - 1);
        const float diffusion = parameters[9] / 100.0f;
        const float density = parameters[10] / 100.0f;
        const float hfCoefficient = OnePoleCoefficient(parameters[11]);
        const float roomLF = MillibelGain(parameters[12]);
        const float lfCoefficient = OnePoleCoefficient(parameters[13]);
        // High frequencies die away in decayTime × ratio: more damping for a smaller ratio.
        const float damping = std::clamp(1.0f - decayHFRatio * 0.5f, 0.0f, 0.9f);
        const float allPassFeedback = 0.3f + 0.4f * diffusion;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < kCombs; ++i)
            {
                Comb& comb = m_Combs[side][i];
                comb.length = std::max<size_t>(static_cast<size_t>(static_cast<float>(comb.maximum - 2) * (0.5f + 0.5f * density)), 1);
                comb.feedback = std::pow(10.0f, -3.0f * static_cast<float>(comb.length) / m_SampleRate / decayTime);
            }
        const bool silent = early == 0.0f && late == 0.0f;
        // Chunks no longer than any comb or all-pass, so within one no slot is read after the
        // chunk writes it, and short enough that the pre-delay's reads stay clear of its writes.
        size_t longest = m_PreDelay.Frames() - std::max(reflectionsDelay, reverbDelay);
        for (int side = 0; side < 2; ++side)
        {
            for (const Comb& comb : m_Combs[side])
                longest = std::min(longest, comb.length);
            for (const AllPass& pass : m_AllPasses[side])
                longest = std::min(longest, pass.length);
        }
        longest = std::clamp<size_t>(longest, 1, kChunk);
        const OnePole high(hfCoefficient);
        const OnePole low(lfCoefficient);
        const OnePole store(1.0f - damping);
        Chunk& c = m_Chunk;
        for (unsigned frame = 0; frame < frames;)
        {
            const size_t n = std::min<size_t>(frames - frame, longest);
            const float* input = in + static_cast<size_t>(frame) * channels;
            size_t mixed = 0;
            if (channels == 2)
                for (; mixed + 4 <= n; mixed += 4)
                {
                    const Float4 first = Load4(input + 2 * mixed);
                    const Float4 second = Load4(input + 2 * mixed + 4);
                    const Float4 left = __builtin_shufflevector(first, second, 0, 2, 4, 6);
                    const Float4 right = __builtin_shufflevector(first, second, 1, 3, 5, 7);
                    Store4(c.mono + mixed, (left + right) / 2.0f);
                }
            for (size_t i = mixed; i < n; ++i)
            {
                float mono = 0.0f;
                for (int channel = 0; channel < channels; ++channel)
                    mono += input[i * channels + channel];
                c.mono[i] = mono / static_cast<float>(std::max(channels, 1));
            }
            // Room HF and LF: the parts above and below their references, each at its level.
            high.Run(c.mono, c.high, n, m_HighState);
            low.Run(c.mono, c.low, n, m_LowState);
            for (size_t i = 0; i < n; i += 4)
            {
                const Float4 h = Load4(c.high + i);
                Store4(c.shaped + i, h + (Load4(c.mono + i) - h) * roomHF + Load4(c.low + i) * (roomLF - 1.0f));
            }
            m_PreDelay.WriteRun(c.shaped, n);
            m_PreDelay.ReadRun(reflectionsDelay, c.reflection, n);
            m_PreDelay.ReadRun(reverbDelay, c.tail, n);
            m_PreDelay.Advance(n);
            for (int side = 0; side < 2; ++side)
            {
                float* sum = c.sum;
                // The combs side by side, so their feedback chains overlap.
                Slots slots[kCombs] = {
                    Slots(m_Combs[side][0], n, c.slots[0]), Slots(m_Combs[side][1], n, c.slots[1]),
                    Slots(m_Combs[side][2], n, c.slots[2]), Slots(m_Combs[side][3], n, c.slots[3])};
                Float4 kept[kCombs];
                float feedback[kCombs];
                for (int k = 0; k < kCombs; ++k)
                {
                    kept[k] = Splat4(m_Combs[side][k].store);
                    feedback[k] = m_Combs[side][k].feedback;
                }
                for (size_t i = 0; i < n; i += 4)
                {
                    const Float4 tail = Load4(c.tail + i);
                    Float4 total{};
                    // Unrolled, so each comb's state stays in a register.
#pragma GCC unroll 4
                    for (int k = 0; k < kCombs; ++k)
                    {
                        const Float4 output = Load4(slots[k].at + i);
                        kept[k] = store.Step(output, SplatLane<3>(kept[k]));
                        Store4(slots[k].at + i, tail + kept[k] * feedback[k]);
                        total += output;
                    }
                    Store4(sum + i, total);
                }
                for (int k = 0; k < kCombs; ++k)
                {
                    m_Combs[side][k].store = LaneOf(kept[k], static_cast<int>((n - 1) & 3));
                    m_Combs[side][k].position = slots[k].Finish();
                }
                for (size_t i = 0; i < n; i += 4)
                    Store4(sum + i, Load4(sum + i) * (1.0f / kCombs));
                for (AllPass& pass : m_AllPasses[side])
                {
                    Slots slots(pass.samples.data(), pass.length, pass.position, n, c.slots[0]);
                    for (size_t i = 0; i < n; i += 4)
                    {
                        const Float4 buffered = Load4(slots.at + i);
                        const Float4 x = Load4(sum + i);
                        Store4(slots.at + i, x + buffered * allPassFeedback);
                        Store4(sum + i, buffered - x * allPassFeedback);
                    }
                    pass.position = slots.Finish();
                }
                float* wet = c.side[side];
                for (size_t i = 0; i < n; i += 4)
                    Store4(wet + i, silent ? Float4{} : Load4(c.reflection + i) * early + Load4(sum + i) * late);
            }
            float* output = out + static_cast<size_t>(frame) * channels;
            size_t done = 0;
            if (channels == 2)
                for (; done + 4 <= n; done += 4)
                {
                    const Float4 left = Load4(c.side[0] + done);
                    const Float4 right = Load4(c.side[1] + done);
                    Store4(output + 2 * done, Load4(input + 2 * done) * dry + __builtin_shufflevector(left, right, 0, 4, 1, 5));
                    Store4(output + 2 * done + 4,
                           Load4(input + 2 * done + 4) * dry + __builtin_shufflevector(left, right, 2, 6, 3, 7));
                }
            for (size_t i = done; i < n; ++i)
                for (int channel = 0; channel < channels; ++channel)
                    output[i * channels + channel] = input[i * channels + channel] * dry + c.side[channel & 1][i];
            frame += static_cast<unsigned>(n);
        }
    }

private:
    static constexpr int kCombs = 4;
    static constexpr int kAllPasses = 2;
    static constexpr int kStereoSpread = 23;
    // Mutually prime lengths in samples at 44.1 kHz, so the combs' echoes do not line up.
    static constexpr int kCombTuning[kCombs] = {1116, 1188, 1277, 1356};
    static constexpr int kAllPassTuning[kAllPasses] = {556, 441};

    struct Comb
    {
        KitBuffer<float> samples{kMemoryDSPBuffer};
        size_t maximum = 0;
        size_t length = 1;
        size_t position = 0;
        float feedback = 0.0f;
        float store = 0.0f;
    };
    struct AllPass
    {
        KitBuffer<float> samples{kMemoryDSPBuffer};
        size_t length = 1;
        size_t position = 0;
    };
    static constexpr size_t kChunk = 64;

    // A one-pole y += k·(x − y), four frames a step: a running scan of the inputs plus the
    // state carried in, so the feedback chain is one multiply-add per four frames.
    struct OnePole
    {
        explicit OnePole(float k) : k(k), d(1.0f - k), d2(d * d), carried{d, d * d, d * d * d, d * d * d * d} {}
        // The next four outputs from four inputs and the last output in every lane.
        Float4 Step(Float4 x, Float4 last) const
        {
            const Float4 weighed = x * k;
            Float4 sum = weighed + d * ShiftUp1(weighed);
            sum = sum + d2 * ShiftUp2(sum);
            return sum + carried * last;
        }
        // `n` frames of x (padded to four) into y, the state going on from the last real frame.
        void Run(const float* x, float* y, size_t n, float& state) const
        {
            Float4 last = Splat4(state);
            for (size_t i = 0; i < n; i += 4)
            {
                const Float4 out = Step(Load4(x + i), last);
                Store4(y + i, out);
                last = SplatLane<3>(out);
            }
            state = y[n - 1];
        }
        float k, d, d2;
        Float4 carried;
    };

    // A chunk's run of a ring's slots: in place when it is whole fours without a wrap, else
    // copied out (padded to four) and back. Positions step as the plain loop stepped them: one
    // past the length (left by a shorter length) goes back to 0.
    struct Slots
    {
        Slots(Comb& comb, size_t n, float* scratch) : Slots(comb.samples.data(), comb.length, comb.position, n, scratch) {}
        Slots(float* ring, size_t length, size_t position, size_t n, float* scratch)
            : ring(ring), length(length), position(position), n(n)
        {
            inPlace = n % 4 == 0 && position + n <= length;
            at = inPlace ? ring + position : scratch;
            if (inPlace)
                return;
            const size_t first = position < length ? std::min(n, length - position) : 1;
            std::memcpy(at, ring + position, first * sizeof(float));
            std::memcpy(at + first, ring, (n - first) * sizeof(float));
        }
        // The position after the chunk.
        size_t Finish() const
        {
            if (inPlace)
                return position + n >= length ? position + n - length : position + n;
            const size_t first = position < length ? std::min(n, length - position) : 1;
            std::memcpy(ring + position, at, first * sizeof(float));
            std::memcpy(ring, at + first, (n - first) * sizeof(float));
            return n > first ? n - first : (position + n >= length ? 0 : position + n);
        }
        float* ring;
        size_t length;
        size_t position;
        size_t n;
        bool inPlace;
        float* at;
    };

    // The chunk's working rows, padded to whole fours.
    struct Chunk
    {
        float mono[kChunk];
        float high[kChunk];
        float low[kChunk];
        float shaped[kChunk];
        float reflection[kChunk];
        float tail[kChunk];
        float sum[kChunk];
        float slots[kCombs][kChunk];
        float side[2][kChunk];
    };

    float OnePoleCoefficient(float frequency) const
    {
        return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * std::clamp(frequency, 1.0f, m_SampleRate * 0.49f) / m_SampleRate);
    }

    float m_SampleRate;
    DelayLine m_PreDelay;
    Comb m_Combs[2][kCombs];
    AllPass m_AllPasses[2][kAllPasses];
    float m_HighState = 0.0f;
    float m_LowState = 0.0f;
    Chunk m_Chunk{};
};
} // namespace

std::unique_ptr<EffectUnit> CreateReverbUnit(int sampleRate)
{
    return std::make_unique<ReverbUnit>(sampleRate);
}
} // namespace AudioKit
