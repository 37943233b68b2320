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
};
