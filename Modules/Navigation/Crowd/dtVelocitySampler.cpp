#include "Modules/Navigation/Crowd/dtVelocitySampler.h"

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavMemory.h"

#include <cmath>

namespace
{
constexpr float kTwoPi = 6.28318530718f;
// A member closer than this to a wall (squared, xz) touches it.
constexpr float kTouchSqr = 0.0001f;
// Relative speeds below this (squared) never meet.
constexpr float kStillSqr = 0.0001f;
constexpr float kMinMaxSpeed = 0.00001f;
// Candidates may exceed the maximum speed by this much (rounding of the pattern).
constexpr float kSpeedMargin = 0.001f;
constexpr float kParallel = 1e-6f;

float Dot2D(const float* a, const float* b)
{
    return a[0] * b[0] + a[2] * b[2];
}

float Dist2D(const float* a, const float* b)
{
    return std::sqrt(NavDist2DSqr(a, b));
}

// u.z v.x - u.x v.z
float Perp2D(const float* u, const float* v)
{
    return u[2] * v[0] - u[0] * v[2];
}

// The time along direction (per second, at most 1) at which a ray from origin crosses segment a-b.
float RayHitsSegment(const float* origin, const float* direction, const float* a, const float* b)
{
    const float edge[3] = {b[0] - a[0], 0.0f, b[2] - a[2]};
    const float offset[3] = {origin[0] - a[0], 0.0f, origin[2] - a[2]};
    const float d = Perp2D(direction, edge);
    if (std::fabs(d) < kParallel)
        return kNavFloatMax;
    const float t = Perp2D(edge, offset) / d;
    if (t < 0.0f || t > 1.0f)
        return kNavFloatMax;
    const float s = Perp2D(direction, offset) / d;
    if (s < 0.0f || s > 1.0f)
        return kNavFloatMax;
    return t;
}

int ClampCount(int value, int high)
{
    return value < 1 ? 1 : (value > high ? high : value);
}
} // namespace

dtVelocitySamplerParams DefaultVelocitySamplerParams()
{
    dtVelocitySamplerParams params{};
    params.velocityBias = 0.7f;
    params.desiredVelocityWeight = 0.2f;
    params.currentVelocityWeight = 0.1f;
    params.sideWeight = 0.8f;
    params.impactTimeWeight = 1.0f;
    params.unusedWeight = 0.0f;
    params.horizonTime = 2.0f;
    params.gridSize = 0;
    params.divisions = 7;
    params.rings = 3;
    params.depth = 3;
    return params;
}

dtVelocitySampler* dtVelocitySampler::create()
{
    return NavNew<dtVelocitySampler>();
}

void dtVelocitySampler::destroy(dtVelocitySampler* sampler)
{
    NavDelete(sampler);
}

void dtVelocitySampler::reset()
{
    m_circleCount = 0;
    m_segmentCount = 0;
}

void dtVelocitySampler::addCircle(const float* position, const float* velocity, const float* desiredVelocity,
                                  float radius, float weight)
{
    if (m_circleCount >= kMaxCircles)
        return;
    Circle& circle = m_circles[m_circleCount++];
    NavCopy(circle.position, position);
    NavCopy(circle.velocity, velocity);
    NavCopy(circle.desiredVelocity, desiredVelocity);
    circle.radius = radius;
    circle.weight = weight;
}

void dtVelocitySampler::addSegment(const float* start, const float* end)
{
    if (m_segmentCount >= kMaxSegments)
        return;
    Segment& segment = m_segments[m_segmentCount++];
    NavCopy(segment.start, start);
    NavCopy(segment.end, end);
    segment.touch = 0;
}

void dtVelocitySampler::prepare(const float* position, const float* desiredVelocity, float radius)
{
    for (int i = 0; i < m_circleCount; ++i)
    {
        Circle& circle = m_circles[i];
        NavSet(circle.offset, circle.position[0] - position[0], 0.0f, circle.position[2] - position[2]);
        const float reach = circle.radius + radius;
        circle.clearance = Dot2D(circle.offset, circle.offset) - reach * reach;
        float* dp = circle.direction;
        NavSet(dp, circle.position[0] - position[0], circle.position[1] - position[1],
               circle.position[2] - position[2]);
        // Circles on top of the member still need a direction to pass on.
        if (dp[0] * dp[0] + dp[1] * dp[1] + dp[2] * dp[2] < 0.00001f)
            dp[0] = 1.0f;
        const float length = std::sqrt(dp[0] * dp[0] + dp[1] * dp[1] + dp[2] * dp[2]);
        NavSet(dp, dp[0] / length, dp[1] / length, dp[2] / length);
        const float dvx = circle.desiredVelocity[0] - desiredVelocity[0];
        const float dvz = circle.desiredVelocity[2] - desiredVelocity[2];
        // Pass on the side the two desired velocities already part to.
        if (dvx * dp[2] - dvz * dp[0] < 0.01f)
        {
            circle.sideNormal[0] = -dp[2];
            circle.sideNormal[1] = dp[0];
        }
        else
        {
            circle.sideNormal[0] = dp[2];
            circle.sideNormal[1] = -dp[0];
        }
    }
    for (int i = 0; i < m_segmentCount; ++i)
    {
        Segment& segment = m_segments[i];
        float t;
        segment.touch = PointSegmentDistanceSqr2D(position, segment.start, segment.end, t) < kTouchSqr ? 1 : 0;
    }
}

float dtVelocitySampler::penalty(const float* candidate, const float* position, const float* velocity,
                                 const float* desiredVelocity) const
{
    const float horizon = m_params.horizonTime;
    float circleMin = horizon;
    float side = 0.0f;
    for (int i = 0; i < m_circleCount; ++i)
    {
        const Circle& circle = m_circles[i];
        // Reciprocal avoidance: each side takes its weight's share of the change.
        const float vab[3] = {
            candidate[0] - (velocity[0] + circle.weight * (circle.velocity[0] - velocity[0])), 0.0f,
            candidate[2] - (velocity[2] + circle.weight * (circle.velocity[2] - velocity[2]))};
        const float np[3] = {circle.sideNormal[0], 0.0f, circle.sideNormal[1]};
        float passing = 0.5f + 0.5f * Dot2D(circle.direction, vab);
        const float sideways = 2.0f * Dot2D(np, vab);
        passing = sideways < passing ? sideways : passing;
        side += passing < 0.0f ? 0.0f : (passing > 1.0f ? 1.0f : passing);

        const float a = Dot2D(vab, vab);
        if (a < kStillSqr)
            continue;
        const float b = Dot2D(vab, circle.offset);
        const float disc = b * b - a * circle.clearance;
        if (disc < 0.0f)
            continue;
        const float root = std::sqrt(disc);
        float t = (b - root) / a;
        // Already overlapping: count the way out as half as urgent.
        if (t < 0.0f && (b + root) / a > 0.0f)
            t = -0.5f * t;
        if (t >= 0.0f && t < circleMin)
            circleMin = t;
    }
    if (m_circleCount > 0)
        side /= static_cast<float>(m_circleCount);

    float segmentMin = horizon;
    for (int i = 0; i < m_segmentCount; ++i)
    {
        const Segment& segment = m_segments[i];
        if (segment.touch != 0)
        {
            // Touching a wall, only velocities that leave it are free.
            const float into = (segment.end[2] - segment.start[2]) * candidate[0] -
                               (segment.end[0] - segment.start[0]) * candidate[2];
            if (into <= 0.0f)
            {
                segmentMin = 0.0f;
                break;
            }
            continue;
        }
        const float t = RayHitsSegment(position, candidate, segment.start, segment.end);
        if (t < segmentMin)
            segmentMin = t;
    }
    // Walls are avoided less urgently than moving neighbours.
    const float segmentTime = 2.0f * segmentMin;
    const float tmin = segmentTime < circleMin ? segmentTime : circleMin;

    return m_params.desiredVelocityWeight * Dist2D(candidate, desiredVelocity) * m_invMaxSpeed +
           m_params.currentVelocityWeight * Dist2D(candidate, velocity) * m_invMaxSpeed + m_params.sideWeight * side +
           m_params.impactTimeWeight * (1.0f / (tmin * m_invHorizonTime + 0.1f));
}

int dtVelocitySampler::sampleAdaptive(const float* position, const float* velocity, const float* desiredVelocity,
                                      float* newVelocity, const dtVelocitySamplerParams& params, float radius,
                                      float maxSpeed)
{
    if (m_circleCount == 0 && m_segmentCount == 0)
    {
        NavCopy(newVelocity, desiredVelocity);
        return 0;
    }
    NavSet(newVelocity, 0.0f, 0.0f, 0.0f);
    if (maxSpeed < kMinMaxSpeed)
        return 0;
    prepare(position, desiredVelocity, radius);
    m_params = params;
    m_invHorizonTime = 1.0f / params.horizonTime;
    m_invMaxSpeed = 1.0f / maxSpeed;

    const int divisions = ClampCount(params.divisions, kMaxDivisions);
    const int rings = ClampCount(params.rings, kMaxRings);
    float pattern[kMaxPatternPoints * 2];
    pattern[0] = 0.0f;
    pattern[1] = 0.0f;
    int points = 1;
    const float step = kTwoPi / static_cast<float>(divisions);
    const float heading = std::atan2(desiredVelocity[2], desiredVelocity[0]);
    for (int ring = 0; ring < rings; ++ring)
    {
        const float ringRadius = static_cast<float>(rings - ring) / static_cast<float>(rings);
        // Every other ring turns half a step, so that the rings' points interleave.
        const float offset = (ring & 1) != 0 ? 0.5f : 0.0f;
        for (int d = 0; d < divisions; ++d)
        {
            const float angle = heading + (static_cast<float>(d) + offset) * step;
            pattern[points * 2] = std::cos(angle) * ringRadius;
            pattern[points * 2 + 1] = std::sin(angle) * ringRadius;
            ++points;
        }
    }

    float centre[2] = {desiredVelocity[0] * params.velocityBias, desiredVelocity[2] * params.velocityBias};
    float centreRadius = maxSpeed * (1.0f - params.velocityBias);
    const float limit = maxSpeed + kSpeedMargin;
    int scored = 0;
    for (int level = 0; level < params.depth; ++level)
    {
        float best[2] = {0.0f, 0.0f};
        float bestPenalty = kNavFloatMax;
        for (int i = 0; i < points; ++i)
        {
            const float candidate[3] = {centre[0] + centreRadius * pattern[i * 2], 0.0f,
                                        centre[1] + centreRadius * pattern[i * 2 + 1]};
            if (candidate[0] * candidate[0] + candidate[2] * candidate[2] > limit * limit)
                continue;
            const float value = penalty(candidate, position, velocity, desiredVelocity);
            ++scored;
            if (value < bestPenalty)
            {
                bestPenalty = value;
                best[0] = candidate[0];
                best[1] = candidate[2];
            }
        }
        centre[0] = best[0];
        centre[1] = best[1];
        centreRadius *= 0.5f;
    }
    NavSet(newVelocity, centre[0], 0.0f, centre[1]);
    return scored;
}
