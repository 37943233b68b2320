#include "Kits/AudioKit/BuiltInEffects.h"
#include "Kits/AudioKit/Decoder.h"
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
            if (channels == 2)
                RunPair<true>(in, out, stepped, channels, m_State[0], m_State[1]);
            else
                RunPair<false>(in + channel, out + channel, stepped, channels, m_State[channel], m_State[channel + 1]);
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

    // Stereo reads and writes two frames a vector; other layouts a sample at a time.
    template <bool Stereo>
    void RunPair(const float* in, float* out, unsigned frames, int channels, State& left, State& right) const
    {
        const Step& w = m_Step;
        const size_t stride = static_cast<size_t>(channels);
        Double4 exact = {left.z1, right.z1, left.z2, right.z2};
        for (unsigned frame = 0; frame < frames; frame += 4)
        {
            const Float4 z = __builtin_convertvector(exact, Float4);
            const float* x = in + frame * stride;
            Float4 x0, x1, x2, x3;
            if constexpr (Stereo)
            {
                const Float4 first = Load4(x), second = Load4(x + 4);
                x0 = __builtin_shufflevector(first, first, 0, 1, 0, 1);
                x1 = __builtin_shufflevector(first, first, 2, 3, 2, 3);
                x2 = __builtin_shufflevector(second, second, 0, 1, 0, 1);
                x3 = __builtin_shufflevector(second, second, 2, 3, 2, 3);
            }
            else
            {
                x0 = Frame(x);
                x1 = Frame(x + stride);
                x2 = Frame(x + 2 * stride);
                x3 = Frame(x + 3 * stride);
            }
            const Float4 z1 = __builtin_shufflevector(z, z, 0, 1, 0, 1);
            const Float4 z2 = __builtin_shufflevector(z, z, 2, 3, 2, 3);
            const Float4 early = w.first[0] * x0 + w.first[1] * x1 + (w.firstZ[0] * z1 + w.firstZ[1] * z2);
            const Float4 late = w.second[0] * x0 + w.second[1] * x1 + w.second[2] * x2 + w.second[3] * x3 +
                                (w.secondZ[0] * z1 + w.secondZ[1] * z2);
            const Float4 driven = w.input[0] * x0 + w.input[1] * x1 + w.input[2] * x2 + w.input[3] * x3;
            exact = w.same * exact + w.crossed * __builtin_shufflevector(exact, exact, 2, 3, 0, 1) +
                    __builtin_convertvector(driven, Double4);
            float* y = out + frame * stride;
            if constexpr (Stereo)
            {
                Store4(y, early);
                Store4(y + 4, late);
            }
            else
                for (int lane = 0; lane < 4; lane += 2)
                {
                    y[(lane / 2) * stride] = early[lane];
                    y[(lane / 2) * stride + 1] = early[lane + 1];
                    y[(2 + lane / 2) * stride] = late[lane];
                    y[(2 + lane / 2) * stride + 1] = late[lane + 1];
                }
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
} // namespace

std::unique_ptr<EffectUnit> CreateBiquadUnit(bool highPass, int sampleRate)
{
    return std::make_unique<BiquadUnit>(highPass, sampleRate);
}
} // namespace AudioKit
