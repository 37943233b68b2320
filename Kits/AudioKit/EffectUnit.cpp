#include "Kits/AudioKit/EffectUnit.h"

#include "Kits/AudioKit/BuiltInEffects.h"
#include "Kits/AudioKit/Decoder.h"
#include "Kits/AudioKit/DelayLine.h"
#include "Kits/AudioKit/Float4.h"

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
    case kEffectLowPass: return CreateBiquadUnit(false, sampleRate);
    case kEffectHighPass: return CreateBiquadUnit(true, sampleRate);
    case kEffectEcho: return std::make_unique<EchoUnit>(sampleRate, channels);
    case kEffectDistortion: return std::make_unique<DistortionUnit>();
    case kEffectChorus: return CreateChorusUnit(sampleRate, channels);
    case kEffectReverb: return CreateReverbUnit(sampleRate);
    default: return nullptr;
    }
}
} // namespace AudioKit
