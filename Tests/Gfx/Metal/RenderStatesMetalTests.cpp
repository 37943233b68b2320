// Render state objects of the Metal device: interning, dirty tracking, the depth-stencil cache
// and what a draw sends the encoder, read from the command buffer's log.
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Runtime/Gfx/Metal/RenderStateTablesMetal.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"

namespace RenderStatesMetalTests
{
bool g_System81 = true;

class MetalRenderStateTest : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        g_System81 = true;
        AppShellMetalHooks hooks = GetAppShellMetalHooks();
        hooks.systemVersionFlag = [] { return g_System81; };
        SetAppShellMetalHooks(hooks);
    }

    // A pass's states: the ones the shader passes always set before a draw.
    void SetPassStates(const GfxRasterState& raster = GfxRasterState(), const GfxDepthState& depth = GfxDepthState(),
                       const GfxStencilState& stencil = GfxStencilState(), int stencilRef = 0)
    {
        Device().SetBlendState(Device().CreateBlendState(GfxBlendState()), 0.5f);
        Device().SetDepthState(Device().CreateDepthState(depth));
        Device().SetStencilState(Device().CreateStencilState(stencil), stencilRef);
        Device().SetRasterState(Device().CreateRasterState(raster));
    }

    // Draws one quad; the records the draw added to the frame's command buffer, up to and
    // including the draw.
    std::vector<MTLCommandRecord> DrawQuad()
    {
        const size_t before = CurrentRecords().size();
        Device().ImmediateBegin(GfxPrimitiveType::Quads);
        for (int corner = 0; corner < 4; ++corner)
            Device().ImmediateVertex(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, 0.0f);
        Device().ImmediateEnd();
        const std::vector<MTLCommandRecord>& records = CurrentRecords();
        return std::vector<MTLCommandRecord>(records.begin() + static_cast<ptrdiff_t>(before), records.end());
    }
};

TEST_F(MetalRenderStateTest, EqualDescriptionsShareOneObjectAndOneByteMakesAnother)
{
    GfxBlendState blend;
    GfxBlendState otherBlend;
    otherBlend.renderTargetWriteMask = 14;
    EXPECT_EQ(Device().CreateBlendState(blend), Device().CreateBlendState(GfxBlendState()));
    EXPECT_NE(Device().CreateBlendState(blend), Device().CreateBlendState(otherBlend));

    GfxDepthState depth;
    GfxDepthState otherDepth;
    otherDepth.depthWrite = false;
    EXPECT_EQ(Device().CreateDepthState(depth), Device().CreateDepthState(GfxDepthState()));
    EXPECT_NE(Device().CreateDepthState(depth), Device().CreateDepthState(otherDepth));

    GfxStencilState stencil;
    GfxStencilState otherStencil;
    otherStencil.writeMask = 0x7F;
    EXPECT_EQ(Device().CreateStencilState(stencil), Device().CreateStencilState(GfxStencilState()));
    EXPECT_NE(Device().CreateStencilState(stencil), Device().CreateStencilState(otherStencil));

    GfxRasterState raster;
    GfxRasterState otherRaster;
    otherRaster.depthBias = 1;
    const DeviceRasterState* first = Device().CreateRasterState(raster);
    EXPECT_EQ(first, Device().CreateRasterState(GfxRasterState()));
    EXPECT_NE(first, Device().CreateRasterState(otherRaster));
    EXPECT_EQ(first->sourceState.cullMode, 2) << "the device keeps its own copy of the description";
}

TEST_F(MetalRenderStateTest, OnlyChangesSetTheDirtyBytes)
{
    BeginShellFrame();
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    SetPassStates();
    DrawQuad();
    EXPECT_FALSE(Device().IsRasterDirty());
    EXPECT_FALSE(Device().IsDepthStencilDirty());

    Device().SetRasterState(Device().CreateRasterState(GfxRasterState()));
    Device().SetDepthState(Device().CreateDepthState(GfxDepthState()));
    Device().SetStencilState(Device().CreateStencilState(GfxStencilState()), 0);
    Device().SetWireframe(false);
    Device().SetUserBackfaceMode(false);
    EXPECT_FALSE(Device().IsRasterDirty());
    EXPECT_FALSE(Device().IsDepthStencilDirty());

    Device().SetStencilState(Device().CreateStencilState(GfxStencilState()), 3);
    EXPECT_TRUE(Device().IsDepthStencilDirty()) << "a new stencil reference";
    Device().SetWireframe(true);
    EXPECT_TRUE(Device().IsRasterDirty());
    EXPECT_TRUE(Device().GetWireframe());

    const std::vector<MTLCommandRecord> draw = DrawQuad();
    const std::vector<MTLCommandRecord> references = OfKind(draw, MTLCommandKind::SetStencilReference);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0].index, 3u);
    const std::vector<MTLCommandRecord> fills = OfKind(draw, MTLCommandKind::SetTriangleFillMode);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].index, static_cast<uint32_t>(MTLTriangleFillMode::Lines));
    EndShellFrame();
}

TEST_F(MetalRenderStateTest, DepthStencilStatesAreLabelledInCreationOrderAndCachedPerFlip)
{
    GfxDepthState lessWrite;
    lessWrite.depthFunc = 2;
    const DeviceDepthState* depthA = Device().CreateDepthState(GfxDepthState());
    const DeviceDepthState* depthB = Device().CreateDepthState(lessWrite);
    const DeviceStencilState* stencil = Device().CreateStencilState(GfxStencilState());

    MTLDepthStencilState* first = Device().GetDepthStencilState(depthA, stencil, false);
    MTLDepthStencilState* second = Device().GetDepthStencilState(depthB, stencil, false);
    MTLDepthStencilState* flipped = Device().GetDepthStencilState(depthA, stencil, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(first->label(), "DepthState_#0");
    EXPECT_EQ(second->label(), "DepthState_#1");
    EXPECT_EQ(flipped->label(), "DepthState_#2");
    EXPECT_EQ(Device().GetDepthStencilState(depthA, stencil, false), first);
    EXPECT_EQ(Device().GetDepthStencilState(depthA, stencil, true), flipped);
    EXPECT_EQ(Device().GetDepthStencilStateCount(), 3u);
    EXPECT_EQ(first->settings().depthCompareFunction, MTLCompareFunction::LessEqual);
    EXPECT_TRUE(first->settings().depthWriteEnabled);
    EXPECT_EQ(second->settings().depthCompareFunction, MTLCompareFunction::Less);
}

TEST_F(MetalRenderStateTest, StencilFacesFollowTheCompareFunctionsAndTheSystemVersion)
{
    const struct
    {
        const char* name;
        int32_t frontCompare, backCompare;
        bool system81, flip;
        bool front, back;
        MTLCompareFunction frontFace, backFace;
    } rows[] = {
        {"back only", 0, 8, true, false, false, true, MTLCompareFunction::Always, MTLCompareFunction::Always},
        {"8.1 keeps the faces when flipped", 3, 6, true, true, true, true, MTLCompareFunction::Equal,
         MTLCompareFunction::NotEqual},
        {"below 8.1 unflipped", 3, 6, false, false, true, true, MTLCompareFunction::Equal, MTLCompareFunction::NotEqual},
        {"below 8.1 flipped swaps", 3, 6, false, true, true, true, MTLCompareFunction::NotEqual,
         MTLCompareFunction::Equal},
        {"below 8.1 flipped, front only", 3, 0, false, true, false, true, MTLCompareFunction::Always,
         MTLCompareFunction::Equal},
    };
    for (const auto& row : rows)
    {
        g_System81 = row.system81;
        GfxStencilState description;
        description.stencilEnable = true;
        description.readMask = 0x0F;
        description.writeMask = 0xF0;
        description.stencilFuncFront = row.frontCompare;
        description.stencilPassOpFront = 2;
        description.stencilFailOpFront = 1;
        description.stencilZFailOpFront = 6;
        description.stencilFuncBack = row.backCompare;
        // Each row its own description, so no row reads another's cached state.
        description.stencilPassOpBack = static_cast<int32_t>(&row - rows);
        MTLDepthStencilState* state = Device().GetDepthStencilState(
            Device().CreateDepthState(GfxDepthState()), Device().CreateStencilState(description), row.flip);
        ASSERT_NE(state, nullptr) << row.name;
        const MTLDepthStencilSettings& settings = state->settings();
        EXPECT_EQ(settings.hasFrontFaceStencil, row.front) << row.name;
        EXPECT_EQ(settings.hasBackFaceStencil, row.back) << row.name;
        if (row.front)
        {
            EXPECT_EQ(settings.frontFaceStencil.stencilCompareFunction, row.frontFace) << row.name;
        }
        if (row.back)
        {
            EXPECT_EQ(settings.backFaceStencil.stencilCompareFunction, row.backFace) << row.name;
        }
    }
    // The front description's operations and the masks, unswapped.
    g_System81 = true;
    GfxStencilState description;
    description.readMask = 0x0F;
    description.writeMask = 0xF0;
    description.stencilFuncFront = 3;
    description.stencilPassOpFront = 2;
    description.stencilFailOpFront = 1;
    description.stencilZFailOpFront = 6;
    description.stencilFuncBack = 0;
    const MTLStencilSettings& front =
        Device()
            .GetDepthStencilState(Device().CreateDepthState(GfxDepthState()), Device().CreateStencilState(description), false)
            ->settings()
            .frontFaceStencil;
    EXPECT_EQ(front.depthStencilPassOperation, MTLStencilOperation::Replace);
    EXPECT_EQ(front.stencilFailureOperation, MTLStencilOperation::Zero);
    EXPECT_EQ(front.depthFailureOperation, MTLStencilOperation::IncrementWrap);
    EXPECT_EQ(front.readMask, 0x0Fu);
    EXPECT_EQ(front.writeMask, 0xF0u);
}

TEST_F(MetalRenderStateTest, RasterStateReachesTheEncoderWithTheWindingOfTheFlags)
{
    const struct
    {
        const char* name;
        int32_t cull;
        bool mirrored, userBackface, invertProjection, wireframe;
        MTLCullMode mode;
        MTLWinding winding;
    } rows[] = {
        {"culling off is clockwise", 0, true, false, false, false, MTLCullMode::None, MTLWinding::Clockwise},
        {"back, plain", 2, false, false, false, false, MTLCullMode::Back, MTLWinding::Clockwise},
        {"back, inverted projection", 2, false, false, true, true, MTLCullMode::Back, MTLWinding::CounterClockwise},
        {"front, mirrored", 1, true, false, false, false, MTLCullMode::Front, MTLWinding::CounterClockwise},
        {"mirrored and flipped by the user", 2, true, true, false, false, MTLCullMode::Back, MTLWinding::Clockwise},
    };
    BeginShellFrame();
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    int bias = 0;
    for (const auto& row : rows)
    {
        Device().SetWorldTransformType(0, row.mirrored);
        Device().SetUserBackfaceMode(row.userBackface);
        Device().SetInvertProjectionMatrix(row.invertProjection);
        Device().SetWireframe(row.wireframe);
        GfxRasterState raster;
        raster.cullMode = row.cull;
        raster.depthBias = ++bias;
        raster.slopeScaledDepthBias = 0.25f;
        SetPassStates(raster);
        const std::vector<MTLCommandRecord> draw = DrawQuad();
        const std::vector<MTLCommandRecord> culls = OfKind(draw, MTLCommandKind::SetCullMode);
        const std::vector<MTLCommandRecord> windings = OfKind(draw, MTLCommandKind::SetFrontFacingWinding);
        const std::vector<MTLCommandRecord> biases = OfKind(draw, MTLCommandKind::SetDepthBias);
        const std::vector<MTLCommandRecord> fills = OfKind(draw, MTLCommandKind::SetTriangleFillMode);
        ASSERT_EQ(culls.size(), 1u) << row.name;
        ASSERT_EQ(windings.size(), 1u) << row.name;
        ASSERT_EQ(biases.size(), 1u) << row.name;
        ASSERT_EQ(fills.size(), 1u) << row.name;
        EXPECT_EQ(culls[0].index, static_cast<uint32_t>(row.mode)) << row.name;
        EXPECT_EQ(windings[0].index, static_cast<uint32_t>(row.winding)) << row.name;
        EXPECT_EQ(biases[0].viewport.originX, bias) << row.name;
        EXPECT_EQ(biases[0].viewport.originY, 0.25) << row.name;
        EXPECT_EQ(biases[0].viewport.width, 0.0) << row.name;
        EXPECT_EQ(fills[0].index, static_cast<uint32_t>(row.wireframe ? MTLTriangleFillMode::Lines
                                                                       : MTLTriangleFillMode::Fill))
            << row.name;
    }
    Device().SetInvertProjectionMatrix(false);
    EndShellFrame();
}

TEST_F(MetalRenderStateTest, AfterInvalidateStateTheNextDrawAppliesEverythingAgain)
{
    BeginShellFrame();
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    SetPassStates();
    const std::vector<MTLCommandRecord> first = DrawQuad();
    EXPECT_EQ(OfKind(first, MTLCommandKind::SetDepthStencilState).size(), 1u);
    EXPECT_EQ(OfKind(first, MTLCommandKind::SetCullMode).size(), 1u);

    SetPassStates();
    const std::vector<MTLCommandRecord> again = DrawQuad();
    EXPECT_TRUE(OfKind(again, MTLCommandKind::SetDepthStencilState).empty()) << "nothing changed";
    EXPECT_TRUE(OfKind(again, MTLCommandKind::SetStencilReference).empty());
    EXPECT_TRUE(OfKind(again, MTLCommandKind::SetCullMode).empty());

    Device().InvalidateState();
    EXPECT_EQ(Device().GetStencilRef(), -1);
    EXPECT_TRUE(Device().IsRasterDirty());
    EXPECT_TRUE(Device().IsDepthStencilDirty());
    SetPassStates();
    const std::vector<MTLCommandRecord> after = DrawQuad();
    for (MTLCommandKind kind : {MTLCommandKind::SetDepthStencilState, MTLCommandKind::SetStencilReference,
                                MTLCommandKind::SetCullMode, MTLCommandKind::SetFrontFacingWinding,
                                MTLCommandKind::SetDepthBias, MTLCommandKind::SetTriangleFillMode})
        EXPECT_EQ(OfKind(after, kind).size(), 1u) << static_cast<int>(kind);
    const std::vector<MTLCommandRecord> states = OfKind(after, MTLCommandKind::SetDepthStencilState);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].object->label(), "DepthState_#0") << "the cache outlives the invalidation";
    EndShellFrame();
}

TEST(MetalStateTables, EngineValuesMapAndOutOfRangeValuesFallBack)
{
    EXPECT_EQ(MetalBlendFactor(10), MTLBlendFactor::OneMinusSourceAlpha);
    EXPECT_EQ(MetalBlendFactor(2), MTLBlendFactor::DestinationColor);
    EXPECT_EQ(MetalBlendOperation(4), MTLBlendOperation::Max);
    EXPECT_EQ(MetalCompareFunction(0), MTLCompareFunction::Always) << "disabled";
    EXPECT_EQ(MetalCompareFunction(7), MTLCompareFunction::GreaterEqual);
    EXPECT_EQ(MetalStencilOperation(7), MTLStencilOperation::DecrementWrap);
    EXPECT_EQ(MetalCullMode(2), MTLCullMode::Back);
    for (int32_t outside : {-1, 11, 1000})
    {
        EXPECT_EQ(MetalBlendFactor(outside), MTLBlendFactor::One) << outside;
        EXPECT_EQ(MetalCompareFunction(outside), MTLCompareFunction::Always) << outside;
        EXPECT_EQ(MetalStencilOperation(outside), MTLStencilOperation::Keep) << outside;
        EXPECT_EQ(MetalCullMode(outside), MTLCullMode::None) << outside;
    }
    for (int32_t further = 5; further <= 20; ++further)
        EXPECT_EQ(MetalBlendOperation(further), MTLBlendOperation::Add) << further;
}
} // namespace RenderStatesMetalTests
