#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Renderers/DrawMesh.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tests/Renderers/RendererFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace mesh_renderer_tests
{
// Hand-over, cached mesh and the pre-scaled copy ------------------------------------------------

TEST_F(RendererTest, AddingARendererLaterReceivesTheFiltersMesh)
{
    Mesh* mesh = MakeMesh(QuadGeometry());
    GameObject* gameObject = Make<GameObject>();
    Transform* transform = Make<Transform>();
    MeshFilter* filter = Make<MeshFilter>();
    gameObject->AddComponentEntry(transform);
    gameObject->AddComponentEntry(filter);
    filter->SetSharedMesh(PPtr<Mesh>(mesh));
    gameObject->Awaken(AwakeMode::LoadedOnDemand);
    transform->Awaken(AwakeMode::LoadedOnDemand);
    filter->Awaken(AwakeMode::LoadedOnDemand);
    gameObject->SetActive(true);

    MeshRenderer* renderer = Make<MeshRenderer>();
    gameObject->AddComponentInternal(renderer);
    EXPECT_EQ(renderer->GetSharedMesh(), PPtr<Mesh>(mesh));
    EXPECT_EQ(renderer->GetMeshForRendering(), mesh);

    // Taking the mesh away leaves nothing to draw.
    filter->SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(renderer->GetMeshForRendering(), nullptr);
}

TEST_F(RendererTest, ADestroyedMeshIsForgotten)
{
    MeshPointer mesh = NewTwoQuadMesh();
    mesh->Awaken(AwakeMode::CreatedFromCode);
    MeshRenderer* renderer = MakeMeshObject(mesh.get());
    EXPECT_EQ(renderer->GetCachedMesh(), mesh.get());
    mesh.reset();
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);
    EXPECT_EQ(renderer->GetMeshForRendering(), nullptr);
}

TEST_F(RendererTest, NonUniformScaleDrawsAPreScaledCopyRebuiltOnlyWhenNeeded)
{
    Mesh* mesh = MakeMesh(QuadGeometry(2.0f));
    MeshRenderer* renderer = MakeMeshObject(mesh, true, Vector3f(0, 0, 0), Vector3f(2, 1, 1));
    Transform* transform = renderer->GetGameObject()->GetTransform();
    auto firstX = [](Mesh* drawn) { return drawn->GetVertexData().ChannelBegin<Vector3f>(0)[1].x; };

    Mesh* copy = renderer->GetMeshForRendering();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, mesh);
    EXPECT_FLOAT_EQ(firstX(copy), 2.0f); // vertex (1, -1) scaled by 2 along x

    struct Step
    {
        const char* what;
        Vector3f scale;
        bool modifyMesh;
        float expectedX; // 0: the copy is freed and the mesh itself is drawn
    };
    const Step steps[] = {
        {"a change under the tolerance keeps the copy", {2.000005f, 1, 1}, false, 2.0f},
        {"a larger change rebuilds it", {2.5f, 1, 1}, false, 2.5f},
        {"a changed mesh rebuilds it", {2.5f, 1, 1}, true, 2.5f},
        {"uniform scale frees it", {3, 3, 3}, false, 0.0f},
        {"non-uniform again makes a new one", {1, 4, 1}, false, 1.0f},
    };
    for (const Step& step : steps)
    {
        if (step.modifyMesh)
        {
            mesh->GetVertexData().ChannelBegin<Vector3f>(0)[1].x = 1.5f;
            mesh->MarkModified(1, false);
        }
        transform->SetLocalScale(step.scale);
        Mesh* drawn = renderer->GetMeshForRendering();
        if (step.expectedX == 0.0f)
        {
            EXPECT_EQ(drawn, mesh) << step.what;
            EXPECT_EQ(renderer->GetScaledMesh(), nullptr) << step.what;
            continue;
        }
        ASSERT_NE(drawn, mesh) << step.what;
        const float sourceX = mesh->GetVertexData().ChannelBegin<Vector3f>(0)[1].x;
        EXPECT_FLOAT_EQ(firstX(drawn), step.expectedX * sourceX) << step.what;
    }
}

TEST_F(RendererTest, StaticallyBatchedBoundsCoverTheSubsetSubMeshesClamped)
{
    MeshGeometry geometry;
    for (int s = 0; s < 3; ++s)
    {
        const float x = 10.0f * float(s);
        const uint16_t b = static_cast<uint16_t>(3 * s);
        geometry.positions.insert(geometry.positions.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
        geometry.subMeshes.push_back({b, uint16_t(b + 1), uint16_t(b + 2)});
    }
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(geometry));
    renderer->SetMaterialCount(2);
    renderer->SetSubsetIndex(0, 2);
    renderer->SetSubsetIndex(1, 0);
    EXPECT_FLOAT_EQ(renderer->GetWorldAABB().GetMin().x, 0.0f);
    EXPECT_FLOAT_EQ(renderer->GetWorldAABB().GetMax().x, 21.0f);

    // An index past the table (from a damaged file) takes the last sub-mesh, as drawing does.
    renderer->SetSubsetIndex(1, 9);
    EXPECT_FLOAT_EQ(renderer->GetWorldAABB().GetMin().x, 20.0f);
    EXPECT_FLOAT_EQ(renderer->GetWorldAABB().GetMax().x, 21.0f);
    EXPECT_EQ(GetSubMeshClamped(*renderer->GetCachedMesh(), 9), &renderer->GetCachedMesh()->GetSubMesh(2));
}

// Batches on the recording device ---------------------------------------------------------------

// Counts the single draws that reach mesh vertex buffers.
class CountingVBO : public RecordingVBO
{
public:
    explicit CountingVBO(int& draws) : m_Draws(draws) {}
    void DrawIndexRange(const ShaderChannelMap&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override
    {
        ++m_Draws;
    }

private:
    int& m_Draws;
};

class CountingDevice : public RecordingGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        auto* vbo = new CountingVBO(singleDraws);
        LinkVertexBuffer(*vbo);
        return vbo;
    }
    int singleDraws = 0;
};

class MeshBatch : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        m_Previous = GetCurrentGfxDevice();
        SetCurrentGfxDevice(&device);
        m_Channels.Bind(0, StandardInputForChannel(0));
        m_Channels.Bind(2, StandardInputForChannel(2));
        m_Pass.flags = 1;
        m_Pass.channels = &m_Channels;
    }
    void TearDown() override
    {
        RendererTest::TearDown();
        SetCurrentGfxDevice(m_Previous);
    }

    // A mesh of `vertices` vertices and `triangles` triangles that together use every vertex.
    Mesh* MakeStrip(uint32_t vertices, uint32_t triangles)
    {
        MeshGeometry geometry;
        for (uint32_t v = 0; v < vertices; ++v)
            geometry.positions.push_back(Vector3f(float(v), float(v % 2), 0));
        geometry.colors.assign(vertices, ColorRGBA(255, 0, 0));
        geometry.subMeshes.emplace_back();
        for (uint32_t t = 0; t < triangles; ++t)
            for (uint32_t k = 0; k < 3; ++k)
                geometry.subMeshes.back().push_back(
                    static_cast<uint16_t>(k == 2 ? vertices - 1 : (t + k) % vertices));
        return MakeMesh(geometry);
    }

    void Draw(const std::vector<BatchInstance>& entries)
    {
        device.GetFrameStats().ResetFrame();
        device.singleDraws = 0;
        MeshRenderer::RenderBatch(entries.data(), entries.size(), m_Pass);
    }

    static std::vector<BatchInstance> Entries(MeshRenderer* renderer, size_t count, int32_t transformType = 0)
    {
        std::vector<BatchInstance> entries(count);
        for (size_t i = 0; i < count; ++i)
        {
            entries[i].world.SetTranslate(Vector3f(float(i), 0, 0));
            entries[i].renderer = renderer;
            entries[i].subMeshIndex = 0;
            entries[i].transformType = transformType;
        }
        return entries;
    }

    CountingDevice device;
    ShaderChannelMap m_Channels;
    MaterialPass m_Pass;

private:
    GfxDevice* m_Previous = nullptr;
};

TEST(MeshRendererDynamicBatching, SmallMeshesWithFewChannelsQualify)
{
    struct Case
    {
        uint32_t vertices;
        uint32_t channelMask;
        bool batchable;
    };
    MeshPointer mesh = NewTwoQuadMesh();
    const Case cases[] = {
        {300, 0b000111, true},   // 900 channel values
        {301, 0b000111, false},  // too many vertices
        {300, 0b001111, false},  // 1200 channel values
        {225, 0b001111, true},   // 900 again
        {0, 0b111111, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeshRenderer::CanDynamicBatch(*mesh, c.channelMask, c.vertices), c.batchable) << c.vertices;
    mesh->SetStreamCompression(1);
    EXPECT_FALSE(MeshRenderer::CanDynamicBatch(*mesh, 1, 4));
}

TEST_F(MeshBatch, SmallMeshesOfOneTransformTypeFormOneDynamicBatch)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    Draw(Entries(renderer, 3));
    EXPECT_EQ(device.Dynamic().draws, 1);
    EXPECT_EQ(device.Dynamic().releasedVertices, 12u);
    EXPECT_EQ(device.Dynamic().releasedIndices, 18u);
    EXPECT_EQ(device.GetFrameStats().batches, 1);
    EXPECT_EQ(device.GetFrameStats().batchedDrawCalls, 3);
    EXPECT_EQ(device.singleDraws, 0);
    // Vertices went into world space: the third quad is offset by 2 along x.
    float x;
    std::memcpy(&x, &device.Dynamic().vertices[8 * GetDefaultVertexStride(device.Dynamic().acquiredMask)], 4);
    EXPECT_FLOAT_EQ(x, 2.0f - 0.5f);
}

TEST_F(MeshBatch, EntriesOfDifferentTransformTypesNeverShareABatch)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    std::vector<BatchInstance> entries = Entries(renderer, 4);
    entries[2].transformType = entries[3].transformType = kUniformScaleTransform;
    Draw(entries);
    EXPECT_EQ(device.Dynamic().draws, 2);
    EXPECT_EQ(device.GetFrameStats().batches, 2);
    // The uniformly scaled run is drawn as non-uniform: its merged vertices carry the scale.
    EXPECT_EQ(device.scaleKind, kNonUniformScaleTransform);

    // Alternating types leave runs of one, drawn singly.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].transformType = static_cast<int32_t>(i % 2);
    Draw(entries);
    EXPECT_EQ(device.GetFrameStats().batches, 0);
    EXPECT_EQ(device.singleDraws, 4);
}

TEST_F(MeshBatch, BatchesStayWithinTheirVertexAndIndexLimits)
{
    struct Case
    {
        const char* what;
        uint32_t vertices, triangles;
        size_t entries;
        int batches, singles;
        int firstBatchMeshes;
    };
    const Case cases[] = {
        // 218 x 300 = 65400 vertices; one more would reach 65536.
        {"vertex limit", 300, 2, 219, 1, 1, 218},
        // 53 x 600 = 31800 indices; one more would pass 32000.
        {"index limit", 100, 200, 55, 2, 0, 53},
        // 301 vertices are too many for one mesh.
        {"large meshes", 301, 2, 3, 0, 3, 0},
    };
    for (const Case& c : cases)
    {
        MeshRenderer* renderer = MakeMeshObject(MakeStrip(c.vertices, c.triangles));
        Draw(Entries(renderer, c.entries));
        EXPECT_EQ(device.GetFrameStats().batches, c.batches) << c.what;
        EXPECT_EQ(device.singleDraws, c.singles) << c.what;
        if (c.firstBatchMeshes != 0)
        {
            EXPECT_EQ(device.GetFrameStats().batchedDrawCalls, static_cast<int>(c.entries) - c.singles) << c.what;
        }
        renderer->SetEnabled(false);
    }
}

TEST_F(MeshBatch, EntriesWithoutAMeshAreSkippedAndTheRestStillBatch)
{
    MeshRenderer* shown = MakeMeshObject(MakeMesh(QuadGeometry()));
    MeshRenderer* empty = MakeMeshObject(nullptr);
    std::vector<BatchInstance> entries = Entries(shown, 4);
    entries[1].renderer = empty;
    Draw(entries);
    EXPECT_EQ(device.singleDraws, 1); // the first, alone before the gap
    EXPECT_EQ(device.GetFrameStats().batches, 1);
    EXPECT_EQ(device.GetFrameStats().batchedDrawCalls, 2);
}

TEST_F(MeshBatch, WithDynamicBatchingOffEveryEntryIsDrawnSingly)
{
    BuildSettings* settings = Make<BuildSettings>();
    settings->enableDynamicBatching = false;
    SetGlobalManager(kBuildSettingsSlot, settings);
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    Draw(Entries(renderer, 3));
    SetGlobalManager(kBuildSettingsSlot, nullptr);
    EXPECT_EQ(device.GetFrameStats().batches, 0);
    EXPECT_EQ(device.singleDraws, 3);
}

TEST_F(MeshBatch, StaticRunsMergeConsecutiveSubMeshesUpToTheIndexLimit)
{
    // Two strip sub-meshes of one combined mesh: 24575 + 1 and then 24573 + 3 indices fill the
    // device's 49152 exactly; one index more splits them.
    struct Case
    {
        uint32_t secondCount;
        int batches, singles;
    };
    for (const Case& c : {Case{24573, 1, 0}, Case{24574, 0, 2}})
    {
        MeshPointer combined = NewMesh("Combined");
        MeshGeometry geometry;
        geometry.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        geometry.colors.assign(4, ColorRGBA(0, 255, 0));
        AssignMeshGeometry(*combined, geometry);
        combined->SetSubMeshCount(2, false);
        for (uint32_t s = 0; s < 2; ++s)
        {
            std::vector<uint16_t> strip(s == 0 ? 24575 : c.secondCount);
            for (size_t i = 0; i < strip.size(); ++i)
                strip[i] = static_cast<uint16_t>(i % 4);
            ASSERT_TRUE(combined->SetSubMeshIndices(strip.data(), static_cast<uint32_t>(strip.size()), s,
                                                    MeshTopology::TriangleStrip, Mesh::kIndices16Bit));
        }
        combined->Awaken(AwakeMode::CreatedFromCode);
        MeshRenderer* first = MakeMeshObject(combined.get());
        MeshRenderer* second = MakeMeshObject(combined.get());
        first->SetSubsetIndex(0, 0);
        second->SetSubsetIndex(0, 1);
        ASSERT_NE(first->GetStaticBatchKey(), 0u);
        std::vector<BatchInstance> entries = Entries(first, 2);
        entries[1].renderer = second;
        entries[1].subMeshIndex = 1;
        Draw(entries);
        EXPECT_EQ(device.GetFrameStats().batches, c.batches) << c.secondCount;
        EXPECT_EQ(device.singleDraws, c.singles) << c.secondCount;
        if (c.batches == 1)
        {
            EXPECT_EQ(device.GetFrameStats().batchedDrawCalls, 2);
            EXPECT_LE(static_cast<CountingVBO*>(combined->PeekVertexBuffer())->drawnIndices.size(), 49152u);
        }
        first->SetEnabled(false);
        second->SetEnabled(false);
        m_Made.DeleteAll();
    }
}

TEST_F(MeshBatch, ASingleDrawUsesTheEntrysMatrixAndTheRemeberedInverseScale)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    device.SetBuiltinScale(0.25f);
    std::vector<BatchInstance> entries = Entries(renderer, 1, kNonUniformScaleTransform);
    entries[0].world.SetTranslate(Vector3f(0, 7, 0));
    Draw(entries);
    EXPECT_EQ(device.singleDraws, 1);
    EXPECT_FLOAT_EQ(device.world.m_Data[13], 7.0f);
    EXPECT_EQ(device.scaleKind, kNonUniformScaleTransform);
    EXPECT_FLOAT_EQ(device.GetBuiltinParamValues().scale[3], 0.25f);
}

TEST_F(MeshBatch, DrawMeshWithMatrixPutsTheDeviceMatricesBack)
{
    Mesh* mesh = MakeMesh(QuadGeometry());
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -5));
    device.SetViewMatrix(view);
    device.SetWorldMatrix(Matrix4x4f());
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(3, 0, 0));
    device.singleDraws = 0;
    DrawMeshWithMatrix(m_Channels, *mesh, matrix, -1, 0);
    EXPECT_EQ(device.singleDraws, 1);
    EXPECT_FLOAT_EQ(device.world.m_Data[12], 0.0f);
    EXPECT_FLOAT_EQ(device.view.m_Data[14], -5.0f);
}
} // namespace mesh_renderer_tests
