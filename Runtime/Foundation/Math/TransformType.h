#pragma once

#include <cstdint>

// The scale kind of a transform chain as renderers and the graphics device read it: bits 0-1
// the scale kind, bit 2 set when the chain mirrors (an odd number of negative scales, so the
// front face flips).
enum TransformType : int32_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kScaleKindMask = 3,
    kOddNegativeScaleTransform = 4,
    kMirroringScale = kNonUniformScaleTransform | kOddNegativeScaleTransform,
};
