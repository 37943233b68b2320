#include "Modules/Particles/MeshParticles.h"
#include "Modules/Particles/Rand.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Tests/Particles/ParticleDrawFixtures.h"

#include <cstring>
#include <memory>

namespace
{
struct MeshDeleter
{
    void operator()(Mesh* mesh) const { DeleteObject(mesh); }
};
using MeshPointer = std::unique_ptr<Mesh, MeshDeleter>;

// A ring of `vertices` points at x = 1 + i with `triangles` triangles over them; colours and
// normals only when given.
MeshPointer NewRingMesh(size_t vertices, size_t triangles, const ColorRGBA* color = nullptr, bool normals = false)
{
    auto* mesh =
        static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    MeshGeometry geometry;
    for (size_t i = 0; i < vertices; ++i)
    {
        geometry.positions.emplace_back(1.0f + static_cast<float>(i), 0.0f, 0.0f);
        if (color != nullptr)
            geometry.colors.push_back(*color);
        if (normals)
            geometry.normals.emplace_back(1.0f, 0.0f, 0.0f);
    }
    std::vector<uint16_t> indices;
    for (size_t t = 0; t < triangles; ++t)
        for (size_t k = 0; k < 3; ++k)
            indices.push_back(static_cast<uint16_t>((t + k) % vertices));
    geometry.subMeshes.push_back(indices);
    AssignMeshGeometry(*mesh, geometry);
    return MeshPointer(mesh);
}

class MeshParticleTest : public ParticleDrawTest
{
protected:
    ParticleSystemRenderer& MeshSystem(size_t count, std::initializer_list<Mesh*> meshes)
    {
        MakeCurrentCamera();
        ParticleSystem& system = AddSystem("Meshes");
        Fill(system, count);
        ParticleSystemRenderer& renderer = RendererOf(system);
        renderer.m_RenderMode = static_cast<int32_t>(ParticleRenderMode::MeshParticles);
        int slot = 0;
        for (Mesh* mesh : meshes)
            renderer.SetMeshReference(slot++, PPtr<Mesh>(mesh));
        renderer.RebuildMeshCache();
        return renderer;
    }

    // The first vertex of block 0 in the 24-byte layout: position, colour, uv.
    void FirstVertex(Vector3f& position, ColorRGBA& color)
    {
        const std::vector<uint8_t>& bytes = device.blocks.blocks.at(0).vertices;
        std::memcpy(&position, bytes.data(), 12);
        std::memcpy(&color, bytes.data() + 12, 4);
    }
};
} // namespace

TEST(MeshParticleLayout, TheShadersChannelsChooseTheVertexLayout)
{
    struct Case
    {
        uint32_t sourceChannels, channelMask, stride;
    };
    const Case cases[] = {
        {13, 13, 24},           // position, colour, uv
        {15, 15, 36},           // and normals
        {45, 47, 52},           // tangents bring normals with them
        {47, 47, 52},
    };
    for (const Case& c : cases)
    {
        const uint32_t mask = MeshParticleNormalTangentMask(c.sourceChannels);
        EXPECT_EQ(mask | kMeshParticleBaseChannels, c.channelMask) << c.sourceChannels;
        EXPECT_EQ(MeshParticleVertexStride(mask), c.stride) << c.sourceChannels;
    }
}

TEST(MeshParticleChoice, TheSeedsRandomValuePicksTheMesh)
{
    for (uint32_t seed = 0; seed < 200; ++seed)
    {
        const float r = Rand(seed + 0xBC524E5Fu).GetFloat();
        EXPECT_EQ(ChooseMeshParticleRecord(seed, 2), r <= 0.5f ? 0 : 1) << seed;
        EXPECT_EQ(ChooseMeshParticleRecord(seed, 1), 0);
    }
}

TEST_F(MeshParticleTest, ManyParticlesSplitIntoBlocksByIndexCount)
{
    MeshPointer mesh = NewRingMesh(100, 100);
    channels.sourceMask = 13;
    MeshSystem(1000, {mesh.get()}).Render(0, channels);
    std::vector<uint32_t> particlesPerBlock;
    for (const BlockRecordingVBO::Block& block : device.blocks.blocks)
    {
        EXPECT_EQ(block.channelMask, 13u);
        EXPECT_EQ(block.blockType, 0); // an indexed triangle list
        EXPECT_EQ(block.releasedIndices, 3 * block.releasedVertices);
        EXPECT_TRUE(block.drawn);
        particlesPerBlock.push_back(block.releasedVertices / 100);
    }
    EXPECT_EQ(particlesPerBlock, (std::vector<uint32_t>{107, 107, 107, 107, 107, 107, 107, 107, 107, 37}));
    // The second particle's indices are offset by the first one's vertices.
    EXPECT_EQ(device.blocks.blocks[0].indices[300], 100);
}

TEST_F(MeshParticleTest, ABlockClosesBeforeSixteenBitIndicesWouldWrap)
{
    MeshPointer mesh = NewRingMesh(40000, 4);
    channels.sourceMask = 13;
    MeshSystem(3, {mesh.get()}).Render(0, channels);
    ASSERT_EQ(device.blocks.blocks.size(), 3u);
    for (const BlockRecordingVBO::Block& block : device.blocks.blocks)
        EXPECT_EQ(block.releasedVertices, 40000u);
}

TEST_F(MeshParticleTest, EachParticleDrawsTheMeshItsSeedPicks)
{
    MeshPointer small = NewRingMesh(3, 1);
    MeshPointer large = NewRingMesh(10, 4);
    channels.sourceMask = 13;
    MeshSystem(50, {small.get(), large.get()}).Render(0, channels);
    uint32_t expectedVertices = 0;
    for (uint32_t seed = 0; seed < 50; ++seed)
        expectedVertices += ChooseMeshParticleRecord(seed, 2) == 0 ? 3 : 10;
    ASSERT_EQ(device.blocks.blocks.size(), 1u);
    EXPECT_EQ(device.blocks.blocks[0].releasedVertices, expectedVertices);
}

TEST_F(MeshParticleTest, MeshColoursTintTheParticleColour)
{
    struct Case
    {
        bool meshHasColours;
        ColorRGBA meshColor, particleColor, expected;
    };
    const Case cases[] = {
        {true, ColorRGBA(128, 128, 128, 255), ColorRGBA(255, 255, 255, 255), ColorRGBA(128, 128, 128, 255)},
        {true, ColorRGBA(255, 0, 63, 255), ColorRGBA(200, 200, 200, 100), ColorRGBA(200, 0, 50, 100)},
        {false, ColorRGBA(), ColorRGBA(12, 34, 56, 78), ColorRGBA(12, 34, 56, 78)},
    };
    channels.sourceMask = 13;
    for (const Case& c : cases)
    {
        MeshPointer mesh = NewRingMesh(3, 1, c.meshHasColours ? &c.meshColor : nullptr);
        ParticleSystemRenderer& renderer = MeshSystem(1, {mesh.get()});
        renderer.GetParticleSystem()->GetParticles().color[0] = c.particleColor;
        device.blocks.blocks.clear();
        renderer.Render(0, channels);
        Vector3f position;
        ColorRGBA color;
        FirstVertex(position, color);
        EXPECT_EQ(color, c.expected) << c.meshHasColours << " " << int(c.meshColor.r);
    }
}

TEST_F(MeshParticleTest, ParticlesTurnAboutTheirNormalisedAxisAndScaleBySize)
{
    MeshPointer mesh = NewRingMesh(3, 1, nullptr, true);
    channels.sourceMask = 47;
    ParticleSystemRenderer& renderer = MeshSystem(1, {mesh.get()});
    renderer.Render(0, channels); // switches the axes on
    ParticleBuffer& particles = renderer.GetParticleSystem()->GetParticles();
    ASSERT_TRUE(particles.GetUsesAxisOfRotation());
    particles.axisOfRotation[0] = Vector3f(0, 0, 2);
    particles.rotation[0] = 3.14159265f;
    particles.size[0] = 2.0f;
    particles.position[0] = Vector3f(0, 5, 0);
    device.blocks.blocks.clear();
    renderer.Render(0, channels);
    ASSERT_EQ(device.blocks.blocks.size(), 1u);
    const BlockRecordingVBO::Block& block = device.blocks.blocks[0];
    EXPECT_EQ(block.channelMask, 47u);
    Vector3f position;
    Vector3f normal;
    std::memcpy(&position, block.vertices.data(), 12);
    std::memcpy(&normal, block.vertices.data() + 12, 12);
    // Vertex (1, 0, 0) turned half a turn about z, doubled, then moved up 5.
    EXPECT_NEAR(position.x, -2.0f, 1e-5f);
    EXPECT_NEAR(position.y, 5.0f, 1e-5f);
    EXPECT_NEAR(normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(normal.y, 0.0f, 1e-5f);
}
