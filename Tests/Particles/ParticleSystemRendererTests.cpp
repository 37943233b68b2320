#include "Modules/Particles/ParticleSorting.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Particles/ParticleDrawFixtures.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
struct MeshDeleter
{
    void operator()(Mesh* mesh) const { DeleteObject(mesh); }
};
using MeshPointer = std::unique_ptr<Mesh, MeshDeleter>;

// A quad (4 vertices, 6 indices) per sub-mesh, `subMeshes` of them.
MeshPointer NewQuadMesh(int subMeshes = 1)
{
    auto* mesh =
        static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    MeshGeometry geometry;
    for (int q = 0; q < subMeshes; ++q)
    {
        const float x = static_cast<float>(q);
        geometry.positions.insert(geometry.positions.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}});
        const uint16_t b = static_cast<uint16_t>(4 * q);
        geometry.subMeshes.push_back({b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)});
    }
    AssignMeshGeometry(*mesh, geometry);
    return MeshPointer(mesh);
}

std::vector<uint16_t> CachedIndices(const ParticleSystemRenderer& renderer, int slot)
{
    const DynamicArray<uint16_t>& indices = renderer.GetMeshIndices(slot);
    return std::vector<uint16_t>(indices.begin(), indices.end());
}
} // namespace

TEST(ParticleSystemRendererData, RoundTripsEveryFieldAndWritesTheFieldsAfterTheRenderer)
{
    ParticleSystemRenderer written(kMemBaseObject, ObjectCreationMode::Default);
    written.Reset();
    EXPECT_EQ(written.m_LengthScale, 2.0f);
    EXPECT_EQ(written.m_MaxParticleSize, 0.5f);
    EXPECT_EQ(written.m_NormalDirection, 1.0f);
    written.m_RenderMode = 3;
    written.m_MaxParticleSize = 0.25f;
    written.m_CameraVelocityScale = 0.125f;
    written.m_VelocityScale = 0.375f;
    written.m_LengthScale = 4.5f;
    written.m_SortingFudge = 7.0f;
    written.m_NormalDirection = 0.75f;
    written.m_SortMode = 2;
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);

    ParticleSystemRenderer read(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
    EXPECT_EQ(WriteObjectBytes(read), bytes);
    EXPECT_EQ(read.m_RenderMode, 3);
    EXPECT_EQ(read.m_LengthScale, 4.5f);
    EXPECT_EQ(read.m_SortMode, 2);
    EXPECT_EQ(read.GetSortingOffset(), 7.0f);
    EXPECT_EQ(read.GetRenderMode(), 3);
    EXPECT_EQ(read.GetBatchKind(), BatchRendererKind::Particle);

    TypeTree tree;
    GenerateTypeTree(read, tree, 0);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "ParticleSystemRenderer");
    std::vector<std::string> tail;
    for (const TypeTree& child : tree.m_Children)
        tail.emplace_back(child.m_Name.c_str());
    tail.erase(tail.begin(), tail.end() - 12);
    EXPECT_EQ(tail, (std::vector<std::string>{"m_RenderMode", "m_MaxParticleSize", "m_CameraVelocityScale",
                                              "m_VelocityScale", "m_LengthScale", "m_SortingFudge",
                                              "m_NormalDirection", "m_SortMode", "m_Mesh", "m_Mesh1", "m_Mesh2",
                                              "m_Mesh3"}));
    EXPECT_EQ(std::string(tree.m_Children.back().m_Type.c_str()), "PPtr<Mesh>");
}

TEST(ParticleSystemRendererData, ConsistencyClampsSizeAndNormalDirection)
{
    struct Case
    {
        float maxSize, normalDirection, expectedSize, expectedNormal;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {nan, -0.5f, 0.0f, 0.0f},
        {-1.0f, 1.5f, 0.0f, 1.0f},
        {0.75f, 0.25f, 0.75f, 0.25f},
    };
    for (const Case& c : cases)
    {
        ParticleSystemRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
        renderer.m_MaxParticleSize = c.maxSize;
        renderer.m_NormalDirection = c.normalDirection;
        ParticleSystemRenderer read(kMemBaseObject, ObjectCreationMode::Default);
        ReadObjectBytes(read, WriteObjectBytes(renderer));
        read.CheckConsistency();
        EXPECT_EQ(read.m_MaxParticleSize, c.expectedSize) << c.maxSize;
        EXPECT_EQ(read.m_NormalDirection, c.expectedNormal) << c.normalDirection;
    }
}

TEST(ParticleSystemRendererMeshes, TheCachePacksUsableMeshesAndConvertsStrips)
{
    MeshPointer quad = NewQuadMesh();
    MeshPointer twoParts = NewQuadMesh(2);
    MeshPointer strip = NewQuadMesh();
    const uint16_t stripIndices[] = {0, 1, 3, 2};
    ASSERT_TRUE(strip->SetSubMeshIndices(stripIndices, 4, 0, MeshTopology::TriangleStrip, Mesh::kIndices16Bit));

    ParticleSystemRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.SetMeshReference(1, PPtr<Mesh>(quad.get()));
    renderer.RebuildMeshCache();
    EXPECT_EQ(renderer.GetCachedMesh(0), quad.get());
    EXPECT_EQ(renderer.GetCachedMesh(1), nullptr);
    EXPECT_EQ(CachedIndices(renderer, 0), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));

    // Two sub-meshes: skipped, and the next usable one takes slot 0; the strip comes next.
    renderer.SetMeshReference(0, PPtr<Mesh>(twoParts.get()));
    renderer.SetMeshReference(1, PPtr<Mesh>());
    renderer.SetMeshReference(2, PPtr<Mesh>(strip.get()));
    renderer.SetMeshReference(3, PPtr<Mesh>(quad.get()));
    renderer.RebuildMeshCache();
    EXPECT_EQ(renderer.GetCachedMesh(0), strip.get());
    EXPECT_EQ(renderer.GetCachedMesh(1), quad.get());
    EXPECT_EQ(renderer.GetCachedMesh(2), nullptr);
    EXPECT_EQ(CachedIndices(renderer, 0), (std::vector<uint16_t>{0, 1, 3, 3, 1, 2}));
    EXPECT_TRUE(CachedIndices(renderer, 2).empty());
}

TEST(ParticleSystemRendererMeshes, DeletingACachedMeshClearsItsSlot)
{
    MeshPointer first = NewQuadMesh();
    MeshPointer second = NewQuadMesh();
    ParticleSystemRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.SetMeshReference(0, PPtr<Mesh>(first.get()));
    renderer.SetMeshReference(1, PPtr<Mesh>(second.get()));
    renderer.RebuildMeshCache();
    ASSERT_EQ(renderer.GetCachedMesh(0), first.get());

    // The mesh tells its users through its message table, as it does when it goes away.
    first->ReleaseDeviceResources();
    EXPECT_EQ(renderer.GetCachedMesh(0), nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(1), second.get());
    first.reset();
    renderer.RebuildMeshCache();
    EXPECT_EQ(renderer.GetCachedMesh(0), second.get());
}

TEST(ParticleSorting, ModesPutParticlesInDrawOrderAndMoveRenderDataAlong)
{
    struct Case
    {
        ParticleSortMode mode;
        std::vector<float> expectedZ;
    };
    // Particle i sits at depth z[i] with age age[i]; the view looks down -z, so the depth key
    // along the view's third row puts the farthest first.
    const float z[] = {-3.0f, -9.0f, -1.0f, -5.0f};
    const float age[] = {2.0f, 0.5f, 4.0f, 1.0f};
    Matrix4x4f view;
    view.SetScale(Vector3f(1.0f, 1.0f, 1.0f));
    const Case cases[] = {
        {ParticleSortMode::SortNone, {-3, -9, -1, -5}},
        {ParticleSortMode::SortByDistance, {-9, -5, -3, -1}},
        {ParticleSortMode::SortByAgeOldestOnTop, {-9, -5, -3, -1}}, // youngest (age 0.5) first
        {ParticleSortMode::SortByAgeYoungestOnTop, {-1, -3, -5, -9}},
        {static_cast<ParticleSortMode>(7), {-3, -9, -1, -5}},
    };
    for (const Case& c : cases)
    {
        ParticleBuffer particles;
        particles.SetParticleCount(4);
        ColorRGBA colors[4];
        float sizes[4];
        for (size_t i = 0; i < 4; ++i)
        {
            particles.position[i] = Vector3f(0, 0, z[i]);
            particles.startLifetime[i] = 10.0f;
            particles.lifetime[i] = 10.0f - age[i];
            colors[i] = ColorRGBA(static_cast<uint8_t>(-z[i]), 0, 0, 255);
            sizes[i] = z[i];
        }
        ParticleRenderData renderData;
        renderData.colors = colors;
        renderData.sizes = sizes;
        renderData.capacity = 4;
        SortParticles(view, particles, static_cast<int32_t>(c.mode), &renderData, true);
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(particles.position[i].z, c.expectedZ[i]) << static_cast<int>(c.mode) << " at " << i;
            EXPECT_EQ(sizes[i], c.expectedZ[i]);
            EXPECT_EQ(colors[i].r, static_cast<uint8_t>(-c.expectedZ[i]));
        }
    }
}

TEST(ParticleSorting, ALargeBufferSortsOutsideTheStackAndStaysAPermutation)
{
    ParticleBuffer particles;
    const size_t n = 1000;
    particles.SetParticleCount(n);
    for (size_t i = 0; i < n; ++i)
        particles.position[i] = Vector3f(0, 0, -static_cast<float>((i * 7919) % n));
    Matrix4x4f view;
    SortParticles(view, particles, static_cast<int32_t>(ParticleSortMode::SortByDistance), nullptr, false);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(particles.position[i].z, -static_cast<float>(n - 1 - i));
}

TEST_F(ParticleDrawTest, ChildSystemsWithoutARendererAddParticlesAndBoundsOnlyUntilTheyHaveOne)
{
    ParticleSystem& parent = AddSystem("Parent");
    ParticleSystem& child = AddSystem("Child", parent.GetGameObject(), false);
    ParticleSystem& grandchild = AddSystem("Grandchild", child.GetGameObject(), false);
    parent.GetGameObject()->GetTransform()->SetPosition(Vector3f(10, 0, 0));
    child.GetGameObject()->GetTransform()->SetPosition(Vector3f(10, 0, 0));
    child.GetMainState().moveWithTransform = false;
    Fill(parent, 3);
    Fill(child, 5, [](size_t) { return Vector3f(20, 4, 0); });
    Fill(grandchild, 7, [](size_t) { return Vector3f(0, 1, 0); });
    parent.GetRuntimeState().minAABB = Vector3f(-1, -1, -1);
    parent.GetRuntimeState().maxAABB = Vector3f(1, 1, 1);
    // The world-space child's box lies at x 18..22 in the world: 8..12 in the parent's frame.
    child.GetRuntimeState().minAABB = Vector3f(18, 3, -1);
    child.GetRuntimeState().maxAABB = Vector3f(22, 5, 1);
    grandchild.GetRuntimeState().minAABB = Vector3f(0, 0, 0);
    grandchild.GetRuntimeState().maxAABB = Vector3f(0, 0, 0);

    ParticleSystemRenderer& renderer = RendererOf(parent);
    EXPECT_EQ(ParticleSystemRenderer::CountParticles(parent, true), 15u);
    parent.UpdateRendererBounds();
    EXPECT_EQ(renderer.GetLocalBounds().GetMin(), Vector3f(-1, -1, -1));
    EXPECT_EQ(renderer.GetLocalBounds().GetMax(), Vector3f(12, 5, 1));
    EXPECT_TRUE(renderer.IsUpdateQueued());

    // Gathered particles are in the world: the parent's moved by its transform, the world-space
    // child's as they are.
    ParticleBuffer gathered;
    std::vector<uint8_t> block(15 * ParticleBuffer::GetMaxBytesPerParticle());
    gathered.AttachExternalStorage(block.data(), 15);
    std::vector<ColorRGBA> colors(15);
    std::vector<float> sizes(15);
    ParticleRenderData renderData{colors.data(), sizes.data(), nullptr, 15};
    size_t count = 0;
    ParticleSystemRenderer::GatherParticles(count, gathered, renderData, parent, true, false);
    EXPECT_EQ(count, 15u);
    EXPECT_EQ(gathered.position[0], Vector3f(10, 0, 0));
    EXPECT_EQ(gathered.position[3], Vector3f(20, 4, 0));
    EXPECT_EQ(gathered.position[8], Vector3f(10, 1, 0)); // the grandchild moves with its transform

    // Its own renderer takes the child's whole subtree away.
    AddComponentByName(*child.GetGameObject(), "ParticleSystemRenderer", nullptr);
    EXPECT_EQ(ParticleSystemRenderer::CountParticles(parent, true), 3u);
    parent.UpdateRendererBounds();
    EXPECT_EQ(renderer.GetLocalBounds().GetMax(), Vector3f(1, 1, 1));
}

TEST_F(ParticleDrawTest, TheFrameHandsBoundsToTheRendererWhichEntersTheScene)
{
    ParticleSystem& system = AddSystem("Effect");
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.m_RenderMode = static_cast<int32_t>(ParticleRenderMode::Stretched);
    renderer.m_VelocityScale = 0.5f;
    renderer.m_LengthScale = 0.0f;
    EXPECT_FALSE(renderer.GetVisibilitySwitch());
    system.GetInitialModule().startSize.scalar = 0.0f; // no size margin: the box is the points
    Fill(system, 1, [](size_t) { return Vector3f(1, 2, 3); });
    system.GetParticles().velocity[0] = Vector3f(4, 0, 0);
    system.BeginUpdate(false, 0.0f);
    system.UpdateBounds(system.GetParticles());
    system.EndUpdate();
    // The tail reaches 0.5 x speed 4 = 2 units behind the particle.
    EXPECT_EQ(renderer.GetLocalBounds().GetMin(), Vector3f(-1, 2, 3));
    EXPECT_EQ(renderer.GetLocalBounds().GetMax(), Vector3f(1, 2, 3));
    Renderer::RunQueuedUpdates();
    EXPECT_TRUE(renderer.GetVisibilitySwitch());
}
