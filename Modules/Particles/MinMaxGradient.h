#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Gradient.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>

enum class MinMaxGradientMode : int16_t
{
    Color = 0,
    Gradient = 1,
    TwoColors = 2,
    TwoGradients = 3,
};

// A particle colour: a constant, a gradient, or a random one between two colours or two gradients.
class MinMaxGradient
{
public:
    MinMaxGradient() = default;

    // The key tables the colour modules evaluate: the upper gradient's always, the lower one's in
    // the two-gradient mode only.
    void BuildOptimized(PackedGradient& upper, PackedGradient& lower) const
    {
        maxGradient.BuildPackedTable(upper);
        if (minMaxState == MinMaxGradientMode::TwoGradients)
            minGradient.BuildPackedTable(lower);
    }

    // The colour at a 16-bit time for a particle's random byte, from the tables BuildOptimized
    // made: two-colour and two-gradient modes blend lower to upper by the byte.
    ColorRGBA Evaluate(int time16, uint8_t randomByte, const PackedGradient& upper, const PackedGradient& lower) const
    {
        switch (minMaxState)
        {
        case MinMaxGradientMode::Color: return maxColor;
        case MinMaxGradientMode::Gradient: return ColorRGBA::FromPacked(EvaluatePackedGradient(upper, time16));
        case MinMaxGradientMode::TwoColors: return Blend(minColor, maxColor, randomByte);
        case MinMaxGradientMode::TwoGradients:
            return Blend(ColorRGBA::FromPacked(EvaluatePackedGradient(lower, time16)),
                         ColorRGBA::FromPacked(EvaluatePackedGradient(upper, time16)), randomByte);
        }
        return maxColor;
    }
    // 0 below 0, 65535 above 1.
    static int ToTime16(float t)
    {
        if (t < 0.0f)
            return 0;
        if (t > 1.0f)
            return 65535;
        return static_cast<int>(t * 65535.0f + 0.5f);
    }

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        int16_t state = static_cast<int16_t>(minMaxState);
        transfer.Transfer(state, "minMaxState");
        transfer.Align();
        if constexpr (TransferFunction::kIsReading)
            minMaxState = static_cast<MinMaxGradientMode>(state);
    }

    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA minColor = ColorRGBA(255, 255, 255, 255);
    ColorRGBA maxColor = ColorRGBA(255, 255, 255, 255);
    MinMaxGradientMode minMaxState = MinMaxGradientMode::Color;

private:
    // lower + floor(b * (upper - lower) / 256) per channel.
    static ColorRGBA Blend(ColorRGBA lower, ColorRGBA upper, uint8_t b)
    {
        const auto channel = [b](uint8_t l, uint8_t u) {
            return static_cast<uint8_t>(l + ((static_cast<int>(b) * (static_cast<int>(u) - static_cast<int>(l))) >> 8));
        };
        return ColorRGBA(channel(lower.r, upper.r), channel(lower.g, upper.g), channel(lower.b, upper.b),
                         channel(lower.a, upper.a));
    }
};
