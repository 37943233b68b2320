#include "Modules/Particles/ParticleIntegration.h"

#include "Modules/Particles/ParticleBuffer.h"
#include "Runtime/Foundation/Math/SimdMath.h"

#include <algorithm>

static_assert(sizeof(Vector3f) == 3 * sizeof(float), "four packed vectors are read as three float4");

namespace
{
// A vector spread over the three float4 that four packed Vector3f fill: x y z x, y z x y, z x y z.
struct PackedTriple
{
    float4 a;
    float4 b;
    float4 c;

    explicit PackedTriple(const Vector3f& v)
        : a(Set4(v.x, v.y, v.z, v.x)), b(Set4(v.y, v.z, v.x, v.y)), c(Set4(v.z, v.x, v.y, v.z))
    {
    }
    explicit PackedTriple(const float* p) : a(Load4(p)), b(Load4(p + 4)), c(Load4(p + 8)) {}
    void Store(float* p) const
    {
        Store4(p, a);
        Store4(p + 4, b);
        Store4(p + 8, c);
    }
};

float* Floats(DynamicArray<Vector3f>& array, size_t i)
{
    return &array[i].x;
}
} // namespace

void AgeAndMoveParticles(ParticleBuffer& particles, size_t from, float dt, const Vector3f& gravityStep,
                         bool applyGravity)
{
    size_t count = particles.GetParticleCount();
    const bool rotationalSpeeds = particles.GetUsesRotationalSpeed();
    const Vector3f zero(0.0f, 0.0f, 0.0f);
    const auto stepOne = [&](size_t i) {
        if (applyGravity)
            particles.velocity[i] += gravityStep;
        particles.animatedVelocity[i] = zero;
        if (rotationalSpeeds)
            particles.rotationalSpeed[i] = 0.0f;
        particles.lifetime[i] -= dt;
        if (particles.lifetime[i] < 0.0f)
        {
            --count;
            if (i != count)
                particles.CopyParticle(i, count);
            return false;
        }
        particles.position[i] += (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
        if (rotationalSpeeds)
            particles.rotation[i] += particles.rotationalSpeed[i] * dt;
        return true;
    };
    const PackedTriple gravity(gravityStep);
    const float4 zeros = Splat(0.0f);
    const float4 step = Splat(dt);
    size_t i = from;
    while (i + 4 <= count)
    {
        const float4 lifetimes = Sub(Load4(&particles.lifetime[i]), step);
        if (AnyLane(Less4(lifetimes, zeros)))
        {
            // One of the four dies: the first is taken alone, and the group starts again after it.
            if (stepOne(i))
                ++i;
            continue;
        }
        Store4(&particles.lifetime[i], lifetimes);
        PackedTriple velocity(Floats(particles.velocity, i));
        if (applyGravity)
        {
            velocity.a = Add(velocity.a, gravity.a);
            velocity.b = Add(velocity.b, gravity.b);
            velocity.c = Add(velocity.c, gravity.c);
            velocity.Store(Floats(particles.velocity, i));
        }
        // The accumulators stay clear unless a module adds to them, so they are only read: lines
        // that are not written need not go back to memory.
        float* animated = Floats(particles.animatedVelocity, i);
        const PackedTriple accumulated(animated);
        if (!AllBitsClear(BitOr(BitOr(accumulated.a, accumulated.b), accumulated.c)))
        {
            Store4(animated, zeros);
            Store4(animated + 4, zeros);
            Store4(animated + 8, zeros);
        }
        // The cleared accumulators are added as the separate passes add them (a -0 velocity moves
        // a particle by +0).
        float* position = Floats(particles.position, i);
        PackedTriple moved(position);
        moved.a = Add(moved.a, Mul(Add(velocity.a, zeros), step));
        moved.b = Add(moved.b, Mul(Add(velocity.b, zeros), step));
        moved.c = Add(moved.c, Mul(Add(velocity.c, zeros), step));
        moved.Store(position);
        if (rotationalSpeeds)
        {
            Store4(&particles.rotationalSpeed[i], zeros);
            Store4(&particles.rotation[i], Add(Load4(&particles.rotation[i]), Mul(zeros, step)));
        }
        i += 4;
    }
    while (i < count)
    {
        if (stepOne(i))
            ++i;
    }
    particles.SetParticleCount(count);
}

void PositionBounds(const Vector3f* positions, size_t count, Vector3f& low, Vector3f& high)
{
    low = positions[0];
    high = low;
    size_t i = 1;
    if (count >= 5)
    {
        // Min4(p, low) is std::min(low, p) lane by lane, so every lane starts from the first
        // position and passes over NaN just as the one-by-one comparison does.
        PackedTriple lows(low);
        PackedTriple highs(high);
        for (; i + 4 <= count; i += 4)
        {
            const PackedTriple p(&positions[i].x);
            lows.a = Min4(p.a, lows.a);
            lows.b = Min4(p.b, lows.b);
            lows.c = Min4(p.c, lows.c);
            highs.a = Max4(p.a, highs.a);
            highs.b = Max4(p.b, highs.b);
            highs.c = Max4(p.c, highs.c);
        }
        float l[12];
        float h[12];
        lows.Store(l);
        highs.Store(h);
        // Lanes 0, 3, 6 and 9 hold x; 1, 4, 7, 10 y; 2, 5, 8, 11 z.
        for (int lane = 3; lane < 12; lane += 3)
        {
            low = Vector3f(std::min(low.x, l[lane]), std::min(low.y, l[lane + 1]), std::min(low.z, l[lane + 2]));
            high = Vector3f(std::max(high.x, h[lane]), std::max(high.y, h[lane + 1]), std::max(high.z, h[lane + 2]));
        }
        low = Vector3f(std::min(low.x, l[0]), std::min(low.y, l[1]), std::min(low.z, l[2]));
        high = Vector3f(std::max(high.x, h[0]), std::max(high.y, h[1]), std::max(high.z, h[2]));
    }
    for (; i < count; ++i)
    {
        const Vector3f& p = positions[i];
        low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
}
