#include "Modules/Particles/ParticleBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A buffer of `count` particles whose every attribute holds the particle's index.
void Fill(ParticleBuffer& buffer, size_t count, float offset = 0.0f)
{
    buffer.SetParticleCount(count);
    for (size_t i = 0; i < count; ++i)
    {
        const float v = static_cast<float>(i) + offset;
        buffer.position[i] = Vector3f(v, 0.0f, 0.0f);
        buffer.velocity[i] = Vector3f(0.0f, v, 0.0f);
        buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, v);
        buffer.rotation[i] = v;
        buffer.size[i] = v;
        buffer.color[i] = ColorRGBA(static_cast<uint8_t>(v), 0, 0, 255);
        buffer.randomSeed[i] = static_cast<uint32_t>(v);
        buffer.lifetime[i] = v;
        buffer.startLifetime[i] = v;
        if (buffer.GetUsesRotationalSpeed())
            buffer.rotationalSpeed[i] = v;
        if (buffer.GetUsesAxisOfRotation())
            buffer.axisOfRotation[i] = Vector3f(v, v, v);
        for (int a = 0; a < buffer.GetNumEmitAccumulators(); ++a)
            buffer.emitAccumulator[a][i] = v;
    }
}

// Every present array has the particle count as its length.
void ExpectConsistentLengths(const ParticleBuffer& buffer)
{
    const size_t n = buffer.GetParticleCount();
    EXPECT_EQ(buffer.velocity.size(), n);
    EXPECT_EQ(buffer.animatedVelocity.size(), n);
    EXPECT_EQ(buffer.rotation.size(), n);
    EXPECT_EQ(buffer.size.size(), n);
    EXPECT_EQ(buffer.color.size(), n);
    EXPECT_EQ(buffer.randomSeed.size(), n);
    EXPECT_EQ(buffer.lifetime.size(), n);
    EXPECT_EQ(buffer.startLifetime.size(), n);
    if (buffer.GetUsesRotationalSpeed())
    {
        EXPECT_EQ(buffer.rotationalSpeed.size(), n);
    }
    if (buffer.GetUsesAxisOfRotation())
    {
        EXPECT_EQ(buffer.axisOfRotation.size(), n);
    }
    for (int a = 0; a < buffer.GetNumEmitAccumulators(); ++a)
        EXPECT_EQ(buffer.emitAccumulator[a].size(), n);
}
} // namespace

TEST(ParticleBuffer, KillingMovesTheLastParticleIntoTheSlot)
{
    ParticleBuffer one;
    Fill(one, 1);
    one.KillParticle(0);
    EXPECT_EQ(one.GetParticleCount(), 0u);
    ExpectConsistentLengths(one);

    ParticleBuffer three;
    three.SetUsesRotationalSpeed();
    three.SetUsesAxisOfRotation();
    three.SetNumEmitAccumulators(2);
    Fill(three, 3);
    three.KillParticle(0);
    ASSERT_EQ(three.GetParticleCount(), 2u);
    ExpectConsistentLengths(three);
    EXPECT_EQ(three.position[0].x, 2.0f);
    EXPECT_EQ(three.randomSeed[0], 2u);
    EXPECT_EQ(three.rotationalSpeed[0], 2.0f);
    EXPECT_EQ(three.axisOfRotation[0].y, 2.0f);
    EXPECT_EQ(three.emitAccumulator[1][0], 2.0f);
    EXPECT_EQ(three.position[1].x, 1.0f);
}

TEST(ParticleBuffer, SwitchedOnArraysStartNeutralForExistingParticles)
{
    ParticleBuffer buffer;
    Fill(buffer, 4);
    buffer.SetUsesRotationalSpeed();
    buffer.SetUsesAxisOfRotation();
    buffer.SetNumEmitAccumulators(1);
    ExpectConsistentLengths(buffer);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(buffer.rotationalSpeed[i], 0.0f);
        EXPECT_EQ(buffer.axisOfRotation[i].x, 0.0f);
        EXPECT_EQ(buffer.axisOfRotation[i].y, 1.0f);
        EXPECT_EQ(buffer.axisOfRotation[i].z, 0.0f);
        EXPECT_EQ(buffer.emitAccumulator[0][i], 0.0f);
    }
    // Copies, swaps and growth keep every present array in step.
    buffer.SwapParticles(0, 3);
    EXPECT_EQ(buffer.position[0].x, 3.0f);
    EXPECT_EQ(buffer.position[3].x, 0.0f);
    buffer.CopyParticle(1, 2);
    EXPECT_EQ(buffer.lifetime[1], 2.0f);
    buffer.SetParticleCount(40);
    ExpectConsistentLengths(buffer);
}

TEST(ParticleBuffer, StagingMergesCopyWhatTheMainBufferKeeps)
{
    ParticleBuffer main;
    main.SetUsesRotationalSpeed();
    main.SetUsesAxisOfRotation();
    main.SetNumEmitAccumulators(1);
    Fill(main, 2);
    ParticleBuffer staging;
    staging.SetUsesRotationalSpeed();
    staging.SetUsesAxisOfRotation();
    staging.SetNumEmitAccumulators(1);
    Fill(staging, 3, 10.0f);

    main.SetParticleCount(5);
    main.CopyFromBuffer(staging, 2, true, false);
    ExpectConsistentLengths(main);
    for (size_t i = 0; i < 3; ++i)
    {
        const float v = 10.0f + static_cast<float>(i);
        EXPECT_EQ(main.position[2 + i].x, v);
        EXPECT_EQ(main.rotationalSpeed[2 + i], v);
        EXPECT_EQ(main.axisOfRotation[2 + i].z, v);
    }
    // Accumulators only when asked: the merged slots keep what was there.
    main.emitAccumulator[0][3] = -1.0f;
    main.CopyFromBuffer(staging, 2, false, false);
    EXPECT_EQ(main.emitAccumulator[0][3], -1.0f);
    main.CopyFromBuffer(staging, 2, false, true);
    EXPECT_EQ(main.emitAccumulator[0][3], 11.0f);
}

TEST(ParticleBuffer, ExternalStorageIsLaidOutInAttributeOrder)
{
    ParticleBuffer buffer;
    buffer.SetUsesRotationalSpeed();
    Fill(buffer, 2);
    constexpr size_t n = 3;
    alignas(16) uint8_t block[ParticleBuffer::GetMaxBytesPerParticle() * n] = {};
    buffer.AttachExternalStorage(block, n);
    EXPECT_EQ(buffer.GetParticleCount(), n);
    ExpectConsistentLengths(buffer);
    EXPECT_FALSE(buffer.position.OwnsStorage());
    EXPECT_EQ(reinterpret_cast<uint8_t*>(buffer.position.data()), block);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(buffer.velocity.data()), block + 12 * n);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(buffer.rotation.data()), block + 36 * n);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(buffer.rotationalSpeed.data()), block + 40 * n);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(buffer.startLifetime.data()), block + 60 * n);
    // Growing beyond the block moves the arrays into storage of their own.
    buffer.SetParticleCount(10);
    EXPECT_TRUE(buffer.position.OwnsStorage());
    ExpectConsistentLengths(buffer);
}

TEST(ParticleBuffer, CollisionEventsAreDoubleBuffered)
{
    ParticleBuffer buffer;
    buffer.SetUsesCollisionEvents(true);
    for (const int32_t other : {7, 3, 5})
        buffer.AddCollisionEvent(ParticleCollisionEvent{{}, {}, {}, 1, other});
    buffer.SortCollisionEvents();
    std::vector<int32_t> order;
    for (const ParticleCollisionEvent& event : buffer.GetWriteCollisionEvents())
        order.push_back(event.otherInstanceID);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 5, 7}));

    buffer.FlipCollisionEventBuffers();
    EXPECT_EQ(buffer.GetReadCollisionEvents().size(), 3u);
    EXPECT_TRUE(buffer.GetWriteCollisionEvents().empty());
    buffer.FlipCollisionEventBuffers();
    buffer.FlipCollisionEventBuffers();
    EXPECT_TRUE(buffer.GetReadCollisionEvents().empty());
    EXPECT_TRUE(buffer.GetWriteCollisionEvents().empty());

    buffer.AddCollisionEvent(ParticleCollisionEvent{{}, {}, {}, 1, 2});
    buffer.SetUsesCollisionEvents(false);
    EXPECT_EQ(buffer.GetWriteCollisionEvents().capacity(), 0u);
}
