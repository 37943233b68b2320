#pragma once
// The engine's blend, compare, stencil and cull values as Metal numbers them. Descriptions come
// from shader files, so a value outside a table maps to the table's harmless default instead of
// reading past it.

#include "Kits/Metal/MetalTypes.h"

#include <cstdint>
#include <iterator>

namespace MetalStateTables
{
inline constexpr MTLBlendFactor kBlendFactors[] = {
    MTLBlendFactor::Zero,
    MTLBlendFactor::One,
    MTLBlendFactor::DestinationColor,
    MTLBlendFactor::SourceColor,
    MTLBlendFactor::OneMinusDestinationColor,
    MTLBlendFactor::SourceAlpha,
    MTLBlendFactor::OneMinusSourceColor,
    MTLBlendFactor::DestinationAlpha,
    MTLBlendFactor::OneMinusDestinationAlpha,
    MTLBlendFactor::SourceAlphaSaturated,
    MTLBlendFactor::OneMinusSourceAlpha,
};

// Operations 5 and above are the engine's further operations, which Metal draws as Add.
inline constexpr MTLBlendOperation kBlendOperations[] = {
    MTLBlendOperation::Add, MTLBlendOperation::Subtract, MTLBlendOperation::ReverseSubtract,
    MTLBlendOperation::Min, MTLBlendOperation::Max,
};

// Compare value 0 is the engine's "disabled", which tests nothing.
inline constexpr MTLCompareFunction kCompareFunctions[] = {
    MTLCompareFunction::Always, MTLCompareFunction::Never,    MTLCompareFunction::Less,
    MTLCompareFunction::Equal,  MTLCompareFunction::LessEqual, MTLCompareFunction::Greater,
    MTLCompareFunction::NotEqual, MTLCompareFunction::GreaterEqual, MTLCompareFunction::Always,
};

inline constexpr MTLStencilOperation kStencilOperations[] = {
    MTLStencilOperation::Keep,           MTLStencilOperation::Zero,         MTLStencilOperation::Replace,
    MTLStencilOperation::IncrementClamp, MTLStencilOperation::DecrementClamp, MTLStencilOperation::Invert,
    MTLStencilOperation::IncrementWrap,  MTLStencilOperation::DecrementWrap,
};

inline constexpr MTLCullMode kCullModes[] = {MTLCullMode::None, MTLCullMode::Front, MTLCullMode::Back};

template <typename T, size_t N>
constexpr T Lookup(const T (&table)[N], int32_t value, T fallback)
{
    return value >= 0 && static_cast<size_t>(value) < N ? table[value] : fallback;
}
} // namespace MetalStateTables

constexpr MTLBlendFactor MetalBlendFactor(int32_t value)
{
    return MetalStateTables::Lookup(MetalStateTables::kBlendFactors, value, MTLBlendFactor::One);
}
constexpr MTLBlendOperation MetalBlendOperation(int32_t value)
{
    return MetalStateTables::Lookup(MetalStateTables::kBlendOperations, value, MTLBlendOperation::Add);
}
constexpr MTLCompareFunction MetalCompareFunction(int32_t value)
{
    return MetalStateTables::Lookup(MetalStateTables::kCompareFunctions, value, MTLCompareFunction::Always);
}
constexpr MTLStencilOperation MetalStencilOperation(int32_t value)
{
    return MetalStateTables::Lookup(MetalStateTables::kStencilOperations, value, MTLStencilOperation::Keep);
}
constexpr MTLCullMode MetalCullMode(int32_t value)
{
    return MetalStateTables::Lookup(MetalStateTables::kCullModes, value, MTLCullMode::None);
}
