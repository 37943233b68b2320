#include "Modules/Particles/ParticleQuads.h"
#include "Tests/Particles/ParticleDrawFixtures.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3f& actual, const Vector3f& expected, const std::string& where)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << where;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << where;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << where;
}

// One particle with its render copies, drawn through the generators with an identity view.
struct OneParticle
{
    OneParticle(const Vector3f& position, float size, float rotation = 0.0f)
    {
        particles.SetParticleCount(1);
        particles.position[0] = position;
        particles.velocity[0] = Vector3f(0, 0, 0);
        particles.animatedVelocity[0] = Vector3f(0, 0, 0);
        particles.rotation[0] = rotation;
        particles.size[0] = size;
        sizes[0] = size;
        renderData.colors = &color;
        renderData.sizes = sizes;
        renderData.capacity = 1;
    }

    std::array<ParticleQuadVertex, 4> Draw(const ParticleSystemRenderer& renderer, const ParticleCameraFacts& camera,
                                           const Matrix4x4f& view = Matrix4x4f(), int tilesX = 1, int tilesY = 1)
    {
        const ParticleDrawParams params =
            ComputeParticleDrawParams(renderer, view, camera, tilesX, tilesY, renderData.sheetFrames != nullptr);
        Matrix4x4f viewInverse;
        Matrix4x4f::InvertAffine(view, viewInverse);
        std::array<ParticleQuadVertex, 4> quad{};
        GenerateQuads(params, view, viewInverse, particles, renderData, quad.data(), 0, 1, renderer.m_RenderMode);
        return quad;
    }

    ParticleBuffer particles;
    ColorRGBA color = ColorRGBA(10, 20, 30, 40);
    float sizes[1] = {};
    ParticleRenderData renderData;
};

ParticleCameraFacts WideOrthographicCamera()
{
    ParticleCameraFacts camera;
    camera.orthographic = true;
    camera.farPlaneWidth = 1000.0f;
    return camera;
}
} // namespace

TEST(ParticleQuads, BillboardCornersAtRestAndRotated)
{
    struct Case
    {
        float rotation;
        Vector3f corners[4];
    };
    const Case cases[] = {
        // Top-left, top-right, bottom-right, bottom-left of a square of side 2.
        {0.0f, {{-1, 1, -10}, {1, 1, -10}, {1, -1, -10}, {-1, -1, -10}}},
        // A quarter turn moves each corner one place clockwise.
        {1.5707964f, {{1, 1, -10}, {1, -1, -10}, {-1, -1, -10}, {-1, 1, -10}}},
    };
    ParticleSystemRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.Reset();
    for (const Case& c : cases)
    {
        OneParticle particle(Vector3f(0, 0, -10), 2.0f, c.rotation);
        const auto quad = particle.Draw(renderer, WideOrthographicCamera());
        for (int k = 0; k < 4; ++k)
            ExpectNear(quad[k].position, c.corners[k], "rotation " + std::to_string(c.rotation) + " corner " + std::to_string(k));
        EXPECT_EQ(quad[0].color, ColorRGBA(10, 20, 30, 40));
    }
}

TEST(ParticleQuads, TheScreenSizeLimitFollowsTheCameraKind)
{
    struct Case
    {
        bool orthographic;
        float depth, size, expectedHalf;
    };
    // Width 200 at the far plane (100) and m_MaxParticleSize 0.5: half the view's width, which is
    // 5 for the orthographic camera and 50 at depth 50 for the perspective one.
    const Case cases[] = {
        {true, -50.0f, 8.0f, 2.5f},   {true, -50.0f, 2.0f, 1.0f},
        {false, -50.0f, 80.0f, 25.0f}, {false, -50.0f, 10.0f, 5.0f}, {false, -5.0f, 80.0f, 2.5f},
    };
    ParticleSystemRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.Reset();
    for (const Case& c : cases)
    {
        ParticleCameraFacts camera;
        camera.orthographic = c.orthographic;
        camera.farClip = 100.0f;
        camera.farPlaneWidth = c.orthographic ? 10.0f : 200.0f;
        OneParticle particle(Vector3f(0, 0, c.depth), c.size);
        const auto quad = particle.Draw(renderer, camera);
        EXPECT_NEAR(quad[1].position.x, c.expectedHalf, kTolerance) << c.orthographic << " size " << c.size;
    }
}

TEST(ParticleQuads, StretchedQuadsRunBackAlongTheVelocity)
{
    ParticleSystemRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.Reset();
    renderer.m_RenderMode = static_cast<int32_t>(ParticleRenderMode::Stretched);
    renderer.m_VelocityScale = 0.5f;
    renderer.m_LengthScale = 0.0f;
    OneParticle moving(Vector3f(0, 0, -10), 1.0f);
    moving.particles.velocity[0] = Vector3f(4, 0, 0);
    auto quad = moving.Draw(renderer, WideOrthographicCamera());
    // Tail 0.5 x 4 = 2 units behind; the width lies across the plane through the eye.
    ExpectNear(quad[0].position, Vector3f(0, -0.5f, -10), "head");
    ExpectNear(quad[1].position, Vector3f(-2, -0.5f, -10), "tail");
    ExpectNear(quad[2].position, Vector3f(-2, 0.5f, -10), "tail, other side");
    ExpectNear(quad[3].position, Vector3f(0, 0.5f, -10), "head, other side");

    OneParticle resting(Vector3f(0, 0, -10), 1.0f);
    quad = resting.Draw(renderer, WideOrthographicCamera());
    ExpectNear(quad[0].position, quad[1].position, "no length");
    ExpectNear(quad[2].position, quad[3].position, "no length");
}

TEST(ParticleQuads, HorizontalQuadsLieInTheWorldsXZPlane)
{
    ParticleSystemRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.Reset();
    renderer.m_RenderMode = static_cast<int32_t>(ParticleRenderMode::HorizontalBillboard);
    // A view turned a quarter about x: the world's y becomes the view's z.
    Matrix4x4f view;
    view.SetTR(Vector3f(0, 0, 0), Quaternionf(0.70710677f, 0, 0, 0.70710677f));
    OneParticle particle(Vector3f(0, 3, 0), 2.0f);
    const auto quad = particle.Draw(renderer, WideOrthographicCamera(), view);
    Matrix4x4f viewInverse;
    Matrix4x4f::InvertAffine(view, viewInverse);
    for (int k = 0; k < 4; ++k)
    {
        const Vector3f world = viewInverse.MultiplyPoint3(quad[k].position);
        EXPECT_NEAR(world.y, 3.0f, kTolerance) << k;
        EXPECT_NEAR(std::hypot(world.x, world.z), 1.0f, kTolerance) << k;
    }
}

TEST(ParticleQuads, SheetFramesPickTheTileTheNextTileAndTheBlend)
{
    ParticleSystemRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.Reset();
    OneParticle particle(Vector3f(0, 0, -10), 1.0f);
    float frame = 0.6f;
    particle.renderData.sheetFrames = &frame;
    const auto quad = particle.Draw(renderer, WideOrthographicCamera(), Matrix4x4f(), 2, 2);
    // Tile 2 of a 2 x 2 sheet: column 0 of the lower row; tile 3 beside it.
    struct Corner
    {
        float u, v, nu, nv;
    };
    const Corner corners[4] = {{0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 1, 0.5f}, {0.5f, 0, 1, 0}, {0, 0, 0.5f, 0}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(quad[k].uv.x, corners[k].u, kTolerance) << k;
        EXPECT_NEAR(quad[k].uv.y, corners[k].v, kTolerance) << k;
        EXPECT_NEAR(quad[k].nextTile.x, corners[k].nu, kTolerance) << k;
        EXPECT_NEAR(quad[k].nextTile.y, corners[k].nv, kTolerance) << k;
        EXPECT_NEAR(quad[k].nextTile.z, 0.4f, 1e-5f) << k;
        EXPECT_EQ(quad[k].nextTile.w, 0.0f);
    }
    // Without sheet frames the whole texture, and the next tile is the same.
    OneParticle plain(Vector3f(0, 0, -10), 1.0f);
    const auto whole = plain.Draw(renderer, WideOrthographicCamera());
    EXPECT_EQ(whole[0].uv.y, 1.0f);
    EXPECT_EQ(whole[2].uv.x, 1.0f);
    EXPECT_EQ(whole[2].nextTile.z, 0.0f);
}

TEST(ParticleQuads, NormalsBlendFromSphericalToCameraFacing)
{
    struct Case
    {
        float normalDirection;
        Vector3f firstCorner;
    };
    const Case cases[] = {
        {1.0f, {0, 0, 1}},
        {0.0f, {-0.70710677f, 0.70710677f, 0}},
    };
    ParticleSystemRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.Reset();
    for (const Case& c : cases)
    {
        renderer.m_NormalDirection = c.normalDirection;
        OneParticle particle(Vector3f(0, 0, -10), 1.0f);
        const auto quad = particle.Draw(renderer, WideOrthographicCamera());
        ExpectNear(quad[0].normal, c.firstCorner, "direction " + std::to_string(c.normalDirection));
        if (c.normalDirection == 1.0f)
            for (int k = 1; k < 4; ++k)
                ExpectNear(quad[k].normal, quad[0].normal, "shared normal");
        else
            ExpectNear(quad[2].normal, -c.firstCorner, "opposite corner");
    }
}

TEST_F(ParticleDrawTest, ASystemDrawsAtMost5333QuadsPerBlockInViewSpace)
{
    MakeCurrentCamera();
    ParticleSystem& system = AddSystem("Many");
    Fill(system, 11000, [](size_t i) { return Vector3f(0, 0, -static_cast<float>(i % 97)); });
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.m_SortMode = static_cast<int32_t>(ParticleSortMode::SortByDistance);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -1));
    device.SetViewMatrix(view);

    renderer.Render(0, channels);
    EXPECT_EQ(QuadsPerBlock(), (std::vector<uint32_t>{5333, 5333, 334}));
    for (const BlockRecordingVBO::Block& block : device.blocks.blocks)
    {
        EXPECT_EQ(block.channelMask, 47u);
        EXPECT_EQ(block.blockType, 2); // quads
        EXPECT_EQ(block.releasedIndices, 0u);
        EXPECT_TRUE(block.drawn);
        EXPECT_TRUE(CompareApproximately(block.viewAtDraw, Matrix4x4f()));
        EXPECT_TRUE(CompareApproximately(block.worldAtDraw, Matrix4x4f()));
    }
    EXPECT_TRUE(CompareApproximately(device.view, view));
    // Drawn directly, the system keeps the sorted order: farthest first.
    const ParticleBuffer& particles = system.GetParticles();
    for (size_t i = 1; i < particles.GetParticleCount(); ++i)
        ASSERT_LE(particles.position[i - 1].z, particles.position[i].z) << i;
    // The vertices are in view space: the first quad is the farthest particle, moved by the view.
    ParticleQuadVertex first;
    std::memcpy(&first, device.blocks.blocks[0].vertices.data(), sizeof(first));
    EXPECT_NEAR(first.position.z, -97.0f, 1e-4f);
}

TEST_F(ParticleDrawTest, BadInputDrawsNothing)
{
    ParticleSystem& system = AddSystem("Effect");
    Fill(system, 10);
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.Render(0, channels); // no current camera
    EXPECT_TRUE(device.blocks.blocks.empty());

    MakeCurrentCamera();
    renderer.m_RenderMode = 9;
    renderer.Render(0, channels);
    EXPECT_TRUE(device.blocks.blocks.empty());

    renderer.m_RenderMode = 0;
    renderer.m_SortMode = -3;
    Fill(system, 0);
    renderer.Render(0, channels);
    EXPECT_TRUE(device.blocks.blocks.empty());

    // A refused block leaves the rest of the system undrawn.
    Fill(system, 11000);
    device.blocks.refuseFrom = 1;
    renderer.Render(0, channels);
    EXPECT_EQ(QuadsPerBlock(), (std::vector<uint32_t>{5333}));
}

TEST_F(ParticleDrawTest, BatchedRenderersShareBlocksUpTo5333Quads)
{
    MakeCurrentCamera();
    const size_t counts[] = {4000, 1000, 500, 8000};
    std::vector<BatchInstance> instances;
    for (size_t k = 0; k < 4; ++k)
    {
        ParticleSystem& system = AddSystem("Batched");
        const float x = static_cast<float>(k + 1);
        Fill(system, counts[k], [x](size_t) { return Vector3f(x, 0, -5); });
        instances.push_back({Matrix4x4f(), &RendererOf(system), 0, 0});
    }
    MaterialPass pass;
    pass.flags = 1;
    pass.channels = &channels;
    ParticleSystemRenderer::RenderMultiple(instances.data(), instances.size(), pass);

    EXPECT_EQ(QuadsPerBlock(), (std::vector<uint32_t>{5000, 500, 5333, 2667}));
    ASSERT_EQ(device.batchStats.size(), 1u);
    EXPECT_EQ(device.batchStats[0].triangles, 10000);
    EXPECT_EQ(device.batchStats[0].vertices, 20000);
    EXPECT_EQ(device.batchStats[0].objects, 2);
    // The second renderer's quads follow the first's in the shared block.
    const std::vector<uint8_t>& shared = device.blocks.blocks[0].vertices;
    const auto centreOfQuad = [&shared](size_t quad) {
        ParticleQuadVertex corners[4];
        std::memcpy(corners, shared.data() + 4 * quad * sizeof(ParticleQuadVertex), sizeof(corners));
        return (corners[0].position + corners[2].position) * 0.5f;
    };
    EXPECT_NEAR(centreOfQuad(3999).x, 1.0f, kTolerance);
    EXPECT_NEAR(centreOfQuad(4000).x, 2.0f, kTolerance);
}
