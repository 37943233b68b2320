// The patch quadtree of one camera: which patches the level of detail draws, the level
// differences it forces across terrains, the edge masks the stitching follows, and the buffers
// its patches take from the pool and refill.
#include "Modules/Terrain/QuadTreeNodeRenderer.h"
#include "Modules/Terrain/SplatMaterials.h"
#include "Modules/Terrain/TerrainRenderer.h"
#include "Tests/Terrain/TerrainSceneFixture.h"
#include "Tools/Fixtures/CountingVBO.h"
#include "Tools/Fixtures/NamedShaders.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Assets/Material.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
class TerrainRendererTest : public TerrainSceneTest
{
public:
    void SetUp() override
    {
        TerrainSceneTest::SetUp();
        m_Shaders = std::make_unique<NamedShaders>();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 640.0f, 480.0f));
        m_Camera = &MakeCamera("Eye");
        m_Camera->SetNear(0.3f);
        m_Camera->SetFov(60.0f);
    }
    void TearDown() override
    {
        m_Renderers.clear();
        m_Camera->GetIntermediateRenderers().Clear(0);
        m_Shaders.reset();
        TerrainSceneTest::TearDown();
    }

    TerrainRenderer& MakeRenderer(TerrainData& data, const Vector3f& position = Vector3f(0, 0, 0))
    {
        m_Renderers.push_back(std::make_unique<TerrainRenderer>(PPtr<TerrainData>(&data), position, -1));
        return *m_Renderers.back();
    }

    void PlaceCamera(const Vector3f& position) { m_Camera->GetGameObject()->GetTransform()->SetPosition(position); }

    // The drawn patches of each level, finest first.
    static std::vector<int> DrawnPerLevel(TerrainRenderer& renderer)
    {
        std::vector<int> drawn(size_t(renderer.GetLevels() + 1), 0);
        for (int32_t level = 0; level <= renderer.GetLevels(); ++level)
            for (int32_t y = 0; y < (1 << (renderer.GetLevels() - level)); ++y)
                for (int32_t x = 0; x < (1 << (renderer.GetLevels() - level)); ++x)
                    if (renderer.GetPatch(x, y, level)->state == kPatchDrawn)
                        ++drawn[size_t(level)];
        return drawn;
    }

    // Every drawn patch meets drawn neighbours of its own level or one coarser: a neighbour of
    // its level that is hidden has a drawn parent.
    static int CountCracks(TerrainRenderer& renderer)
    {
        int cracks = 0;
        constexpr int32_t dx[4] = {-1, 1, 0, 0};
        constexpr int32_t dy[4] = {0, 0, 1, -1};
        for (int32_t level = 0; level <= renderer.GetLevels(); ++level)
            for (int32_t y = 0; y < (1 << (renderer.GetLevels() - level)); ++y)
                for (int32_t x = 0; x < (1 << (renderer.GetLevels() - level)); ++x)
                {
                    if (renderer.GetPatch(x, y, level)->state != kPatchDrawn)
                        continue;
                    for (int32_t d = 0; d < 4; ++d)
                    {
                        TerrainRenderer* owner = nullptr;
                        TerrainPatch* neighbor = renderer.FindPatch(x + dx[d], y + dy[d], level, owner);
                        if (neighbor == nullptr || neighbor->state != kPatchHidden)
                            continue;
                        TerrainPatch* parent = owner->GetPatch(neighbor->x / 2, neighbor->y / 2, level + 1);
                        if (parent != nullptr && parent->state != kPatchDrawn)
                            ++cracks;
                    }
                }
        return cracks;
    }

    // Draws every queued patch renderer as the camera's loop would, then clears the list.
    void DrawQueued()
    {
        IntermediateRendererList& list = m_Camera->GetIntermediateRenderers();
        const ShaderChannelMap channels;
        for (size_t i = 0; i < list.GetCount(); ++i)
            list.GetNodes()[i].renderer->Render(0, channels);
        list.Clear(0);
    }

    std::unique_ptr<NamedShaders> m_Shaders;
    Camera* m_Camera = nullptr;
    std::vector<std::unique_ptr<TerrainRenderer>> m_Renderers;
};
} // namespace

// The finest level drawn is the maximum LOD within the levels (beyond them only the root, below 0
// as 0), and a camera whose near plane is not positive draws everything at that level.
TEST_F(TerrainRendererTest, TheMaximumLODAndTheNearPlaneBoundTheLevelsDrawn)
{
    struct Case
    {
        int32_t maximumLOD;
        float pixelError;
        float nearPlane;
        std::vector<int> expected;
    };
    // Two levels: 16 patches of level 0, 4 of level 1, the root.
    const std::vector<Case> cases = {
        {99, 0.0001f, 0.3f, {0, 0, 1}},   // beyond the levels: the root only
        {-3, 0.0001f, 0.3f, {16, 0, 0}},  // negative acts as 0: every finest patch
        {0, 0.0001f, 0.3f, {16, 0, 0}},
        {1, 1000.0f, 0.0f, {0, 4, 0}},    // near plane 0: the finest allowed level, whatever the error
        {1, 1000.0f, -1.0f, {0, 4, 0}},
        {0, 1000.0f, 0.3f, {0, 0, 1}},    // a large pixel error is met by the root
    };
    TerrainData& hills = MakeHills(2);
    for (const Case& c : cases)
    {
        TerrainRenderer& renderer = MakeRenderer(hills);
        PlaceCamera(Vector3f(10.0f, 50.0f, 10.0f));
        m_Camera->SetNear(c.nearPlane);
        renderer.SelectLOD(*m_Camera, c.maximumLOD, c.pixelError, 1000.0f);
        EXPECT_EQ(DrawnPerLevel(renderer), c.expected)
            << "maximum LOD " << c.maximumLOD << ", pixel error " << c.pixelError << ", near " << c.nearPlane;
        // Selecting again from the drawn state gives the same.
        renderer.SelectLOD(*m_Camera, c.maximumLOD, c.pixelError, 1000.0f);
        EXPECT_EQ(DrawnPerLevel(renderer), c.expected);
    }
}

// A pending delayed heightmap change leaves every error infinite: such patches always split to
// the finest allowed level, and refill their vertices on every frame they are drawn.
TEST_F(TerrainRendererTest, APatchWithInfiniteErrorIsDrawnOnlyAtTheFinestLevelAndRefilledEveryFrame)
{
    TerrainData& hills = MakeHills(2);
    TerrainRenderer& renderer = MakeRenderer(hills);
    PlaceCamera(Vector3f(500.0f, 500.0f, 500.0f));
    renderer.SelectLOD(*m_Camera, 1, 1000.0f, 0.0f);
    EXPECT_EQ(DrawnPerLevel(renderer), (std::vector<int>{0, 0, 1}));
    renderer.RenderStep(m_Camera, 0, false, nullptr);
    TerrainPatch& root = *renderer.GetPatch(0, 0, 2);
    root.flags &= uint8_t(~(kPatchRefillVertices | kPatchReuploadIndices));
    renderer.RenderStep(m_Camera, 0, false, nullptr);
    EXPECT_EQ(root.flags & kPatchRefillVertices, 0) << "a finite error refills nothing while drawn";

    const Heightmap& heightmap = hills.GetHeightmap();
    std::vector<int16_t> heights(heightmap.GetRawHeights().begin(), heightmap.GetRawHeights().end());
    hills.GetHeightmap().SetRawHeights(heights.data(), heights.size());
    renderer.RecomputeErrors();
    ASSERT_TRUE(std::isinf(root.error));
    renderer.SelectLOD(*m_Camera, 1, 1000.0f, 0.0f);
    EXPECT_EQ(DrawnPerLevel(renderer), (std::vector<int>{0, 4, 0}));
    renderer.RenderStep(m_Camera, 0, false, nullptr);
    TerrainPatch& corner = *renderer.GetPatch(0, 0, 1);
    for (int frame = 0; frame < 3; ++frame)
    {
        corner.flags &= uint8_t(~(kPatchRefillVertices | kPatchReuploadIndices));
        renderer.SelectLOD(*m_Camera, 1, 1000.0f, 0.0f);
        renderer.RenderStep(m_Camera, 0, false, nullptr);
        EXPECT_NE(corner.flags & kPatchRefillVertices, 0) << "frame " << frame;
        EXPECT_EQ(corner.flags & kPatchReuploadIndices, 0) << "the mask stayed";
    }
}

// A terrain drawn at its finest level beside one that would draw its root: the neighbour's
// region next to the border is split so that no drawn patch meets one two levels coarser, and
// the edge masks stitch exactly the edges that meet a coarser patch.
TEST_F(TerrainRendererTest, ARegionTwoLevelsCoarserThanADrawnNeighbourIsSplitAlsoInTheNeighbouringTerrain)
{
    TerrainData& hills = MakeHills(2);
    TerrainRenderer& west = MakeRenderer(hills);
    TerrainRenderer& east = MakeRenderer(hills, Vector3f(64.0f, 0.0f, 0.0f));
    west.SetNeighbors(nullptr, nullptr, &east, nullptr);
    east.SetNeighbors(&west, nullptr, nullptr, nullptr);
    PlaceCamera(Vector3f(32.0f, 60.0f, 32.0f));
    west.SelectLOD(*m_Camera, 0, 0.0001f, 1000.0f);
    east.SelectLOD(*m_Camera, 2, 0.0001f, 1000.0f);
    ASSERT_EQ(DrawnPerLevel(east), (std::vector<int>{0, 0, 1}));
    EXPECT_GT(CountCracks(west), 0) << "without the enforcement the finest patches meet the root";

    west.EnforceLevelDifference();
    east.EnforceLevelDifference();
    EXPECT_EQ(CountCracks(west), 0);
    EXPECT_EQ(CountCracks(east), 0);
    // The root was split: its four level-1 children are drawn.
    EXPECT_EQ(DrawnPerLevel(east), (std::vector<int>{0, 4, 0}));
    EXPECT_EQ(DrawnPerLevel(west), (std::vector<int>{16, 0, 0}));

    west.RenderStep(m_Camera, 0, false, nullptr);
    east.RenderStep(m_Camera, 0, false, nullptr);
    constexpr int32_t kLeft = 1, kRight = 2, kTop = 4, kBottom = 8;
    // West's patches on its east border meet a coarser patch to the right; inside, every edge
    // meets one of their own level; at the outer borders there is no neighbour.
    EXPECT_EQ(west.GetPatch(3, 1, 0)->edgeMask, kLeft | kTop | kBottom);
    EXPECT_EQ(west.GetPatch(1, 1, 0)->edgeMask, kLeft | kRight | kTop | kBottom);
    EXPECT_EQ(west.GetPatch(0, 0, 0)->edgeMask, kLeft | kRight | kTop | kBottom);
    // East's level-1 patches meet west's finer (split) level-1 region and each other.
    EXPECT_EQ(east.GetPatch(0, 0, 1)->edgeMask, kLeft | kRight | kTop | kBottom);
    EXPECT_EQ(east.GetPatch(1, 1, 1)->edgeMask, kLeft | kRight | kTop | kBottom);
}

// Patch buffers come from the pool last in first out, are refilled only when their dirty bits
// ask, and a patch drawn where its children were takes the buffer its last child gave back.
TEST_F(TerrainRendererTest, BuffersComeBackLastInFirstOutAndAreRefilledOnlyOnTheirDirtyBits)
{
    TerrainData& hills = MakeHills(2);
    TerrainRenderer& renderer = MakeRenderer(hills);
    std::array<CountingVBO, 20> buffers;
    for (CountingVBO& buffer : buffers)
    {
        TerrainPatch holder;
        holder.vbo = &buffer;
        renderer.ReturnBuffer(holder);
    }
    ASSERT_EQ(renderer.GetFreeBufferCount(), buffers.size());
    PlaceCamera(Vector3f(32.0f, 60.0f, 32.0f));

    renderer.SelectLOD(*m_Camera, 0, 0.0001f, 0.0f);
    renderer.RenderStep(m_Camera, 0, false, nullptr);
    ASSERT_EQ(m_Camera->GetIntermediateRenderers().GetCount(), 16u);
    DrawQueued();
    EXPECT_EQ(renderer.GetFreeBufferCount(), 4u);
    // The first patch drawn took the buffer returned last.
    EXPECT_EQ(renderer.GetPatch(0, 0, 0)->vbo, &buffers[19]);
    for (size_t i = 4; i < buffers.size(); ++i)
    {
        EXPECT_EQ(buffers[i].vertexUploads, 1) << i;
        EXPECT_EQ(buffers[i].indexUploads, 1) << i;
        EXPECT_EQ(buffers[i].draws, 1) << i;
        EXPECT_GT(buffers[i].lastIndexCount, 0) << i;
    }

    renderer.SelectLOD(*m_Camera, 0, 0.0001f, 0.0f);
    renderer.RenderStep(m_Camera, 0, false, nullptr);
    DrawQueued();
    for (size_t i = 4; i < buffers.size(); ++i)
    {
        EXPECT_EQ(buffers[i].vertexUploads, 1) << "nothing changed, nothing refilled: " << i;
        EXPECT_EQ(buffers[i].indexUploads, 1) << i;
        EXPECT_EQ(buffers[i].draws, 2) << i;
    }

    // The root alone: the children's sixteen buffers go back, the last of them given back
    // (patch (3, 3) of level 0, released last) is the root's, refilled.
    auto* lastChildBuffer = static_cast<CountingVBO*>(renderer.GetPatch(3, 3, 0)->vbo);
    renderer.SelectLOD(*m_Camera, 2, 0.0001f, 0.0f);
    renderer.RenderStep(m_Camera, 0, false, nullptr);
    EXPECT_EQ(renderer.GetFreeBufferCount(), 20u);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(renderer.GetPatch(x, y, 0)->vbo, nullptr);
    DrawQueued();
    EXPECT_EQ(renderer.GetPatch(0, 0, 2)->vbo, lastChildBuffer);
    EXPECT_EQ(lastChildBuffer->vertexUploads, 2);
    EXPECT_EQ(lastChildBuffer->indexUploads, 2);
    EXPECT_EQ(renderer.GetFreeBufferCount(), 19u);
    // The renderer gives its buffers back to the device when it goes; these are the test's.
    for (size_t i = 0; i < buffers.size(); ++i)
        renderer.TakeBuffer();
    renderer.GetPatch(0, 0, 2)->vbo = nullptr;
}

// Near patches draw with the splat materials (one renderer per pass), those beyond the basemap
// distance with the base map material; a distance of 0 draws every patch with the base map.
TEST_F(TerrainRendererTest, TheBasemapDistanceChoosesBetweenSplatAndBaseMapMaterials)
{
    TerrainData& hills = MakeHills(2);
    hills.GetSplatDatabase().RecalculateBasemapIfDirty();
    TerrainRenderer& renderer = MakeRenderer(hills);
    PlaceCamera(Vector3f(32.0f, 60.0f, 32.0f));
    const auto queuedMaterials = [&] {
        std::vector<int32_t> materials;
        IntermediateRendererList& list = m_Camera->GetIntermediateRenderers();
        for (size_t i = 0; i < list.GetCount(); ++i)
            materials.push_back(list.GetNodes()[i].renderer->GetMaterial(0).GetInstanceID());
        list.Clear(0);
        return materials;
    };
    renderer.SelectLOD(*m_Camera, 0, 0.0001f, 0.0f);
    renderer.RenderStep(m_Camera, 3, true, nullptr);
    Material* basemap = renderer.GetSplatMaterials().GetBasemapMaterial(nullptr);
    ASSERT_NE(basemap, nullptr);
    EXPECT_EQ(queuedMaterials(), std::vector<int32_t>(16, basemap->GetInstanceID()));

    renderer.SelectLOD(*m_Camera, 0, 0.0001f, std::numeric_limits<float>::max());
    renderer.RenderStep(m_Camera, 3, true, nullptr);
    int32_t passes = 0;
    Material* const* splats = renderer.GetSplatMaterials().GetSplatMaterials(nullptr, passes);
    ASSERT_EQ(passes, 1) << "no layers still draw one pass";
    EXPECT_EQ(queuedMaterials(), std::vector<int32_t>(16, splats[0]->GetInstanceID()));
}

// A property block set on a patch renderer (as a script's on its terrain) reaches the device
// before the patch draws; a renderer without one sends none.
TEST_F(TerrainRendererTest, APatchRenderersCustomPropertiesReachTheDeviceBeforeItsDraw)
{
    struct PropertyDevice : RecordingGfxDevice
    {
        void SetMaterialProperties(const MaterialPropertyBlock& block) override
        {
            GfxDevice::SetMaterialProperties(block);
            ASSERT_EQ(block.descriptorCount, 3u);
            tints.push_back(block.values[block.descriptors[2]][1]);
            drawsBefore.push_back(buffer->draws);
        }
        CountingVBO* buffer = nullptr;
        std::vector<float> tints;
        std::vector<int> drawsBefore;
    };
    PropertyDevice device;
    CountingVBO buffer;
    device.buffer = &buffer;
    GfxDevice* previous = GetCurrentGfxDevice();
    SetCurrentGfxDevice(&device);

    TerrainData& hills = MakeHills(1);
    TerrainRenderer& renderer = MakeRenderer(hills);
    TerrainPatch holder;
    holder.vbo = &buffer;
    renderer.ReturnBuffer(holder);
    PlaceCamera(Vector3f(16.0f, 60.0f, 16.0f));
    const CustomPropertyRecord tint{FastPropertyName::FromString("_Tint"), 1, 4, 0};
    const float values[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (const bool withProperties : {true, false})
    {
        renderer.SelectLOD(*m_Camera, 99, 1.0f, 0.0f);
        renderer.RenderStep(m_Camera, 0, false, nullptr);
        IntermediateRendererList& list = m_Camera->GetIntermediateRenderers();
        ASSERT_EQ(list.GetCount(), 1u);
        auto* node = static_cast<IntermediateRenderer*>(list.GetNodes()[0].renderer);
        if (withProperties)
        {
            node->SetPropertyStorage(&tint, 1, values, 4);
            node->SetCustomProperties(&node->GetPropertyStorage());
        }
        DrawQueued();
    }
    EXPECT_EQ(device.tints, std::vector<float>{0.5f});
    EXPECT_EQ(device.drawsBefore, std::vector<int>{0});
    EXPECT_EQ(buffer.draws, 2);
    // The buffer is the test's: the renderer must not give it to the device when it goes.
    renderer.GetPatch(0, 0, 1)->vbo = nullptr;
    SetCurrentGfxDevice(previous);
}
