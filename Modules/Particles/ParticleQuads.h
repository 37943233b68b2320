#pragma once

#include "Modules/Particles/ParticleRenderData.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;
class ParticleSystemRenderer;

// One corner of a particle quad, in view space: position, normal, colour, the corner of the
// sheet tile and (u, v, blend, 0) of the next tile.
struct ParticleQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA color;
    Vector2f uv;
    Vector4f nextTile;
};
static_assert(sizeof(ParticleQuadVertex) == 52);

// Position, normal, colour, first texture coordinate and tangent.
constexpr uint32_t kParticleQuadChannelMask = 47;

// What the camera being drawn tells the quad generators.
struct ParticleCameraFacts
{
    Vector3f worldVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    bool orthographic = false;
    float farClip = 1000.0f;
    // The world width of the far plane across the camera's pixel rectangle.
    float farPlaneWidth = 1.0f;
};

// Settings computed once for one system's draw.
struct ParticleDrawParams
{
    Matrix4x4f view;
    Vector3f cameraVelocity;
    int32_t renderMode = 0;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    float sizeSlope = 0.0f;
    float sizeOffset = 0.0f;
    float frameCount = 1.0f;
    float invTilesX = 1.0f;
    float invTilesY = 1.0f;
    Vector3f basis1;
    Vector3f basis2;
    bool hasSheetFrames = false;
    float cornerNormalScale = 0.0f;
    Vector3f facingNormal;
};

ParticleDrawParams ComputeParticleDrawParams(const ParticleSystemRenderer& renderer, const Matrix4x4f& view,
                                             const ParticleCameraFacts& camera, int32_t tilesX, int32_t tilesY,
                                             bool hasSheetFrames);

// The four corners of particles [from, from + count) with the generator of the render mode
// (modes other than 0 to 3 write nothing). MV takes particle positions into view space; Vinv
// carries normals back to world space.
void GenerateQuads(const ParticleDrawParams& params, const Matrix4x4f& modelView, const Matrix4x4f& viewInverse,
                   const ParticleBuffer& particles, const ParticleRenderData& renderData, ParticleQuadVertex* out,
                   size_t from, size_t count, int32_t renderMode);

// A sheet tile's corners: u from u0 to u1, v from v0 to v1.
struct SheetTile
{
    float u0, u1, v0, v1;
};
// The tile of a frame value in [0, 1), the next tile and the blend fraction toward it.
void ComputeSheetTiles(const ParticleDrawParams& params, float frame, SheetTile& tile, SheetTile& next, float& blend);
