#pragma once

#include <cstdint>

// The packed form of one texture stage's colour or alpha combiner, as fixed-function passes
// keep it and the device's generator reads it: operand B's source in bits 0-1 and operand in
// bits 2-3, the operation in bits 8-15, operand A's source in bits 16-17 and operand in 18-19,
// the scale (1, 2 or 4) in bits 24-31.
enum class CombinerSource : uint32_t
{
    Previous = 0,
    Texture = 1,
    Constant = 2,
    Primary = 3,
};

enum class CombinerOperand : uint32_t
{
    Color = 0,
    Alpha = 1,
    OneMinusColor = 2,
    OneMinusAlpha = 3,
};

enum class CombinerOperation : uint32_t
{
    Replace = 0,
    Modulate = 1,
    Add = 2,
    AddSigned = 3,
    Subtract = 4,
    Lerp = 5,
    Dot3 = 6,
    Dot3Rgba = 7,
    MultiplyAdd = 8,
    MultiplySubtract = 9,
};

constexpr uint32_t EncodeTextureCombiner(CombinerOperation operation, CombinerSource sourceA,
                                         CombinerOperand operandA, CombinerSource sourceB = CombinerSource::Previous,
                                         CombinerOperand operandB = CombinerOperand::Color, uint32_t scale = 1)
{
    return static_cast<uint32_t>(sourceB) | static_cast<uint32_t>(operandB) << 2 |
           static_cast<uint32_t>(operation) << 8 | static_cast<uint32_t>(sourceA) << 16 |
           static_cast<uint32_t>(operandA) << 18 | scale << 24;
}
