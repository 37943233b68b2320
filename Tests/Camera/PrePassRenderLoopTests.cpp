// The deferred path's pure decisions: which layers get stencil bits, which bits a light tests,
// which shape a light is drawn with, the draw order of the opaque queue and the soft-shadow
// blur's parameters.
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/PrePassRenderLoop.h"
#include "Runtime/Camera/ScreenSpaceShadowBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
uint32_t LayerBits(std::initializer_list<int> layers)
{
    uint32_t bits = 0;
    for (int layer : layers)
        bits |= 1u << layer;
    return bits;
}
} // namespace

TEST(PrePassLayerStencil, TheFirstFourExcludedLayersGetBitsThreeToZeroAndTheRestNone)
{
    LayerStencilTable table;
    BuildLayerStencilTable(table, LayerBits({1, 4, 12, 30, 31}));
    EXPECT_EQ(table.count, 5);
    EXPECT_EQ(table.excludedLayers, LayerBits({1, 4, 12, 30, 31}));
    for (int layer = 0; layer < 32; ++layer)
    {
        SCOPED_TRACE(layer);
        const int expected = layer == 1 ? 3 : layer == 4 ? 2 : layer == 12 ? 1 : layer == 30 ? 0 : -1;
        EXPECT_EQ(table.stencilBit[layer], expected);
    }

    // A light sees its own layers' pixels only: it tests the bits of the layers it leaves out.
    const struct
    {
        uint32_t cullingMask;
        uint32_t bits;
    } rows[] = {
        {0xFFFFFFFFu, 0u},
        {~LayerBits({1}), 1u << 3},
        {~LayerBits({4, 30}), (1u << 2) | 1u},
        // Layer 31 has no bit left, so leaving it out tests nothing.
        {~LayerBits({31}), 0u},
        {~LayerBits({1, 4, 12, 30, 31}), 0xFu},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LightLayerStencilBits(row.cullingMask, table), row.bits) << std::hex << row.cullingMask;
}

TEST(PrePassLayerStencil, NoExcludedLayerGivesNoBits)
{
    LayerStencilTable table;
    BuildLayerStencilTable(table, 0);
    EXPECT_EQ(table.count, 0);
    EXPECT_TRUE(std::all_of(std::begin(table.stencilBit), std::end(table.stencilBit), [](int32_t b) { return b == -1; }));
}

TEST(PrePassLightShapes, SmallPointLightsGetTheIcosahedronLargeOnesTheSphereSpotsThePyramid)
{
    const struct
    {
        int32_t type;
        float height;
        bool crossesNear, crossesFar;
        PrePassLightShape shape;
    } rows[] = {
        {kLightPoint, 0.25f, false, false, PrePassLightShape::Icosahedron},
        {kLightPoint, 0.26f, false, false, PrePassLightShape::Icosphere},
        {kLightPoint, 0.5f, true, false, PrePassLightShape::Icosphere},
        {kLightSpot, 0.8f, true, false, PrePassLightShape::Pyramid},
        {kLightSpot, 0.8f, true, true, PrePassLightShape::Quad},
        {kLightPoint, 1.0f, true, true, PrePassLightShape::Quad},
        {kLightDirectional, 1.0f, false, false, PrePassLightShape::Quad},
        {kLightArea, 0.1f, false, false, PrePassLightShape::Quad},
    };
    for (const auto& row : rows)
    {
        ActiveLight light;
        light.type = row.type;
        light.screenRect = Rectf(0.1f, 0.1f, 0.2f, row.height);
        light.crossesNearPlane = row.crossesNear;
        light.crossesFarPlane = row.crossesFar;
        EXPECT_EQ(ChoosePrePassLightShape(light), row.shape) << row.type << " " << row.height;
    }
}

TEST(PrePassDrawOrder, EntriesSortByLayerOrderQueueLightmapBatchMaterialThenFarthestFirst)
{
    auto entry = [](int16_t queue, uint16_t lightmap, int32_t batch, float distance, int16_t secondary) {
        RenderQueueEntry e;
        e.queue = queue;
        e.lightmapIndex = lightmap;
        e.staticBatchKey = batch;
        e.sortDistance = distance;
        e.secondarySortKey = secondary;
        return e;
    };
    // Listed in draw order.
    std::vector<RenderQueueEntry> ordered = {
        entry(1000, 0, 0, 0.0f, 0),   entry(2000, 0, 7, 0.0f, 0),  entry(2000, 0, 3, 0.0f, 0),
        entry(2000, 0, 0, -1.0f, 0),  entry(2000, 0, 0, -5.0f, 9), entry(2000, 0, 0, -5.0f, 2),
        entry(2000, 1, 0, -9.0f, 0),  entry(2450, 0, 0, 0.0f, 0),
    };
    ordered.back().sortingKey = 1; // a higher sorting layer draws after every queue of the lower one
    std::vector<RenderQueueEntry> shuffled = {ordered[5], ordered[7], ordered[0], ordered[3],
                                              ordered[6], ordered[1], ordered[4], ordered[2]};
    std::sort(shuffled.begin(), shuffled.end(), &CompareDeferredQueueEntries);
    for (size_t i = 0; i < ordered.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(shuffled[i].queue, ordered[i].queue);
        EXPECT_EQ(shuffled[i].lightmapIndex, ordered[i].lightmapIndex);
        EXPECT_EQ(shuffled[i].staticBatchKey, ordered[i].staticBatchKey);
        EXPECT_EQ(shuffled[i].sortDistance, ordered[i].sortDistance);
        EXPECT_EQ(shuffled[i].secondarySortKey, ordered[i].secondarySortKey);
    }
    EXPECT_FALSE(CompareDeferredQueueEntries(ordered[0], ordered[0]));
}

TEST(ScreenSpaceShadowBlur, ParametersFollowTheFarPlaneTheFadeAndTheScreenArea)
{
    const ShadowBlurSetup far500 = ComputeShadowBlurSetup(500.0f, 4.0f, 2.0f, 640, 480, false);
    EXPECT_FLOAT_EQ(far500.params[0], 0.0004f);
    EXPECT_FLOAT_EQ(far500.params[1], 0.016f);
    EXPECT_EQ(far500.params[2], 0.0f);
    EXPECT_EQ(far500.params[3], 0.0f);
    const ShadowBlurSetup far1000 = ComputeShadowBlurSetup(1000.0f, 4.0f, 1.0f, 640, 480, false);
    EXPECT_FLOAT_EQ(far1000.params[0], 0.0002f);
    EXPECT_FLOAT_EQ(far1000.params[1], 0.004f);

    const struct
    {
        int32_t width, height;
        bool rotated;
        float scale, radius;
    } rows[] = {
        {640, 480, false, 1.0f, 4.0f},  {640, 480, true, 1.0f, 3.2f},  {1280, 720, false, 2.0f, 8.0f},
        {1280, 960, true, 2.0f, 6.4f},  {320, 240, false, 1.0f, 4.0f}, {800, 600, false, 1.5625f, 6.25f},
    };
    for (const auto& row : rows)
    {
        const ShadowBlurSetup setup = ComputeShadowBlurSetup(500.0f, 4.0f, 1.0f, row.width, row.height, row.rotated);
        EXPECT_NEAR(setup.screenScale, row.scale, 1e-4f) << row.width << "x" << row.height;
        EXPECT_NEAR(setup.radius, row.radius, 1e-4f) << row.width << "x" << row.height << " " << row.rotated;
    }
}
