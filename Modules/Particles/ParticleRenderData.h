#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"

#include <cstddef>
#include <utility>

// The renderer's per-draw copies of the attributes that modules change for drawing only.
struct ParticleRenderData
{
    ColorRGBA* colors = nullptr;
    float* sizes = nullptr;
    // Null until the texture-sheet module first needs it.
    float* sheetFrames = nullptr;
    size_t capacity = 0;

    void Clear() { *this = ParticleRenderData{}; }
    // Kept in step with ParticleBuffer::SwapParticles by the renderer's sorting.
    void SwapParticles(size_t a, size_t b)
    {
        std::swap(colors[a], colors[b]);
        std::swap(sizes[a], sizes[b]);
        if (sheetFrames != nullptr)
            std::swap(sheetFrames[a], sheetFrames[b]);
    }
};
