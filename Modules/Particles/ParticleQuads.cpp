#include "Modules/Particles/ParticleQuads.h"

#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleRenderModes.h"
#include "Modules/Particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kHalfSqrt2 = 0.70710677f;
constexpr float kQuarterTurn = 0.7853982f;

Vector3f RotateByMatrix(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

Vector3f NormalisedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The four corners and the corner directions, which always come as (d0, d1, -d0, -d1).
struct CornerSet
{
    Vector3f position[4];
    Vector3f direction0;
    Vector3f direction1;
};

float HalfSize(const ParticleDrawParams& params, float z, float size)
{
    const float limit = params.sizeOffset + params.sizeSlope * z;
    return 0.5f * std::min(limit, size);
}

// sin and cos of a particle's rotation; most particles never turn, and skip both.
void SinCos(float angle, float& s, float& k)
{
    if (angle == 0.0f)
    {
        s = 0.0f;
        k = 1.0f;
        return;
    }
    s = std::sin(angle);
    k = std::cos(angle);
}

// Stored member by member in address order and never read back (the block is write-combined
// memory on some devices). Corner values are passed, not indexed out of arrays: a vertex or an
// array built on the stack and read back would have the wide loads wait for the narrow stores
// that built it.
[[gnu::always_inline]] inline void StoreVertex(ParticleQuadVertex& vertex, const Vector3f& position,
                                               const Vector3f& normal, ColorRGBA color, float u, float v, float nu,
                                               float nv, float blend)
{
    vertex.position = position;
    vertex.normal = normal;
    vertex.color = color;
    vertex.uv = Vector2f(u, v);
    vertex.nextTile = Vector4f(nu, nv, blend, 0.0f);
}

// Inlined into each generator's loop, so that the corners stay in registers.
[[gnu::always_inline]] inline void WriteQuad(const ParticleDrawParams& params, const Matrix4x4f& viewInverse,
                                             const CornerSet& corners, ColorRGBA color, float frame,
                                             ParticleQuadVertex* out)
{
    SheetTile tile{0.0f, 1.0f, 0.0f, 1.0f};
    SheetTile next = tile;
    float blend = 0.0f;
    if (params.hasSheetFrames)
        ComputeSheetTiles(params, frame, tile, next, blend);
    const Vector3f n0 = RotateByMatrix(viewInverse, corners.direction0) * params.cornerNormalScale;
    const Vector3f n1 = RotateByMatrix(viewInverse, corners.direction1) * params.cornerNormalScale;
    StoreVertex(out[0], corners.position[0], params.facingNormal + n0, color, tile.u0, tile.v1, next.u0, next.v1, blend);
    StoreVertex(out[1], corners.position[1], params.facingNormal + n1, color, tile.u1, tile.v1, next.u1, next.v1, blend);
    StoreVertex(out[2], corners.position[2], params.facingNormal - n0, color, tile.u1, tile.v0, next.u1, next.v0, blend);
    StoreVertex(out[3], corners.position[3], params.facingNormal - n1, color, tile.u0, tile.v0, next.u0, next.v0, blend);
}

float FrameOf(const ParticleRenderData& renderData, size_t i)
{
    return renderData.sheetFrames != nullptr ? renderData.sheetFrames[i] : 0.0f;
}

void GenerateBillboardQuads(const ParticleDrawParams& params, const Matrix4x4f& modelView,
                            const Matrix4x4f& viewInverse, const ParticleBuffer& particles,
                            const ParticleRenderData& renderData, ParticleQuadVertex* out, size_t from, size_t count)
{
    for (size_t i = from; i < from + count; ++i, out += 4)
    {
        const Vector3f c = modelView.MultiplyPoint3(particles.position[i]);
        const float h = HalfSize(params, c.z, renderData.sizes[i]);
        float s;
        float k;
        SinCos(particles.rotation[i], s, k);
        const Vector3f a(s - k, s + k, 0.0f);
        const Vector3f b(s + k, k - s, 0.0f);
        const CornerSet corners{{c + a * h, c + b * h, c - a * h, c - b * h}, a, b};
        WriteQuad(params, viewInverse, corners, renderData.colors[i], FrameOf(renderData, i), out);
    }
}

void GenerateStretchedQuads(const ParticleDrawParams& params, const Matrix4x4f& modelView,
                            const Matrix4x4f& viewInverse, const ParticleBuffer& particles,
                            const ParticleRenderData& renderData, ParticleQuadVertex* out, size_t from, size_t count)
{
    for (size_t i = from; i < from + count; ++i, out += 4)
    {
        const Vector3f c = modelView.MultiplyPoint3(particles.position[i]);
        const float size = renderData.sizes[i];
        const float h = HalfSize(params, c.z, size);
        const Vector3f w = RotateByMatrix(modelView, particles.velocity[i] + particles.animatedVelocity[i]) -
                           params.cameraVelocity * params.cameraVelocityScale;
        Vector3f t = c;
        Vector3f n(1.0f, 0.0f, 0.0f);
        const float speedSquared = SqrMagnitude(w);
        if (speedSquared > 1e-5f)
        {
            const float speed = std::sqrt(speedSquared);
            const float k = params.velocityScale + params.lengthScale * size / speed;
            t = c - w * k;
            n = Vector3f(c.z * t.y - c.y * t.z, c.x * t.z - c.z * t.x, 0.0f);
            const float length = std::sqrt(n.x * n.x + n.y * n.y);
            n = length > 0.0f ? n / length : Vector3f(0.0f, 0.0f, 0.0f);
        }
        const CornerSet corners{{c + n * h, t + n * h, t - n * h, c - n * h}, n, n};
        WriteQuad(params, viewInverse, corners, renderData.colors[i], FrameOf(renderData, i), out);
    }
}

void GenerateOrientedQuads(const ParticleDrawParams& params, const Matrix4x4f& modelView,
                           const Matrix4x4f& viewInverse, const ParticleBuffer& particles,
                           const ParticleRenderData& renderData, ParticleQuadVertex* out, size_t from, size_t count)
{
    for (size_t i = from; i < from + count; ++i, out += 4)
    {
        const Vector3f c = modelView.MultiplyPoint3(particles.position[i]);
        const float h = HalfSize(params, c.z, renderData.sizes[i]);
        const float angle = particles.rotation[i] + kQuarterTurn;
        float s;
        float k;
        SinCos(angle, s, k);
        const Vector3f d1 = params.basis1 * k + params.basis2 * s;
        const Vector3f d2 = params.basis2 * k - params.basis1 * s;
        const CornerSet corners{{c + d1 * h, c + d2 * h, c - d1 * h, c - d2 * h}, d1, d2};
        WriteQuad(params, viewInverse, corners, renderData.colors[i], FrameOf(renderData, i), out);
    }
}

void TileOf(const ParticleDrawParams& params, uint32_t index, SheetTile& tile)
{
    const uint32_t tilesX = static_cast<uint32_t>(params.tilesX);
    const uint32_t column = index % tilesX;
    const uint32_t row = index / tilesX;
    tile.u0 = params.invTilesX * static_cast<float>(column);
    tile.u1 = tile.u0 + params.invTilesX;
    tile.v0 = (1.0f - params.invTilesY) - params.invTilesY * static_cast<float>(row);
    tile.v1 = tile.v0 + params.invTilesY;
}
} // namespace

void ComputeSheetTiles(const ParticleDrawParams& params, float frame, SheetTile& tile, SheetTile& next, float& blend)
{
    const float x = params.frameCount * frame;
    // A frame value outside [0, 1) (or not a number) is held to the sheet's first tile.
    const uint32_t index = x >= 0.0f && x < 4294967040.0f ? static_cast<uint32_t>(x) : 0u;
    blend = x >= 0.0f ? x - static_cast<float>(index) : 0.0f;
    TileOf(params, index, tile);
    TileOf(params, index + 1, next);
}

ParticleDrawParams ComputeParticleDrawParams(const ParticleSystemRenderer& renderer, const Matrix4x4f& view,
                                             const ParticleCameraFacts& camera, int32_t tilesX, int32_t tilesY,
                                             bool hasSheetFrames)
{
    ParticleDrawParams params;
    params.view = view;
    params.cameraVelocity = RotateByMatrix(view, camera.worldVelocity);
    params.renderMode = renderer.m_RenderMode;
    params.cameraVelocityScale = renderer.m_CameraVelocityScale;
    params.velocityScale = renderer.m_VelocityScale;
    params.lengthScale = renderer.m_LengthScale;
    params.tilesX = std::max(tilesX, 1);
    params.tilesY = std::max(tilesY, 1);
    params.frameCount = static_cast<float>(params.tilesX * params.tilesY);
    params.invTilesX = 1.0f / static_cast<float>(params.tilesX);
    params.invTilesY = 1.0f / static_cast<float>(params.tilesY);
    params.hasSheetFrames = hasSheetFrames;

    const float limit = camera.farPlaneWidth * renderer.m_MaxParticleSize;
    if (camera.orthographic)
    {
        params.sizeSlope = 0.0f;
        params.sizeOffset = limit;
    }
    else
    {
        params.sizeSlope = -limit / camera.farClip;
        params.sizeOffset = 0.0f;
    }

    const ParticleRenderMode mode = static_cast<ParticleRenderMode>(renderer.m_RenderMode);
    Vector3f right(-1.0f, 0.0f, 0.0f);
    Vector3f up(0.0f, 0.0f, 1.0f);
    if (mode == ParticleRenderMode::VerticalBillboard)
    {
        const Vector3f a(view.Get(0, 2), view.Get(1, 2), view.Get(2, 2));
        right = NormalisedOrZero(Vector3f(a.z, 0.0f, -a.x));
        up = Vector3f(0.0f, 1.0f, 0.0f);
    }
    params.basis1 = RotateByMatrix(view, right);
    params.basis2 = RotateByMatrix(view, up);

    Matrix4x4f viewInverse;
    Matrix4x4f::InvertAffine(view, viewInverse);
    const float alpha = renderer.m_NormalDirection * 90.0f * kDegreesToRadians;
    Vector3f facing(0.0f, 0.0f, 1.0f);
    if (mode == ParticleRenderMode::HorizontalBillboard || mode == ParticleRenderMode::VerticalBillboard)
        facing = RotateByMatrix(view, NormalisedOrZero(Cross(params.basis1, params.basis2)));
    params.facingNormal = RotateByMatrix(viewInverse, facing) * std::sin(alpha);
    params.cornerNormalScale = std::cos(alpha) * (mode == ParticleRenderMode::Billboard ? kHalfSqrt2 : 1.0f);
    return params;
}

void GenerateQuads(const ParticleDrawParams& params, const Matrix4x4f& modelView, const Matrix4x4f& viewInverse,
                   const ParticleBuffer& particles, const ParticleRenderData& renderData, ParticleQuadVertex* out,
                   size_t from, size_t count, int32_t renderMode)
{
    switch (static_cast<ParticleRenderMode>(renderMode))
    {
    case ParticleRenderMode::Billboard:
        GenerateBillboardQuads(params, modelView, viewInverse, particles, renderData, out, from, count);
        break;
    case ParticleRenderMode::Stretched:
        GenerateStretchedQuads(params, modelView, viewInverse, particles, renderData, out, from, count);
        break;
    case ParticleRenderMode::HorizontalBillboard:
    case ParticleRenderMode::VerticalBillboard:
        GenerateOrientedQuads(params, modelView, viewInverse, particles, renderData, out, from, count);
        break;
    default: break;
    }
}
