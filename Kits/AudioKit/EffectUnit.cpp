#include "Kits/AudioKit/EffectUnit.h"

#include "Kits/AudioKit/Decoder.h"
#include "Kits/AudioKit/Float4.h"
#include "Kits/AudioKit/KitMemory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

namespace AudioKit
{
namespace
{
constexpr EffectParameter kLowPassParameters[] = {
    {"Cutoff freq", 10.0f, 22000.0f, 5000.0f},
    {"Resonance", 1.0f, 10.0f, 1.0f},
};
constexpr EffectParameter kHighPassParameters[] = {
    {"Cutoff freq", 10.0f, 22000.0f, 5000.0f},
    {"Resonance", 1.0f, 10.0f, 1.0f},
};
constexpr EffectParameter kEchoParameters[] = {
    {"Delay", 10.0f, 5000.0f, 500.0f},      {"Decay", 0.0f, 1.0f, 0.5f},   {"Max channels", 0.0f, 16.0f, 0.0f},
    {"Drymix", 0.0f, 1.0f, 1.0f},           {"Wetmix", 0.0f, 1.0f, 1.0f},
};
constexpr EffectParameter kDistortionParameters[] = {
    {"Level", 0.0f, 1.0f, 0.5f},
};
constexpr EffectParameter kChorusParameters[] = {
    {"Dry mix", 0.0f, 1.0f, 0.5f},   {"Wet mix tap 1", 0.0f, 1.0f, 0.5f}, {"Wet mix tap 2", 0.0f, 1.0f, 0.5f},
    {"Wet mix tap 3", 0.0f, 1.0f, 0.5f}, {"Delay", 0.1f, 100.0f, 40.0f}, {"Rate", 0.0f, 20.0f, 0.8f},
    {"Depth", 0.0f, 1.0f, 0.03f},
};
constexpr EffectParameter kReverbParameters[] = {
    {"Dry Level", -10000.0f, 0.0f, 0.0f},
    {"Room", -10000.0f, 0.0f, -10000.0f},
    {"Room HF", -10000.0f, 0.0f, 0.0f},
    {"Decay Time", 0.1f, 20.0f, 1.0f},
    {"Decay HF Ratio", 0.1f, 2.0f, 0.5f},
    {"Reflections", -10000.0f, 1000.0f, -10000.0f},
    {"Reflect Delay", 0.0f, 0.3f, 0.02f},
    {"Reverb", -10000.0f, 2000.0f, 0.0f},
    {"Reverb Delay", 0.0f, 0.1f, 0.04f},
    {"Diffusion", 0.0f, 100.0f, 100.0f},
    {"Density", 0.0f, 100.0f, 100.0f},
    {"HF Reference", 20.0f, 20000.0f, 5000.0f},
    {"Room LF", -10000.0f, 0.0f, 0.0f},
    {"LF Reference", 20.0f, 1000.0f, 250.0f},
};

template <size_t N>
constexpr EffectParameterTable Table(const EffectParameter (&parameters)[N])
{
    return {parameters, static_cast<int>(N)};
}

// Channels past the ones a unit was made for pass through unchanged.
void PassThrough(const float* in, float* out, unsigned frames, int channels, int from)
{
    if (in == out)
        return;
    for (unsigned frame = 0; frame < frames; ++frame)
        for (int channel = from; channel < channels; ++channel)
            out[frame * channels + channel] = in[frame * channels + channel];
}

// A second-order section (transposed direct form II), one memory per channel. Pairs of
// channels run four frames a step in the section's state-space form: the outputs and the state
// four frames on are sums over the four inputs and the state, so the feedback chain is one
// multiply-add per four frames instead of two per frame. The state is the direct form's own, so
// frames left over and odd channels go on sample by sample from it. The state itself is carried
// in double: a low, sharp section's poles sit so close to each other that the four-frame matrix
// rounded to float would move them audibly.
class BiquadUnit final : public EffectUnit
{
public:
    BiquadUnit(bool highPass, int sampleRate) : m_HighPass(highPass), m_SampleRate(static_cast<float>(sampleRate)) {}

    void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) override
    {
        UpdateCoefficients(parameters[0], parameters[1]);
        const int filtered = std::min(channels, kMaxDecodedChannels);
        const unsigned stepped = frames & ~3u;
        int channel = 0;
        for (; channel + 1 < filtered; channel += 2)
        {
            RunPair(in + channel, out + channel, stepped, channels, m_State[channel], m_State[channel + 1]);
            RunOne(in + channel, out + channel, stepped, frames, channels, m_State[channel]);
            RunOne(in + channel + 1, out + channel + 1, stepped, frames, channels, m_State[channel + 1]);
        }
        if (channel < filtered)
            RunOne(in + channel, out + channel, 0, frames, channels, m_State[channel]);
        for (State& state : m_State)
        {
            // Memory that has died away to denormals would slow every later block.
            state.z1 = std::fabs(state.z1) < 1e-30f ? 0.0f : state.z1;
            state.z2 = std::fabs(state.z2) < 1e-30f ? 0.0f : state.z2;
        }
        PassThrough(in, out, frames, channels, filtered);
    }

private:
    struct State
    {
        float z1 = 0.0f;
        float z2 = 0.0f;
    };

    // The weights of four frames a step for two channels side by side: lanes (left, right) of
    // one frame, then of the next.
    struct Step
    {
        Float4 first[2];   // frames 0 and 1 from inputs 0 and 1
        Float4 second[4];  // frames 2 and 3 from inputs 0 to 3
        Float4 firstZ[2];  // frames 0 and 1 from z1 and z2
        Float4 secondZ[2]; // frames 2 and 3 from z1 and z2
        Float4 input[4];   // (z1, z2) four frames on from inputs 0 to 3
        Double4 same;      // (z1, z2) four frames on from (z1, z2) ...
        Double4 crossed;   // ... and from (z2, z1)
    };

    static Float4 Frame(const float* at) { return Float4{at[0], at[1], at[0], at[1]}; }

    void RunPair(const float* in, float* out, unsigned frames, int channels, State& left, State& right) const
    {
        const Step& w = m_Step;
        const size_t stride = static_cast<size_t>(channels);
        Double4 exact = {left.z1, right.z1, left.z2, right.z2};
        for (unsigned frame = 0; frame < frames; frame += 4)
        {
            const Float4 z = __builtin_convertvector(exact, Float4);
            const float* x = in + frame * stride;
            const Float4 x0 = Frame(x), x1 = Frame(x + stride), x2 = Frame(x + 2 * stride), x3 = Frame(x + 3 * stride);
            const Float4 z1 = __builtin_shufflevector(z, z, 0, 1, 0, 1);
            const Float4 z2 = __builtin_shufflevector(z, z, 2, 3, 2, 3);
            const Float4 early = w.first[0] * x0 + w.first[1] * x1 + (w.firstZ[0] * z1 + w.firstZ[1] * z2);
            const Float4 late = w.second[0] * x0 + w.second[1] * x1 + w.second[2] * x2 + w.second[3] * x3 +
                                (w.secondZ[0] * z1 + w.secondZ[1] * z2);
            const Float4 driven = w.input[0] * x0 + w.input[1] * x1 + w.input[2] * x2 + w.input[3] * x3;
            exact = w.same * exact + w.crossed * __builtin_shufflevector(exact, exact, 2, 3, 0, 1) +
                    __builtin_convertvector(driven, Double4);
            float* y = out + frame * stride;
            y[0] = early[0];
            y[1] = early[1];
            y[stride] = early[2];
            y[stride + 1] = early[3];
            y[2 * stride] = late[0];
            y[2 * stride + 1] = late[1];
            y[3 * stride] = late[2];
            y[3 * stride + 1] = late[3];
        }
        left = {static_cast<float>(exact[0]), static_cast<float>(exact[2])};
        right = {static_cast<float>(exact[1]), static_cast<float>(exact[3])};
    }

    void RunOne(const float* in, float* out, unsigned from, unsigned to, int channels, State& state) const
    {
        const float b0 = m_B0, b1 = m_B1, b2 = m_B2, a1 = m_A1, a2 = m_A2;
        float z1 = state.z1;
        float z2 = state.z2;
        for (unsigned frame = from; frame < to; ++frame)
        {
            const size_t at = static_cast<size_t>(frame) * channels;
            const float x = in[at];
            const float y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            out[at] = y;
        }
        state = {z1, z2};
    }

    void UpdateCoefficients(float cutoff, float resonance)
    {
        if (cutoff == m_Cutoff && resonance == m_Resonance)
            return;
        m_Cutoff = cutoff;
        m_Resonance = resonance;
        // Keep below Nyquist; resonance 1 is the flat (Butterworth) response.
        const float frequency = std::clamp(cutoff, 1.0f, m_SampleRate * 0.49f);
        const float q = std::max(resonance, 0.1f) * std::numbers::sqrt2_v<float> * 0.5f;
        const float w0 = 2.0f * std::numbers::pi_v<float> * frequency / m_SampleRate;
        const float cosine = std::cos(w0);
        const float alpha = std::sin(w0) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        const float side = m_HighPass ? (1.0f + cosine) * 0.5f : (1.0f - cosine) * 0.5f;
        m_B0 = side / a0;
        m_B1 = (m_HighPass ? -2.0f * side : 2.0f * side) / a0;
        m_B2 = side / a0;
        m_A1 = -2.0f * cosine / a0;
        m_A2 = (1.0f - alpha) / a0;
        UpdateStep();
    }

    // State s = (z1, z2): y = b0·x + z1 and s' = A·s + B·x with A = [[-a1, 1], [-a2, 0]] and
    // B = (b1 - a1·b0, b2 - a2·b0). Four frames on, in double so the powers lose nothing.
    void UpdateStep()
    {
        using Matrix = std::array<std::array<double, 2>, 2>;
        const auto times = [](const Matrix& p, const Matrix& q) {
            Matrix r{};
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    r[i][j] = p[i][0] * q[0][j] + p[i][1] * q[1][j];
            return r;
        };
        const Matrix a = {{{-static_cast<double>(m_A1), 1.0}, {-static_cast<double>(m_A2), 0.0}}};
        const double b[2] = {m_B1 - static_cast<double>(m_A1) * m_B0, m_B2 - static_cast<double>(m_A2) * m_B0};
        Matrix power[5];
        power[0] = {{{1.0, 0.0}, {0.0, 1.0}}};
        for (int k = 1; k <= 4; ++k)
            power[k] = times(power[k - 1], a);
        // The response k frames after an input, and what an input leaves in the state k frames on.
        double response[4];
        double left[4][2];
        response[0] = m_B0;
        for (int k = 0; k < 4; ++k)
        {
            left[k][0] = power[k][0][0] * b[0] + power[k][0][1] * b[1];
            left[k][1] = power[k][1][0] * b[0] + power[k][1][1] * b[1];
            if (k < 3)
                response[k + 1] = left[k][0];
        }
        const auto pairs = [](double first, double second) {
            return Float4{static_cast<float>(first), static_cast<float>(first), static_cast<float>(second), static_cast<float>(second)};
        };
        const auto at = [&](int lag) { return lag < 0 ? 0.0 : response[lag]; };
        for (int j = 0; j < 2; ++j)
            m_Step.first[j] = pairs(at(0 - j), at(1 - j));
        for (int j = 0; j < 4; ++j)
        {
            m_Step.second[j] = pairs(at(2 - j), at(3 - j));
            m_Step.input[j] = pairs(left[3 - j][0], left[3 - j][1]);
        }
        for (int i = 0; i < 2; ++i)
        {
            m_Step.firstZ[i] = pairs(power[0][0][i], power[1][0][i]);
            m_Step.secondZ[i] = pairs(power[2][0][i], power[3][0][i]);
        }
        m_Step.same = Double4{power[4][0][0], power[4][0][0], power[4][1][1], power[4][1][1]};
        m_Step.crossed = Double4{power[4][0][1], power[4][0][1], power[4][1][0], power[4][1][0]};
    }

    bool m_HighPass;
    float m_SampleRate;
    float m_Cutoff = -1.0f;
    float m_Resonance = -1.0f;
    float m_B0 = 1.0f, m_B1 = 0.0f, m_B2 = 0.0f, m_A1 = 0.0f, m_A2 = 0.0f;
    Step m_Step{};
    std::array<State, kMaxDecodedChannels> m_State{};
};

// An interleaved ring of frames.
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
    // The sample `delay` frames before the write position (1 ≤ delay < Frames()).
    float Read(size_t delay, int channel) const
    {
        const size_t at = m_Position >= delay ? m_Position - delay : m_Position + m_Frames - delay;
        return m_Samples[at * m_Channels + channel];
    }
    // A fractional delay (clamped to 1 ≤ delay ≤ Frames() − 2) as the two frames it blends.
    struct FractionalTap
    {
        size_t nearer;
        size_t farther;
        float t;
    };
    FractionalTap Tap(float delay) const
    {
        const float clamped = std::clamp(delay, 1.0f, static_cast<float>(m_Frames - 2));
        const size_t whole = static_cast<size_t>(clamped);
        const size_t nearer = m_Position >= whole ? m_Position - whole : m_Position + m_Frames - whole;
        return {nearer * m_Channels, (nearer == 0 ? m_Frames - 1 : nearer - 1) * m_Channels, clamped - static_cast<float>(whole)};
    }
    float Read(const FractionalTap& tap, int channel) const
    {
        return m_Samples[tap.nearer + channel] * (1.0f - tap.t) + m_Samples[tap.farther + channel] * tap.t;
    }
    void Write(int channel, float value) { m_Samples[m_Position * m_Channels + channel] = value; }
    void Advance() { m_Position = m_Position + 1 == m_Frames ? 0 : m_Position + 1; }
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
    const float* Frame(size_t index) const { return m_Samples.data() + index * m_Channels; }
    size_t Position() const { return m_Position; }

private:
    size_t m_Frames;
    int m_Channels;
    size_t m_Position = 0;
    KitBuffer<float> m_Samples{kMemoryDSPBuffer};
};

class EchoUnit final : public EffectUnit
{
public:
    EchoUnit(int sampleRate, int channels)
        : m_SampleRate(sampleRate), m_Line(static_cast<size_t>(sampleRate) * 5 + 2, std::clamp(channels, 1, kMaxDecodedChannels))
    {
    }

    void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) override
    {
        const int echoed = m_Line.IsReady() ? std::min(channels, m_Line.Channels()) : 0;
        const size_t delay = std::clamp<size_t>(static_cast<size_t>(parameters[0] * m_SampleRate / 1000.0f + 0.5f), 1,
                                                m_Line.Frames() - 1);
        const float decay = parameters[1];
        const float dry = parameters[3];
        const float wet = parameters[4];
        // In runs where neither the read nor the write position wraps and no frame reads what the
        // run writes, so each run is a plain loop over its samples.
        for (unsigned frame = 0; frame < frames && echoed > 0;)
        {
            const DelayLine::Run run = m_Line.RunFrom(delay, frames - frame);
            const size_t at = static_cast<size_t>(frame) * channels;
            if (echoed == channels && channels == m_Line.Channels())
                Echo(in + at, out + at, run.read, run.write, run.frames * channels, decay, dry, wet);
            else
                for (size_t i = 0; i < run.frames; ++i)
                    for (int channel = 0; channel < echoed; ++channel)
                    {
                        const size_t sample = at + i * channels + channel;
                        const size_t line = i * m_Line.Channels() + channel;
                        const float x = in[sample];
                        const float delayed = run.read[line];
                        run.write[line] = x + delayed * decay;
                        out[sample] = x * dry + delayed * wet;
                    }
            m_Line.Advance(run.frames);
            frame += static_cast<unsigned>(run.frames);
        }
        PassThrough(in, out, frames, channels, echoed);
    }

private:
    static void Echo(const float* in, float* out, const float* read, float* write, size_t samples, float decay, float dry,
                     float wet)
    {
        size_t i = 0;
        for (; i + 4 <= samples; i += 4)
        {
            const Float4 x = Load4(in + i);
            const Float4 delayed = Load4(read + i);
            Store4(write + i, x + delayed * decay);
            Store4(out + i, x * dry + delayed * wet);
        }
        for (; i < samples; ++i)
        {
            const float x = in[i];
            const float delayed = read[i];
            write[i] = x + delayed * decay;
            out[i] = x * dry + delayed * wet;
        }
    }

    int m_SampleRate;
    DelayLine m_Line;
};

class DistortionUnit final : public EffectUnit
{
public:
    void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) override
    {
        // A soft clipper whose knee sharpens with the level; level 0 leaves the signal alone.
        const float level = std::min(parameters[0], 0.999f);
        const float k = 2.0f * level / (1.0f - level);
        const size_t samples = static_cast<size_t>(frames) * channels;
        size_t i = 0;
        for (; i + 4 <= samples; i += 4)
        {
            const Float4 x = Load4(in + i);
            Store4(out + i, (1.0f + k) * x / (1.0f + k * Abs4(x)));
        }
        for (; i < samples; ++i)
        {
            const float x = in[i];
            out[i] = (1.0f + k) * x / (1.0f + k * std::fabs(x));
        }
    }
};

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
        // phase on by exact turns; within a chunk float lanes rotate four frames a step.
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
                // Four frames read one run of the line when the tap's whole delay holds and
                // the run does not wrap.
                Int4 unsteady = (whole ^ __builtin_shufflevector(whole, whole, 0, 0, 0, 0)) | (nearer < 1);
                unsteady |= __builtin_shufflevector(unsteady, unsteady, 2, 3, 0, 1);
                unsteady |= __builtin_shufflevector(unsteady, unsteady, 1, 0, 3, 2);
                m_Steady[tap][i / 4] = unsteady[0] == 0;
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
                if (i < whole && m_Steady[tap][i / 4])
                {
                    const float* nearer = line + 2 * static_cast<size_t>(m_Nearer[tap][i]);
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
    bool m_Steady[3][kChunk / 4];
    float m_Sum[2 * kChunk];
};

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

float MillibelGain(float millibels)
{
    return millibels <= -10000.0f ? 0.0f : std::pow(10.0f, millibels / 2000.0f);
}

EffectParameterTable GetEffectParameters(int type)
{
    switch (type)
    {
    case kEffectLowPass: return Table(kLowPassParameters);
    case kEffectHighPass: return Table(kHighPassParameters);
    case kEffectEcho: return Table(kEchoParameters);
    case kEffectDistortion: return Table(kDistortionParameters);
    case kEffectChorus: return Table(kChorusParameters);
    case kEffectReverb: return Table(kReverbParameters);
    default: return {nullptr, 0};
    }
}

std::unique_ptr<EffectUnit> CreateEffectUnit(int type, int sampleRate, int channels)
{
    switch (type)
    {
    case kEffectLowPass: return std::make_unique<BiquadUnit>(false, sampleRate);
    case kEffectHighPass: return std::make_unique<BiquadUnit>(true, sampleRate);
    case kEffectEcho: return std::make_unique<EchoUnit>(sampleRate, channels);
    case kEffectDistortion: return std::make_unique<DistortionUnit>();
    case kEffectChorus: return std::make_unique<ChorusUnit>(sampleRate, channels);
    case kEffectReverb: return std::make_unique<ReverbUnit>(sampleRate);
    default: return nullptr;
    }
}
} // namespace AudioKit
