#include "Tools/ContentBuilder/Synthesiser.h"

#include <algorithm>
#include <cmath>

namespace Content
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
// The noise voices' filters stay stable below a sixth of the rate.
constexpr double kHighestFilterHertz = 7000.0;
// The end of an effect fades over this time, so it never stops on a click.
constexpr double kEndFadeSeconds = 0.005;

// A fixed noise sequence for each note.
class Noise
{
public:
    explicit Noise(uint32_t seed) : m_State(seed * 2654435761u + 1u) {}
    double Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return static_cast<double>(m_State) / 2147483648.0 - 1.0;
    }

private:
    uint32_t m_State;
};

// A two-pole state-variable filter: low, band and high outputs of one input.
struct StateVariableFilter
{
    double low = 0.0, band = 0.0, high = 0.0;
    void Step(double input, double hertz, double damping, double rate)
    {
        const double f = 2.0 * std::sin(kTwoPi * 0.5 * std::min(hertz, kHighestFilterHertz) / rate);
        low += f * band;
        high = input - low - damping * band;
        band += f * high;
    }
};

// Rises over `attack` seconds from 0 to 1.
double Attack(double t, double attack)
{
    return t >= attack ? 1.0 : t / attack;
}

// e^(-t/tau) with tau set so that the sound is 40 dB down at `length`.
double Ring(double t, double length)
{
    return std::exp(-4.6 * t / length);
}

// Zero at both ends, 1 in the middle, rising and falling over `edge` seconds.
double Swell(double t, double length, double edge)
{
    edge = std::min(edge, length * 0.5);
    return std::min({1.0, t / edge, (length - t) / edge});
}

// The partials of a band-limited sawtooth up to `highest` hertz, softened by `slope`: the
// weight of each, worked out once a note.
struct SawPartials
{
    static constexpr int kMost = 24;
    double weight[kMost] = {};
    int count = 0;
    SawPartials(double hertz, double highest, double slope)
    {
        count = std::max(1, std::min(kMost, static_cast<int>(highest / std::max(hertz, 1.0))));
        for (int k = 1; k <= count; ++k)
            weight[k - 1] = 0.6 / std::pow(k, slope);
    }
    // sin(k x) from the two before it: one sine and one cosine a sample, whatever the count.
    double At(double phase) const
    {
        const double twiceCosine = 2.0 * std::cos(phase);
        double before = 0.0, current = std::sin(phase);
        double sum = current * weight[0];
        for (int k = 2; k <= count; ++k)
        {
            const double next = twiceCosine * current - before;
            before = current;
            current = next;
            sum += current * weight[k - 1];
        }
        return sum;
    }
};

// A sine partial of a steady note: a ratio of the pitch, its amplitude, and how soon it fades
// (its own ring length as a share of the note's, 0 for no fade of its own).
struct Partial
{
    double ratio, amplitude, ring;
};

// The partials of the voices whose sound is a sum of steady sines; false for the others.
bool SteadyPartials(SoundVoice voice, double hertz, std::vector<Partial>& partials)
{
    partials.clear();
    switch (voice)
    {
        case SoundVoice::Marimba:
            partials = {{1.0, 1.0, 0.0}, {4.0, 0.25, 0.3}, {10.0, 0.08, 0.03}};
            return true;
        case SoundVoice::Bell:
            partials = {{1.0, 1.0, 0.0}, {2.76, 0.45, 0.5}, {5.4, 0.2, 0.25}, {8.93, 0.1, 0.15}};
            return true;
        case SoundVoice::Pluck:
            for (int k = 1; k <= 8; ++k)
                partials.push_back({double(k), 0.7 / k, 1.0 / k});
            return true;
        case SoundVoice::Bass:
            partials = {{1.0, 1.2, 0.0}, {2.0, 0.36, 0.0}, {3.0, 0.12, 0.0}};
            return true;
        case SoundVoice::Pad:
            for (double detune : {0.994, 1.0, 1.006})
            {
                const SawPartials saw(hertz * detune, 3000.0, 1.6);
                for (int k = 1; k <= saw.count; ++k)
                    partials.push_back({k * detune, saw.weight[k - 1] / 3.0, 0.0});
            }
            return true;
        default:
            return false;
    }
}

// A steady note as its partials, each a rotating phasor with its own decay: no sine is worked
// out per sample. The voices' envelopes are those of RenderVoice.
void RenderSteady(const SoundNote& note, const std::vector<Partial>& partials, double hertz, double seconds,
                  size_t first, double rate, std::vector<double>& out)
{
    const size_t count = static_cast<size_t>(seconds * rate);
    // The whole note's ring: the struck and plucked voices fade to -40 dB at its end.
    const bool rings = note.voice == SoundVoice::Marimba || note.voice == SoundVoice::Bell;
    struct Phasor
    {
        double c, s, stepC, stepS, amplitude, decay;
    };
    std::vector<Phasor> phasors;
    for (const Partial& partial : partials)
    {
        if (hertz * partial.ratio >= rate * 0.45)
            continue;
        const double angle = kTwoPi * hertz * partial.ratio / rate;
        double fade = rings ? 4.6 / seconds : 0.0;
        if (partial.ring > 0.0)
            fade += 4.6 / (note.voice == SoundVoice::Marimba && partial.ratio == 10.0 ? 0.03 : seconds * partial.ring);
        if (note.voice == SoundVoice::Bass)
            fade += 1.0 / (seconds * 1.5);
        phasors.push_back({1.0, 0.0, std::cos(angle), std::sin(angle), partial.amplitude * note.gain, std::exp(-fade / rate)});
    }
    for (size_t i = 0; i < count && first + i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / rate;
        double sum = 0.0;
        for (Phasor& p : phasors)
        {
            sum += p.s * p.amplitude;
            const double c = p.c * p.stepC - p.s * p.stepS;
            p.s = p.s * p.stepC + p.c * p.stepS;
            p.c = c;
            p.amplitude *= p.decay;
        }
        // Rounding would let the phasors grow or shrink over a long note.
        if ((i & 4095) == 4095)
            for (Phasor& p : phasors)
            {
                const double length = std::sqrt(p.c * p.c + p.s * p.s);
                p.c /= length;
                p.s /= length;
            }
        double envelope = 1.0;
        switch (note.voice)
        {
            case SoundVoice::Marimba:
                envelope = Attack(t, 0.0015);
                break;
            case SoundVoice::Bell:
                envelope = Attack(t, 0.001);
                break;
            case SoundVoice::Pluck:
                envelope = Attack(t, 0.002);
                break;
            case SoundVoice::Bass:
                envelope = Attack(t, 0.005) * Swell(t, seconds, 0.03);
                break;
            default:
                envelope = Swell(t, seconds, std::min(0.4, seconds * 0.3));
                break;
        }
        out[first + i] += sum * envelope;
    }
}

// One voice at one pitch into `out` from `first` on.
void RenderVoice(const SoundNote& note, double hertz, double seconds, size_t first, uint32_t seed, double rate,
                 std::vector<double>& out)
{
    const size_t count = static_cast<size_t>(seconds * rate);
    const double glide = note.glideTo > 0.0f ? static_cast<double>(note.glideTo) / hertz : 1.0;
    if (std::vector<Partial> partials; glide == 1.0 && SteadyPartials(note.voice, hertz, partials))
    {
        RenderSteady(note, partials, hertz, seconds, first, rate, out);
        return;
    }
    Noise noise(seed);
    StateVariableFilter filter;
    const SawPartials padPartials(hertz, 3000.0, 1.6), gruntPartials(hertz, 1800.0, 1.3);
    double phase = 0.0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const double along = t / seconds;
        double f = hertz * std::pow(glide, along);
        double value = 0.0;
        switch (note.voice)
        {
            case SoundVoice::Marimba:
                value = Attack(t, 0.0015) * Ring(t, seconds) *
                        (std::sin(phase) + 0.25 * std::sin(4.0 * phase) * Ring(t, seconds * 0.3) +
                         0.08 * std::sin(10.0 * phase) * Ring(t, 0.03));
                break;
            case SoundVoice::Bell:
                value = Attack(t, 0.001) * Ring(t, seconds) *
                        (std::sin(phase) + 0.45 * std::sin(2.76 * phase) * Ring(t, seconds * 0.5) +
                         0.2 * std::sin(5.4 * phase) * Ring(t, seconds * 0.25) +
                         0.1 * std::sin(8.93 * phase) * Ring(t, seconds * 0.15));
                break;
            case SoundVoice::Pluck:
                for (int k = 1; k <= 8; ++k)
                    value += std::sin(k * phase) / k * Ring(t, seconds / k);
                value *= Attack(t, 0.002) * 0.7;
                break;
            case SoundVoice::Pop:
                // A bubble: its pitch rises as it closes.
                f *= 1.0 + 1.5 * along;
                value = Attack(t, 0.002) * Ring(t, seconds) * std::sin(phase);
                break;
            case SoundVoice::Pad:
                for (double detune : {0.994, 1.0, 1.006})
                    value += padPartials.At(phase * detune) / 3.0;
                value *= Swell(t, seconds, std::min(0.4, seconds * 0.3));
                break;
            case SoundVoice::Bass:
                value = (std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase)) *
                        Attack(t, 0.005) * std::exp(-t / (seconds * 1.5)) * Swell(t, seconds, 0.03) * 1.2;
                break;
            case SoundVoice::Chirp:
                f *= 1.0 + 0.03 * std::sin(kTwoPi * 9.0 * t);
                value = (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) * std::pow(std::sin(3.14159265 * along), 0.7);
                break;
            case SoundVoice::Grunt:
                f *= 1.0 + 0.04 * std::sin(kTwoPi * 6.0 * t);
                value = gruntPartials.At(phase) * std::pow(std::sin(3.14159265 * along), 0.5);
                break;
            case SoundVoice::Whoosh:
                filter.Step(noise.Next(), f, 0.5, rate);
                value = filter.band * Swell(t, seconds, seconds * 0.5) * 1.5;
                break;
            case SoundVoice::Splash:
                // Bright at first, then darker as the water settles.
                filter.Step(noise.Next(), f * std::pow(0.125, along), 0.9, rate);
                value = filter.low * Attack(t, 0.004) * Ring(t, seconds);
                break;
            case SoundVoice::Rumble:
                filter.Step(noise.Next(), f, 1.2, rate);
                value = filter.low * (0.7 + 0.3 * std::sin(kTwoPi * 3.0 * t + 0.001 * seed)) *
                        Swell(t, seconds, std::min(0.05, seconds * 0.2)) * 2.0;
                break;
            case SoundVoice::Kick:
                f *= 1.0 + 2.0 * std::exp(-t / 0.02);
                value = std::sin(phase) * Attack(t, 0.001) * Ring(t, seconds);
                break;
            case SoundVoice::Shaker:
                filter.Step(noise.Next(), f, 1.0, rate);
                value = filter.high * Attack(t, 0.002) * Ring(t, seconds) * 0.5;
                break;
            case SoundVoice::Tone:
                value = std::sin(phase);
                break;
        }
        // Never wrapped: the detuned partials read multiples of it, and a double keeps a
        // minute of phase exact enough.
        phase += kTwoPi * f / rate;
        out[first + i] += value * note.gain;
    }
}
} // namespace

std::vector<float> SynthesiseSound(const SoundClipSource& clip, int32_t sampleRate)
{
    const double rate = sampleRate;
    const double beat = 60.0 / clip.tempo;
    const size_t length = std::max<size_t>(1, static_cast<size_t>(std::lround(clip.Seconds() * rate)));
    // Notes may ring past the end: a loop folds that onto its start, an effect loses it.
    double tail = 0.0;
    for (const SoundNote& note : clip.notes)
        tail = std::max(tail, (note.start + note.length) * beat - clip.Seconds());
    std::vector<double> rendered(length + static_cast<size_t>(std::max(0.0, tail) * rate) + 1, 0.0);
    uint32_t seed = 1;
    for (const SoundNote& note : clip.notes)
        for (const float hertz : note.pitches)
            RenderVoice(note, hertz, note.length * beat, static_cast<size_t>(note.start * beat * rate), seed++, rate,
                        rendered);

    std::vector<double> samples(length, 0.0);
    for (size_t i = 0; i < rendered.size(); ++i)
        if (clip.loop || i < length)
            samples[i % length] += rendered[i];
    if (clip.echoDelay > 0.0f)
    {
        const size_t delay = std::max<size_t>(1, static_cast<size_t>(clip.echoDelay * rate));
        if (clip.loop)
        {
            // The echo of a loop comes round: y = x + feedback * y(delayed), settled by repeating.
            const std::vector<double> dry = samples;
            for (double weight = clip.echoFeedback; weight > 0.0005; weight *= clip.echoFeedback)
            {
                std::vector<double> wet = dry;
                for (size_t i = 0; i < length; ++i)
                    wet[i] += clip.echoFeedback * samples[(i + length - delay % length) % length];
                samples.swap(wet);
            }
        }
        else
            for (size_t i = delay; i < length; ++i)
                samples[i] += clip.echoFeedback * samples[i - delay];
    }
    if (!clip.loop)
    {
        const size_t fade = std::min(length, static_cast<size_t>(kEndFadeSeconds * rate));
        for (size_t i = 0; i < fade; ++i)
            samples[length - 1 - i] *= static_cast<double>(i) / fade;
    }
    double peak = 0.0;
    for (double value : samples)
        peak = std::max(peak, std::fabs(value));
    const double most = clip.loop ? kLoopPeak : kEffectPeak;
    const double scale = peak > most ? most / peak : 1.0;
    std::vector<float> result(length);
    for (size_t i = 0; i < length; ++i)
        result[i] = static_cast<float>(samples[i] * scale);
    return result;
}
} // namespace Content
