#include "Modules/Particles/LegacyParticleQuads.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kHalfSqrt2 = 0.70710677f;

struct Corners
{
    Vector3f q[4];
};

float HalfSize(const LegacyQuadParams& params, float z, float size)
{
    return 0.5f * std::min(params.sizeOffset + params.sizeSlope * z, size);
}

// The particle's velocity less the camera's share: the direction a stretched quad follows.
Vector3f StretchTail(const LegacyQuadParams& params, const Particle& p, float sign)
{
    const Vector3f r = p.velocity - params.cameraVelocity * params.cameraVelocityScale;
    const float lengthSquared = SqrMagnitude(r);
    const float k = lengthSquared > 1e-5f ? params.velocityScale + p.size * params.lengthScale / std::sqrt(lengthSquared)
                                          : 0.0f;
    return p.position + r * (k * sign);
}

Corners BillboardCorners(const LegacyQuadParams& params, const Particle& p)
{
    const Vector3f c = params.modelView.MultiplyPoint3(p.position);
    const float h = HalfSize(params, c.z, p.size);
    float s = 0.0f;
    float k = 1.0f;
    if (p.rotation != 0.0f)
    {
        s = std::sin(p.rotation);
        k = std::cos(p.rotation);
    }
    const Vector3f d0 = Vector3f(s - k, s + k, 0.0f) * h;
    const Vector3f d1 = Vector3f(s + k, k - s, 0.0f) * h;
    return {{c + d0, c + d1, c - d0, c - d1}};
}

Corners StretchedAheadCorners(const LegacyQuadParams& params, const Particle& p)
{
    const Vector3f c = params.modelView.MultiplyPoint3(p.position);
    const Vector3f e = params.modelView.MultiplyPoint3(StretchTail(params, p, 1.0f));
    const float h = HalfSize(params, e.z, p.size);
    float dx = e.x - c.x;
    float dy = e.y - c.y;
    float lengthSquared = dx * dx + dy * dy;
    if (lengthSquared < 1e-5f)
    {
        dx = 1.0f;
        dy = 0.0f;
        lengthSquared = 1.0f;
    }
    const float scale = h / std::sqrt(lengthSquared);
    const Vector3f side(-dy * scale, dx * scale, 0.0f);
    return {{c + side, e + side, e - side, c - side}};
}

Corners StretchedBehindCorners(const LegacyQuadParams& params, const Particle& p)
{
    const Vector3f c = params.modelView.MultiplyPoint3(p.position);
    const Vector3f e = params.modelView.MultiplyPoint3(StretchTail(params, p, -1.0f));
    const float h = HalfSize(params, e.z, p.size);
    // Across the plane through the eye, the particle and its tail.
    float nx = c.z * e.y - c.y * e.z;
    float ny = c.x * e.z - c.z * e.x;
    const float length = std::sqrt(nx * nx + ny * ny);
    if (length > 0.0f)
    {
        nx /= length;
        ny /= length;
    }
    else
    {
        nx = ny = 0.0f;
    }
    const Vector3f side(nx * h, ny * h, 0.0f);
    return {{c + side, e + side, e - side, c - side}};
}

Corners AxisBillboardCorners(const LegacyQuadParams& params, const Particle& p)
{
    const Vector3f c = params.modelView.MultiplyPoint3(p.position);
    const Vector3f& a1 = params.axis1;
    const Vector3f& a2 = params.axis2;
    Vector3f d0;
    Vector3f d1;
    float h = 0.0f;
    if (p.rotation == 0.0f)
    {
        // The depth of the nearest corner the square can have.
        h = HalfSize(params, c.z - kHalfSqrt2 * p.size, p.size);
        d0 = (a2 - a1) * h;
        d1 = (a1 + a2) * h;
    }
    else
    {
        h = HalfSize(params, c.z, p.size);
        const float s = std::sin(p.rotation);
        const float k = std::cos(p.rotation);
        d0 = (a1 * k + a2 * s) * h;
        d1 = (a2 * k - a1 * s) * h;
    }
    const Matrix4x4f& m = params.modelView;
    return {{m.MultiplyPoint3(p.position + d0), m.MultiplyPoint3(p.position + d1), m.MultiplyPoint3(p.position - d0),
             m.MultiplyPoint3(p.position - d1)}};
}

// The sheet frame a particle shows by the share of its life that is gone.
const UVFrame& FrameOf(const LegacyQuadParams& params, const Particle& p)
{
    const float ratio = p.energy / p.startEnergy;
    // Written so that a ratio that is not a number (no energy at all) reads frame 0.
    const float alive = ratio < 1.0f ? (ratio > 0.0f ? ratio : 0.0f) : 1.0f;
    const float passed = static_cast<float>(params.framesOverLife) * (1.0f - alive);
    const uint32_t frame = passed < 4294967040.0f ? static_cast<uint32_t>(passed) : 0u;
    return params.frames[frame % params.frameCount];
}
} // namespace

namespace
{
// One mode's corners for every particle: the mode is chosen once, outside the loop.
template <Corners (*CornersOf)(const LegacyQuadParams&, const Particle&)>
void WriteQuadsOf(const LegacyQuadParams& params, const Particle* particles, size_t count, LegacyParticleVertex* out)
{
    const Vector3f normal(0.0f, 0.0f, 1.0f);
    const bool sheet = params.frames != nullptr && params.frameCount > 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Particle& p = particles[i];
        const Corners corners = CornersOf(params, p);
        float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
        if (sheet)
        {
            const UVFrame& frame = FrameOf(params, p);
            u0 = frame.u;
            u1 = frame.u + frame.width;
            v0 = frame.v;
            v1 = frame.v + frame.height;
        }
        // Each byte stored once and in order: the block is write-combined memory on some
        // devices, and a quad built on the stack first would be read back through a stall.
        const float u[4] = {u0, u1, u1, u0};
        const float v[4] = {v1, v1, v0, v0};
        LegacyParticleVertex* quad = out + 4 * i;
        for (int k = 0; k < 4; ++k)
        {
            quad[k].position = corners.q[k];
            quad[k].normal = normal;
            quad[k].color = p.color;
            quad[k].uv = Vector2f(u[k], v[k]);
        }
    }
}

Corners NoCorners(const LegacyQuadParams&, const Particle&)
{
    return Corners{};
}
} // namespace

void WriteLegacyParticleQuads(const LegacyQuadParams& params, const Particle* particles, size_t count,
                              LegacyParticleVertex* out)
{
    switch (static_cast<LegacyStretchMode>(params.mode))
    {
    case LegacyStretchMode::Billboard:
    case LegacyStretchMode::SortedBillboard:
        return WriteQuadsOf<&BillboardCorners>(params, particles, count, out);
    case LegacyStretchMode::StretchedAhead:
        return WriteQuadsOf<&StretchedAheadCorners>(params, particles, count, out);
    case LegacyStretchMode::StretchedBehind:
        return WriteQuadsOf<&StretchedBehindCorners>(params, particles, count, out);
    case LegacyStretchMode::HorizontalBillboard:
    case LegacyStretchMode::VerticalBillboard:
        return WriteQuadsOf<&AxisBillboardCorners>(params, particles, count, out);
    }
    // Other values put every corner at the origin of view space.
    WriteQuadsOf<&NoCorners>(params, particles, count, out);
}
