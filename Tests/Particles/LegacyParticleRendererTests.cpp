#include "Tests/Particles/LegacyParticleFixtures.h"
#include "Tests/Particles/ParticleDrawFixtures.h"

#include <cstring>

namespace
{
Particle QuadParticle(const Vector3f& position, const Vector3f& velocity)
{
    Particle p{};
    p.position = position;
    p.velocity = velocity;
    p.size = 1.0f;
    p.energy = p.startEnergy = 1.0f;
    p.color = ColorRGBA(10, 20, 30, 40);
    return p;
}

class LegacyRendererDrawTest : public ParticleDrawTest
{
protected:
    // An emitter with a renderer and the given particles, drawn through the current camera.
    GameObject& NewEmitter(const std::vector<Particle>& particles, int32_t mode)
    {
        GameObject& gameObject = *NewObject("Legacy Draw", nullptr);
        AddComponentByName(gameObject, "EllipsoidParticleEmitter", nullptr);
        AddComponentByName(gameObject, "ParticleRenderer", nullptr);
        auto* emitter = static_cast<ParticleEmitter*>(gameObject.FindComponentDerivedFrom(ParticleEmitter::kClassID));
        for (const Particle& p : particles)
            emitter->GetParticles().push_back(p);
        RendererOf(gameObject).m_StretchParticles = mode;
        return gameObject;
    }
    static ParticleRenderer& RendererOf(GameObject& gameObject)
    {
        return *static_cast<ParticleRenderer*>(gameObject.FindComponentExact(ParticleRenderer::kClassID));
    }
    static ParticleEmitter& EmitterOf(GameObject& gameObject)
    {
        return *static_cast<ParticleEmitter*>(gameObject.FindComponentDerivedFrom(ParticleEmitter::kClassID));
    }
};
} // namespace

TEST(LegacyParticleRenderer, TheSheetBuildsItsFramesFromTheTopRowAndAQuarterOfALifeShowsFrameOne)
{
    ParticleRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.Reset();
    renderer.m_UVAnimation.xTile = 0;
    renderer.m_MaxParticleSize = -1.0f;
    renderer.CheckConsistency();
    EXPECT_EQ(renderer.m_UVAnimation.xTile, 1);
    EXPECT_EQ(renderer.m_MaxParticleSize, 0.0f);
    renderer.RebuildUVFrames();
    EXPECT_EQ(renderer.GetUVFrameCount(), 0u);

    renderer.m_UVAnimation.xTile = 4;
    renderer.m_UVAnimation.yTile = 2;
    renderer.RebuildUVFrames();
    ASSERT_EQ(renderer.GetUVFrameCount(), 8u);
    const UVFrame& fifth = renderer.GetUVFrames()[5];
    EXPECT_FLOAT_EQ(fifth.u, 0.25f);
    EXPECT_FLOAT_EQ(fifth.v, 0.0f);
    EXPECT_FLOAT_EQ(renderer.GetUVFrames()[0].v, 0.5f);

    // A 4 x 1 sheet over 1.5 cycles: 6 frames a life, a quarter gone reads frame 1.
    renderer.m_UVAnimation.yTile = 1;
    renderer.RebuildUVFrames();
    LegacyQuadParams params;
    params.sizeOffset = 100.0f;
    params.frames = renderer.GetUVFrames();
    params.frameCount = renderer.GetUVFrameCount();
    params.framesOverLife = static_cast<uint32_t>(4 * 1.5f);
    const struct
    {
        float energy, startEnergy, u;
    } rows[] = {{0.75f, 1.0f, 0.25f}, {1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.75f}, {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    for (const auto& row : rows)
    {
        Particle p = QuadParticle(Vector3f(), Vector3f());
        p.energy = row.energy;
        p.startEnergy = row.startEnergy;
        LegacyParticleVertex quad[4];
        WriteLegacyParticleQuads(params, &p, 1, quad);
        EXPECT_FLOAT_EQ(quad[0].uv.x, row.u) << row.energy << " of " << row.startEnergy;
        EXPECT_FLOAT_EQ(quad[1].uv.x, row.u + 0.25f);
        EXPECT_FLOAT_EQ(quad[0].uv.y, 1.0f);
        EXPECT_FLOAT_EQ(quad[2].uv.y, 0.0f);
    }
}

TEST(LegacyParticleRenderer, TheSixStretchModesPlaceTheirCorners)
{
    const Particle p = QuadParticle(Vector3f(0.0f, 0.0f, 5.0f), Vector3f(1.0f, 0.0f, 0.0f));
    const Vector3f billboard[4] = {{-0.5f, 0.5f, 5.0f}, {0.5f, 0.5f, 5.0f}, {0.5f, -0.5f, 5.0f}, {-0.5f, -0.5f, 5.0f}};
    const struct
    {
        int32_t mode;
        Vector3f corners[4];
    } rows[] = {
        {0, {billboard[0], billboard[1], billboard[2], billboard[3]}},
        {1, {{0.0f, 0.5f, 5.0f}, {2.0f, 0.5f, 5.0f}, {2.0f, -0.5f, 5.0f}, {0.0f, -0.5f, 5.0f}}},
        {2, {billboard[0], billboard[1], billboard[2], billboard[3]}},
        {3, {{0.0f, 0.5f, 5.0f}, {-2.0f, 0.5f, 5.0f}, {-2.0f, -0.5f, 5.0f}, {0.0f, -0.5f, 5.0f}}},
        {4, {{-0.5f, 0.0f, 5.5f}, {0.5f, 0.0f, 5.5f}, {0.5f, 0.0f, 4.5f}, {-0.5f, 0.0f, 4.5f}}},
        {5, {billboard[0], billboard[1], billboard[2], billboard[3]}},
        {9, {{}, {}, {}, {}}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mode);
        LegacyQuadParams params;
        params.mode = row.mode;
        params.sizeOffset = 100.0f;
        params.axis1 = Vector3f(1.0f, 0.0f, 0.0f);
        params.axis2 = row.mode == 4 ? Vector3f(0.0f, 0.0f, 1.0f) : Vector3f(0.0f, 1.0f, 0.0f);
        LegacyParticleVertex quad[4];
        WriteLegacyParticleQuads(params, &p, 1, quad);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(quad[k].position.x, row.corners[k].x, 1e-5f) << k;
            EXPECT_NEAR(quad[k].position.y, row.corners[k].y, 1e-5f) << k;
            EXPECT_NEAR(quad[k].position.z, row.corners[k].z, 1e-5f) << k;
            EXPECT_EQ(quad[k].normal, Vector3f(0.0f, 0.0f, 1.0f));
            EXPECT_EQ(quad[k].color.GetPacked(), p.color.GetPacked());
        }
    }

    // A turned billboard is the quad rotated; the size limit shrinks what is far.
    Particle turned = p;
    turned.rotation = 1.5707964f;
    LegacyQuadParams params;
    params.sizeOffset = 100.0f;
    LegacyParticleVertex quad[4];
    WriteLegacyParticleQuads(params, &turned, 1, quad);
    EXPECT_NEAR(quad[0].position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(quad[0].position.y, 0.5f, 1e-5f);
    params.sizeOffset = 0.0f;
    params.sizeSlope = 0.04f;
    WriteLegacyParticleQuads(params, &p, 1, quad);
    EXPECT_NEAR(quad[1].position.x, 0.1f, 1e-5f);
}

TEST_F(LegacyRendererDrawTest, OnlyStretchedBehindWidensTheBoundsByItsTails)
{
    GameObject& gameObject = NewEmitter({QuadParticle(Vector3f(), Vector3f(1.0f, 0.0f, 0.0f))}, 0);
    ParticleEmitter& emitter = EmitterOf(gameObject);
    emitter.GetInfo().boundsMin = emitter.GetInfo().boundsMax = Vector3f();
    emitter.GetInfo().maxParticleSize = 1.0f;
    ParticleRenderer& renderer = RendererOf(gameObject);
    for (int32_t mode : {0, 1, 2, 4, 5, 3})
    {
        renderer.m_StretchParticles = mode;
        const AABB box = renderer.CalculateParticleBounds(emitter);
        const float left = box.m_Center.x - box.m_Extent.x;
        // The tail of a particle of size 1 at speed 1 with length scale 2 lies 2 behind it.
        EXPECT_NEAR(left, mode == 3 ? -2.0f - 0.70710677f : -0.70710677f, 1e-5f) << mode;
        EXPECT_NEAR(box.m_Center.x + box.m_Extent.x, 0.70710677f, 1e-5f) << mode;
    }
}

TEST_F(LegacyRendererDrawTest, SortedBillboardsDrawInOneBlockAndLeaveTheParticlesSortedByDepth)
{
    MakeCurrentCamera();
    std::vector<Particle> particles;
    for (float z : {3.0f, 1.0f, 2.0f, 5.0f, 4.0f, 0.5f})
        particles.push_back(QuadParticle(Vector3f(0.0f, 0.0f, z), Vector3f()));
    GameObject& gameObject = NewEmitter(particles, 2);
    device.SetViewMatrix(Matrix4x4f());
    RendererOf(gameObject).Render(0, channels);
    ASSERT_EQ(device.blocks.blocks.size(), 1u);
    const BlockRecordingVBO::Block& block = device.blocks.blocks[0];
    EXPECT_EQ(block.channelMask, kLegacyParticleChannelMask);
    EXPECT_EQ(block.releasedVertices, 24u);
    EXPECT_EQ(block.releasedIndices, 0u);
    EXPECT_TRUE(block.drawn);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(block.viewAtDraw[i], Matrix4x4f()[i]) << i;
    const ParticleArray& sorted = EmitterOf(gameObject).GetParticles();
    for (size_t i = 0; i + 1 < sorted.size(); ++i)
        EXPECT_LT(sorted[i].position.z, sorted[i + 1].position.z);
    // The block holds the sorted particles' quads, 36 bytes a vertex.
    LegacyParticleVertex first;
    std::memcpy(&first, block.vertices.data(), sizeof(first));
    EXPECT_FLOAT_EQ(first.position.z, 0.5f);
}

TEST_F(LegacyRendererDrawTest, NothingIsDrawnWithoutACameraParticlesOrABlock)
{
    GameObject& gameObject = NewEmitter({QuadParticle(Vector3f(0.0f, 0.0f, 3.0f), Vector3f())}, 0);
    RendererOf(gameObject).Render(0, channels);
    EXPECT_TRUE(device.blocks.blocks.empty());
    MakeCurrentCamera();
    device.blocks.refuseFrom = 0;
    RendererOf(gameObject).Render(0, channels);
    EXPECT_TRUE(device.blocks.blocks.empty());
    device.blocks.refuseFrom = -1;
    EmitterOf(gameObject).ClearParticles();
    RendererOf(gameObject).Render(0, channels);
    EXPECT_TRUE(device.blocks.blocks.empty());
}
