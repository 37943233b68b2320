#include "Modules/Particles/ColorModules.h"

#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleModuleMath.h"

#include <algorithm>

ColorRGBA EvaluateGradientKeyTable(const PackedGradient& table, int time16)
{
    const int count = std::min<int>(table.count, 16);
    if (count < 2)
        return ColorRGBA(255, 255, 255, 255);
    const int t = std::clamp(time16, table.time[0], std::max(table.time[0], table.time[count - 1]));
    int i = 0;
    while (i < count - 2 && table.time[i + 1] < t)
        ++i;
    const int f = static_cast<int>((static_cast<int64_t>(table.step[i]) * (t - table.time[i])) >> 16);
    const uint32_t from = static_cast<uint32_t>(table.color[i]);
    const uint32_t to = static_cast<uint32_t>(table.color[i + 1]);
    uint32_t packed = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((from >> shift) & 0xFFu);
        const int b = static_cast<int>((to >> shift) & 0xFFu);
        // An arithmetic shift floors, also when the channel falls.
        packed |= static_cast<uint32_t>((a + ((f * (b - a)) >> 8)) & 0xFF) << shift;
    }
    return ColorRGBA::FromPacked(packed);
}

namespace
{
ColorRGBA BlendByByte(ColorRGBA lower, ColorRGBA upper, uint8_t b)
{
    const auto channel = [b](uint8_t l, uint8_t u) {
        return static_cast<uint8_t>(l + ((static_cast<int>(b) * (static_cast<int>(u) - static_cast<int>(l))) >> 8));
    };
    return ColorRGBA(channel(lower.r, upper.r), channel(lower.g, upper.g), channel(lower.b, upper.b),
                     channel(lower.a, upper.a));
}

uint8_t ParticleRandomByte(uint32_t seed, uint32_t moduleConstant)
{
    return Rand::ToByte(FirstRandOfSeed(seed + moduleConstant));
}

// The tint pass shared by both modules: `time` gives a particle's gradient time from 0 to 1.
template <class TimeOf>
void TintByGradient(const MinMaxGradient& gradient, uint32_t moduleConstant, const ParticleBuffer& particles,
                    ColorRGBA* colors, size_t first, size_t end, TimeOf time)
{
    if (gradient.minMaxState == MinMaxGradientMode::Color)
    {
        const ColorRGBA tint = gradient.maxColor;
        for (size_t i = first; i < end; ++i)
            colors[i] = TintColor(colors[i], tint);
        return;
    }
    if (gradient.minMaxState == MinMaxGradientMode::TwoColors)
    {
        for (size_t i = first; i < end; ++i)
        {
            const uint8_t b = ParticleRandomByte(particles.randomSeed[i], moduleConstant);
            colors[i] = TintColor(colors[i], BlendByByte(gradient.minColor, gradient.maxColor, b));
        }
        return;
    }
    // Built on the stack once per call: the pass allocates nothing.
    PackedGradient upper;
    PackedGradient lower;
    gradient.BuildOptimized(upper, lower);
    for (size_t i = first; i < end; ++i)
    {
        const int t16 = MinMaxGradient::ToTime16(time(i));
        const uint8_t b = ParticleRandomByte(particles.randomSeed[i], moduleConstant);
        colors[i] = TintColor(colors[i], EvaluateGradientKeyTables(gradient, upper, lower, t16, b));
    }
}
} // namespace

ColorRGBA EvaluateGradientKeyTables(const MinMaxGradient& gradient, const PackedGradient& upper,
                                    const PackedGradient& lower, int time16, uint8_t randomByte)
{
    switch (gradient.minMaxState)
    {
    case MinMaxGradientMode::Gradient: return EvaluateGradientKeyTable(upper, time16);
    case MinMaxGradientMode::TwoColors: return BlendByByte(gradient.minColor, gradient.maxColor, randomByte);
    case MinMaxGradientMode::TwoGradients:
        return BlendByByte(EvaluateGradientKeyTable(lower, time16), EvaluateGradientKeyTable(upper, time16),
                           randomByte);
    default: return gradient.maxColor;
    }
}

void ColorModule::Update(const ParticleBuffer& particles, ColorRGBA* colors, size_t first, size_t end) const
{
    TintByGradient(gradient, kRandomConstant, particles, colors, first, end,
                   [&particles](size_t i) { return NormalizedAge(particles, i); });
}

void ColorBySpeedModule::Update(const ParticleBuffer& particles, ColorRGBA* colors, size_t first, size_t end) const
{
    const RangeScaleOffset map = CalculateRangeScaleOffset(range.x, range.y);
    TintByGradient(gradient, kRandomConstant, particles, colors, first, end, [&particles, map](size_t i) {
        return std::clamp(ParticleSpeed(particles, i) * map.scale + map.offset, 0.0f, 1.0f);
    });
}
