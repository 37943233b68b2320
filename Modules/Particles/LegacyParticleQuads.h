#pragma once

#include "Modules/Particles/LegacyParticle.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"

#include <cstddef>
#include <cstdint>

// One corner of a legacy particle quad in view space.
struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA color;
    Vector2f uv;
};
static_assert(sizeof(LegacyParticleVertex) == 36);

// Position, normal, colour and first texture coordinate.
constexpr uint32_t kLegacyParticleChannelMask = 15;

enum class LegacyStretchMode : int32_t
{
    Billboard = 0,
    StretchedAhead = 1,
    SortedBillboard = 2,
    StretchedBehind = 3,
    HorizontalBillboard = 4,
    VerticalBillboard = 5,
};

// A texture rectangle of the sheet: (u, v) of its lower left corner, width and height.
struct UVFrame
{
    float u, v, width, height;
};

// What one draw of an emitter's particles shares.
struct LegacyQuadParams
{
    // Simulation space to view space.
    Matrix4x4f modelView;
    // The camera's velocity in the simulation space.
    Vector3f cameraVelocity;
    int32_t mode = 0;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    // The size limit at view depth z: sizeOffset + sizeSlope × z.
    float sizeSlope = 0.0f;
    float sizeOffset = 0.0f;
    // The axes of the horizontal and vertical billboards, in the simulation space.
    Vector3f axis1;
    Vector3f axis2;
    const UVFrame* frames = nullptr;
    uint32_t frameCount = 0;
    // The frames a particle passes through over its life: whole cycles of the sheet.
    uint32_t framesOverLife = 0;
};

// Writes the four corners of each particle.
void WriteLegacyParticleQuads(const LegacyQuadParams& params, const Particle* particles, size_t count,
                              LegacyParticleVertex* out);
