#include "Tests/AudioKit/PlainEffects.h"

#include "Kits/AudioKit/EffectUnit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace PlainEffects
{
namespace
{
constexpr int kMaxChannels = 8;

void PassThrough(const float* in, float* out, unsigned frames, int channels, int from)
{
    for (unsigned frame = 0; frame < frames; ++frame)
        for (int channel = from; channel < channels; ++channel)
            out[frame * channels + channel] = in[frame * channels + channel];
}

class Biquad final : public Effect
{
public:
    Biquad(bool highPass, int sampleRate) : m_HighPass(highPass), m_SampleRate(static_cast<float>(sampleRate)) {}

    void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) override
    {
        const float frequency = std::clamp(parameters[0], 1.0f, m_SampleRate * 0.49f);
        const float q = std::max(parameters[1], 0.1f) * std::numbers::sqrt2_v<float> * 0.5f;
        const float w0 = 2.0f * std::numbers::pi_v<float> * frequency / m_SampleRate;
        const float cosine = std::cos(w0);
        const float alpha = std::sin(w0) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        const float side = m_HighPass ? (1.0f + cosine) * 0.5f : (1.0f - cosine) * 0.5f;
        const float b0 = side / a0, b1 = (m_HighPass ? -2.0f * side : 2.0f * side) / a0, b2 = side / a0;
        const float a1 = -2.0f * cosine / a0, a2 = (1.0f - alpha) / a0;
        const int filtered = std::min(channels, kMaxChannels);
        for (unsigned frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < filtered; ++channel)
            {
                const size_t at = static_cast<size_t>(frame) * channels + channel;
                const float x = in[at];
                const float y = b0 * x + m_Z1[channel];
                m_Z1[channel] = b1 * x - a1 * y + m_Z2[channel];
                m_Z2[channel] = b2 * x - a2 * y;
                out[at] = y;
            }
        PassThrough(in, out, frames, channels, filtered);
    }

private:
    bool m_HighPass;
    float m_SampleRate;
    float m_Z1[kMaxChannels] = {};
    float m_Z2[kMaxChannels] = {};
};

// A ring of frames, each `channels` wide; Read(d) is the frame written d writes ago.
class Ring
{
public:
    Ring(size_t frames, int channels) : m_Frames(frames), m_Channels(channels), m_Samples(frames * channels) {}
    size_t Frames() const { return m_Frames; }
    float Read(size_t delay, int channel) const
    {
        return m_Samples[((m_Position + m_Frames - delay) % m_Frames) * m_Channels + channel];
    }
    void Write(int channel, float value) { m_Samples[m_Position * m_Channels + channel] = value; }
    void Advance() { m_Position = (m_Position + 1) % m_Frames; }

private:
    size_t m_Frames;
    int m_Channels;
    size_t m_Position = 0;
    std::vector<float> m_Samples;
};

class Echo final : public Effect
{
public:
    Echo(int sampleRate, int channels)
        : m_SampleRate(sampleRate), m_Channels(std::clamp(channels, 1, kMaxChannels)),
          m_Line(static_cast<size_t>(sampleRate) * 5 + 2, m_Channels)
    {
    }

    void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) override
    {
        const int echoed = std::min(channels, m_Channels);
        const size_t delay = std::clamp<size_t>(static_cast<size_t>(parameters[0] * m_SampleRate / 1000.0f + 0.5f), 1,
                                                m_Line.Frames() - 1);
        for (unsigned frame = 0; frame < frames; ++frame)
        {
            for (int channel = 0; channel < echoed; ++channel)
            {
                const size_t at = static_cast<size_t>(frame) * channels + channel;
                const float x = in[at];
                const float delayed = m_Line.Read(delay, channel);
                m_Line.Write(channel, x + delayed * parameters[1]);
                out[at] = x * parameters[3] + delayed * parameters[4];
            }
            m_Line.Advance();
        }
        PassThrough(in, out, frames, channels, echoed);
    }

private:
    int m_SampleRate;
    int m_Channels;
    Ring m_Line;
};

class Distortion final : public Effect
{
public:
    void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) override
    {
        const float level = std::min(parameters[0], 0.999f);
        const float k = 2.0f * level / (1.0f - level);
        for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i)
            out[i] = (1.0f + k) * in[i] / (1.0f + k * std::fabs(in[i]));
    }
};

// Three taps swung by sines a quarter turn apart, each read between the two frames about it.
class Chorus final : public Effect
{
public:
    Chorus(int sampleRate, int channels)
        : m_SampleRate(static_cast<float>(sampleRate)), m_Channels(std::clamp(channels, 1, kMaxChannels)),
          m_Line(static_cast<size_t>(sampleRate) / 5 + 4, m_Channels)
    {
    }

    void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) override
    {
        const int chorused = std::min(channels, m_Channels);
        const float delay = parameters[4] * m_SampleRate / 1000.0f;
        const float step = parameters[5] / m_SampleRate;
        for (unsigned frame = 0; frame < frames; ++frame)
        {
            float y[kMaxChannels];
            for (int channel = 0; channel < chorused; ++channel)
            {
                const float x = in[static_cast<size_t>(frame) * channels + channel];
                m_Line.Write(channel, x);
                y[channel] = x * parameters[0];
            }
            for (int tap = 0; tap < 3; ++tap)
            {
                const double angle = 2.0 * std::numbers::pi * (m_Phase + static_cast<double>(step) * frame + 0.25 * tap);
                const float swung = delay * (1.0f + parameters[6] * static_cast<float>(std::sin(angle)));
                const float clamped = std::clamp(swung, 1.0f, static_cast<float>(m_Line.Frames() - 2));
                const size_t whole = static_cast<size_t>(clamped);
                const float t = clamped - static_cast<float>(whole);
                for (int channel = 0; channel < chorused; ++channel)
                    y[channel] += parameters[1 + tap] * (m_Line.Read(whole, channel) * (1.0f - t) + m_Line.Read(whole + 1, channel) * t);
            }
            for (int channel = 0; channel < chorused; ++channel)
                out[static_cast<size_t>(frame) * channels + channel] = y[channel];
            m_Line.Advance();
        }
        // The phase goes on from block to block, whatever the rate.
        m_Phase += step * static_cast<float>(frames);
        m_Phase -= std::floor(m_Phase);
        PassThrough(in, out, frames, channels, chorused);
    }

private:
    float m_SampleRate;
    int m_Channels;
    Ring m_Line;
    float m_Phase = 0.0f;
};

class Reverb final : public Effect
{
public:
    explicit Reverb(int sampleRate) : m_SampleRate(static_cast<float>(sampleRate)), m_PreDelay(static_cast<size_t>(0.41f * sampleRate) + 2, 1)
    {
        const float scale = m_SampleRate / 44100.0f;
        for (int side = 0; side < 2; ++side)
        {
            for (int i = 0; i < 4; ++i)
            {
                m_Combs[side][i].maximum = static_cast<size_t>((kCombTuning[i] + side * 23) * scale) + 2;
                m_Combs[side][i].samples.resize(m_Combs[side][i].maximum);
            }
            for (int i = 0; i < 2; ++i)
                m_AllPasses[side][i].samples.resize(static_cast<size_t>((kAllPassTuning[i] + side * 23) * scale) + 1);
        }
    }

    void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) override
    {
        using AudioKit::MillibelGain;
        const float dry = MillibelGain(parameters[0]);
        const float room = MillibelGain(parameters[1]);
        const float roomHF = MillibelGain(parameters[2]);
        const float decayTime = std::max(parameters[3], 0.1f);
        const float early = room * MillibelGain(parameters[5]);
        const size_t reflectionsDelay = std::clamp<size_t>(static_cast<size_t>(parameters[6] * m_SampleRate), 1, m_PreDelay.Frames() - 1);
        const float late = room * MillibelGain(parameters[7]);
        const size_t reverbDelay =
            std::clamp<size_t>(reflectionsDelay + static_cast<size_t>(parameters[8] * m_SampleRate), 1, m_PreDelay.Frames() - 1);
        const float hfCoefficient = OnePole(parameters[11]);
        const float roomLF = MillibelGain(parameters[12]);
        const float lfCoefficient = OnePole(parameters[13]);
        const float damping = std::clamp(1.0f - parameters[4] * 0.5f, 0.0f, 0.9f);
        const float allPassFeedback = 0.3f + 0.4f * parameters[9] / 100.0f;
        for (auto& side : m_Combs)
            for (Comb& comb : side)
            {
                comb.length = std::max<size_t>(static_cast<size_t>(static_cast<float>(comb.maximum - 2) * (0.5f + 0.5f * parameters[10] / 100.0f)), 1);
                comb.feedback = std::pow(10.0f, -3.0f * static_cast<float>(comb.length) / m_SampleRate / decayTime);
            }
        for (unsigned frame = 0; frame < frames; ++frame)
        {
            const float* input = in + static_cast<size_t>(frame) * channels;
            float mono = 0.0f;
            for (int channel = 0; channel < channels; ++channel)
                mono += input[channel];
            mono /= static_cast<float>(std::max(channels, 1));
            m_High += hfCoefficient * (mono - m_High);
            m_Low += lfCoefficient * (mono - m_Low);
            m_PreDelay.Write(0, m_High + (mono - m_High) * roomHF + m_Low * (roomLF - 1.0f));
            const float reflection = m_PreDelay.Read(reflectionsDelay, 0) * early;
            const float tail = m_PreDelay.Read(reverbDelay, 0);
            m_PreDelay.Advance();
            float sides[2];
            for (int side = 0; side < 2; ++side)
            {
                float sum = 0.0f;
                for (Comb& comb : m_Combs[side])
                {
                    const float output = comb.samples[comb.position];
                    comb.store = output * (1.0f - damping) + comb.store * damping;
                    comb.samples[comb.position] = tail + comb.store * comb.feedback;
                    comb.position = comb.position + 1 >= comb.length ? 0 : comb.position + 1;
                    sum += output;
                }
                sum *= 0.25f;
                for (AllPass& pass : m_AllPasses[side])
                {
                    const float buffered = pass.samples[pass.position];
                    pass.samples[pass.position] = sum + buffered * allPassFeedback;
                    sum = buffered - sum * allPassFeedback;
                    pass.position = (pass.position + 1) % pass.samples.size();
                }
                sides[side] = early == 0.0f && late == 0.0f ? 0.0f : reflection + sum * late;
            }
            for (int channel = 0; channel < channels; ++channel)
                out[static_cast<size_t>(frame) * channels + channel] = input[channel] * dry + sides[channel & 1];
        }
    }

private:
    static constexpr int kCombTuning[4] = {1116, 1188, 1277, 1356};
    static constexpr int kAllPassTuning[2] = {556, 441};
    struct Comb
    {
        std::vector<float> samples;
        size_t maximum = 0, length = 1, position = 0;
        float feedback = 0.0f, store = 0.0f;
    };
    struct AllPass
    {
        std::vector<float> samples;
        size_t position = 0;
    };

    float OnePole(float frequency) const
    {
        return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * std::clamp(frequency, 1.0f, m_SampleRate * 0.49f) / m_SampleRate);
    }

    float m_SampleRate;
    Ring m_PreDelay;
    Comb m_Combs[2][4];
    AllPass m_AllPasses[2][2];
    float m_High = 0.0f, m_Low = 0.0f;
};
} // namespace

std::unique_ptr<Effect> Create(int type, int sampleRate, int channels)
{
    switch (type)
    {
    case AudioKit::kEffectLowPass: return std::make_unique<Biquad>(false, sampleRate);
    case AudioKit::kEffectHighPass: return std::make_unique<Biquad>(true, sampleRate);
    case AudioKit::kEffectEcho: return std::make_unique<Echo>(sampleRate, channels);
    case AudioKit::kEffectDistortion: return std::make_unique<Distortion>();
    case AudioKit::kEffectChorus: return std::make_unique<Chorus>(sampleRate, channels);
    case AudioKit::kEffectReverb: return std::make_unique<Reverb>(sampleRate);
    default: return nullptr;
    }
}
} // namespace PlainEffects
