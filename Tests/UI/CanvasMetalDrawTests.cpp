// The overlay canvas of the drawn-frame tests on the Metal recording layer: what the encoder
// was asked to do, rather than pixels.
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/SubMesh.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/UI/CanvasManager.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/UI/CanvasOverlayScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace canvas_metal_draw_tests
{
namespace
{
using namespace canvas_overlay_scene;

class CanvasMetalDrawTest : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterGfxDeviceMetal();
        // The mask needs a stencil buffer beside the back buffer's depth.
        MTLTextureDescriptor* descriptor = MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(
            MTLPixelFormatStencil8, kScreenWidth, kScreenHeight, false);
        m_ShellDepth.secondTexture = m_MetalDevice->newTextureWithDescriptor(descriptor);
        MetalRelease(descriptor);
        DestroyCameraRegistry();
        CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kScreenWidth, kScreenHeight));
        InstallScreenManager(new ScreenManager());
        GetScreenManager().SetSize(kScreenWidth, kScreenHeight);
        auto* shader = m_Made.Make<Shader>();
        ASSERT_TRUE(shader->ParseText(GetNamedShaderTexts()[0].text));
        ASSERT_TRUE(shader->PrepareForDevice(Device()));
        m_Scene.SetShader(shader);
        m_Shader = shader;
    }

    void TearDown() override
    {
        m_Scene.DestroyAll();
        if (m_Shader != nullptr)
            m_Shader->ReleaseDeviceObjects();
        m_Made.DeleteAll();
        InstallScreenManager(nullptr);
        DestroyCameraRegistry();
        CreateCameraRegistry();
        MetalDeviceTest::TearDown();
    }

    std::vector<MTLCommandRecord> DrawOverlays()
    {
        BeginShellFrame();
        Device().SetViewport(0, 0, kScreenWidth, kScreenHeight);
        const float background[4] = {0.1f, 0.1f, 0.1f, 1.0f};
        Device().Clear(kGfxClearAll, background, 1.0f, 0);
        GetCanvasManager().UpdateCanvasRects();
        GetCanvasManager().RenderOverlays();
        return EndShellFrame();
    }

    MadeObjects m_Made;
    CanvasSceneMaker m_Scene{m_Made};
    Shader* m_Shader = nullptr;
};

// The sub-meshes of a canvas's batches in the order they are drawn (placeholders of nested
// canvases draw nothing of their own).
void CollectSubMeshes(const Canvas& canvas, std::vector<SubMesh>& drawn)
{
    for (const auto& [index, meshBatch] : canvas.GetMeshBatches())
    {
        const auto* mesh = dynamic_cast<const Mesh*>(FindObjectByInstanceID(meshBatch.mesh));
        ASSERT_NE(mesh, nullptr);
        for (size_t batch = 0; batch < meshBatch.GetBatchCount(); ++batch)
            if (meshBatch.nestedCanvas[batch] == 0)
                drawn.push_back(mesh->GetSubMesh(static_cast<uint32_t>(batch)));
    }
}

TEST_F(CanvasMetalDrawTest, TheOverlayFrameRecordsOneDrawPerSubMeshAndTheMasksStencilStates)
{
    ConsoleCapture quiet;
    const OverlayFrame frame = MakeOverlayFrame(m_Scene, m_Scene.MakeMaterial());
    const std::vector<MTLCommandRecord> records = DrawOverlays();

    // Red, checker, the mask, its child, the mask's closing entry and the bar after it; then
    // the nested canvas's green: sorting on its own, it is drawn after the canvas it is in.
    std::vector<SubMesh> subMeshes;
    CollectSubMeshes(*frame.canvas, subMeshes);
    CollectSubMeshes(*frame.nested, subMeshes);
    ASSERT_EQ(subMeshes.size(), 7u);
    const std::vector<MTLCommandRecord> draws = OfKind(records, MTLCommandKind::DrawIndexedPrimitives);
    ASSERT_EQ(draws.size(), subMeshes.size());
    for (size_t i = 0; i < draws.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].count, subMeshes[i].indexCount);
        EXPECT_EQ(draws[i].offset, subMeshes[i].firstByte);
    }

    // The depth-stencil state and stencil reference in force at each draw.
    struct StencilAtDraw
    {
        MTLDepthStencilSettings settings;
        uint32_t reference = 0;
    };
    std::vector<StencilAtDraw> atDraws;
    StencilAtDraw current;
    for (const MTLCommandRecord& record : records)
    {
        if (record.kind == MTLCommandKind::SetDepthStencilState)
            current.settings = static_cast<const MTLDepthStencilState*>(record.object)->settings();
        else if (record.kind == MTLCommandKind::SetStencilReference)
            current.reference = record.index;
        else if (record.kind == MTLCommandKind::DrawIndexedPrimitives)
            atDraws.push_back(current);
    }
    ASSERT_EQ(atDraws.size(), 7u);
    struct ExpectedStencil
    {
        const char* what;
        bool tested;
        MTLCompareFunction compare;
        MTLStencilOperation pass;
        uint32_t readMask, writeMask, reference;
    };
    const ExpectedStencil expected[] = {
        {"red", false, MTLCompareFunction::Always, MTLStencilOperation::Keep, 0, 0, 0},
        {"checker", false, MTLCompareFunction::Always, MTLStencilOperation::Keep, 0, 0, 0},
        // Depth 1 over a material without a stencil of its own: bit 1, read mask 0.
        {"mask: writes its bit", true, MTLCompareFunction::Always, MTLStencilOperation::Replace, 0, 1, 1},
        {"masked child: tests it", true, MTLCompareFunction::Equal, MTLStencilOperation::Keep, 1, 255, 1},
        {"unmask: clears it", true, MTLCompareFunction::Always, MTLStencilOperation::Zero, 1, 1, 1},
        {"bar after: tests it", true, MTLCompareFunction::Equal, MTLStencilOperation::Keep, 1, 255, 1},
        {"nested green", false, MTLCompareFunction::Always, MTLStencilOperation::Keep, 0, 0, 0},
    };
    for (size_t i = 0; i < atDraws.size(); ++i)
    {
        SCOPED_TRACE(expected[i].what);
        const MTLDepthStencilSettings& settings = atDraws[i].settings;
        const MTLStencilSettings& front = settings.frontFaceStencil;
        const bool tested = settings.hasFrontFaceStencil &&
                            (front.stencilCompareFunction != MTLCompareFunction::Always ||
                             front.depthStencilPassOperation != MTLStencilOperation::Keep);
        EXPECT_EQ(tested, expected[i].tested);
        if (!expected[i].tested)
            continue;
        EXPECT_EQ(front.stencilCompareFunction, expected[i].compare);
        EXPECT_EQ(front.depthStencilPassOperation, expected[i].pass);
        EXPECT_EQ(front.readMask, expected[i].readMask);
        EXPECT_EQ(front.writeMask, expected[i].writeMask);
        EXPECT_EQ(atDraws[i].reference, expected[i].reference);
        // Cull Off: the back faces test alike.
        EXPECT_TRUE(settings.hasBackFaceStencil);
        EXPECT_EQ(settings.backFaceStencil.stencilCompareFunction, front.stencilCompareFunction);
    }
}
} // namespace
} // namespace canvas_metal_draw_tests
