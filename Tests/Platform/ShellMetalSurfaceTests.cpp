// The shell's Metal display surface on the recording layer: what each build makes, the frame
// around the player loop (drawable, frame start, present, commit and completion), and the
// failures a frame can meet. The engine's Metal device is made through its real creation path.
#include "Classes/DisplayManager.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoDisplaySurfaceGLES.h"
#include "Classes/KestoDisplaySurfaceMTL.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoEngineInterfaceMetal.h"
#include "Classes/KestoMetalSurface.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoView.h"
#include "Classes/RenderPluginDelegate.h"
#include "Kits/Host/HostCoreVideo.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostMetalLayer.h"
#include "Kits/Host/HostProcessExit.h"
#include "Kits/Host/HostScreen.h"
#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalLayer.h"
#include "Kits/Metal/MetalTexture.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/Metal/AppShellMetal.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace shell_metal_surface_tests
{
constexpr int kScreenWidth = 64;
constexpr int kScreenHeight = 48;

MTLDevice* g_Device = nullptr;
std::vector<int> g_Exits;

// Notes, when the frame is resolved, which texture the device's back buffer draws into.
class ResolvedFrameDelegate : public RenderPluginDelegate
{
public:
    bool Answers(KestoSelector selector) const override
    {
        return selector == KestoSelector::OnFrameResolved || RenderPluginDelegate::Answers(selector);
    }
    void OnFrameResolved() override { backBufferTextures.push_back(MetalBackBufferColor()->texture); }

    std::vector<const MTLTexture*> backBufferTextures;
};

// A 64 x 48 screen on system 8.1 with Metal chosen, the main display's surface over the game
// view's Metal layer with a device whose GPU completes on a thread of its own, and the engine's
// Metal device current.
class ShellMetalSurfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        MetalSetPrintValidationErrors(false);
        MetalClearValidationErrors();
        m_LiveBefore = MetalLiveObjectCount();
        HostDeviceDescription description;
        description.screenWidth = kScreenWidth;
        description.screenHeight = kScreenHeight;
        description.screenScale = 1.0f;
        SetHostDeviceDescription(description);
        ForgetDeviceInfoCaches();
        UpdateKestoOSVersionFlags();
        ResetScreenState();
        HostResetScreens();
        DisplayManager::Destroy();
        SetSelectedRenderingAPI(apiMetal);
        KestoRenderingView::InitializeForAPI(apiMetal);
        GetKestoRenderingCapsGLES() = KestoRenderingCapsGLES();
        SetUpRenderingMTL();
        GetKestoRenderingCapsGLES().renderingInitialised = true;
        ASSERT_TRUE(KestoLoadMetalFramework());
        g_Device = new MTLDevice("Test GPU", MTLTimelineMode::Thread);

        m_Controller = std::make_unique<KestoAppController>();
        m_Delegate = std::make_shared<ResolvedFrameDelegate>();
        m_Controller->SetRenderDelegate(m_Delegate);

        DisplayConnection& main = *DisplayManager::Instance().MainDisplay();
        main.CreateView(true, false);
        main.InitRendering();
        m_Surface = main.GetSurfaceMTL();
        ASSERT_NE(m_Surface, nullptr);
        // The application's device, which the surface takes when the shell has chosen it.
        MetalAssign(m_Surface->device, g_Device);
        m_Surface->commandQueue = g_Device->newCommandQueue();

        AppShellMetalHooks hooks;
        hooks.device = [] { return g_Device; };
        hooks.commandQueue = KestoMainCommandQueueMTL;
        hooks.frameworkBundle = KestoMetalFrameworkBundle;
        hooks.renderingSize = [](int& width, int& height) {
            width = kScreenWidth;
            height = kScreenHeight;
        };
        SetAppShellMetalHooks(hooks);
        m_PreviousDevice = GetCurrentGfxDevice();
        {
            ConsoleCapture quiet;
            m_Device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal());
        }
        ASSERT_NE(m_Device, nullptr);
        SetCurrentGfxDevice(m_Device);
    }

    void TearDown() override
    {
        if (MTLCommandBuffer* pending = KestoTakeCommandBufferMTL())
        {
            pending->commit();
            MetalRelease(pending);
        }
        KestoWaitForMetalGPU();
        if (m_Device != nullptr)
            DestroyGfxDeviceMetal(m_Device);
        SetCurrentGfxDevice(m_PreviousDevice);
        DisplayManager::Destroy();
        SetAppShellMetalHooks(AppShellMetalHooks());
        m_Controller.reset();
        MetalRelease(g_Device);
        g_Device = nullptr;
        KestoUnloadMetalFramework();
        GetKestoRenderingCapsGLES() = KestoRenderingCapsGLES();
        SetSelectedRenderingAPI(0);
        KestoRenderingView::InitializeForAPI(0);
        ResetHostDeviceDescription();
        ForgetDeviceInfoCaches();
        UpdateKestoOSVersionFlags();
        ResetScreenState();
        SetHostExitFunction(nullptr);
        EXPECT_EQ(MetalLiveObjectCount(), m_LiveBefore) << MetalDescribeLiveObjects();
        EXPECT_TRUE(MetalValidationErrors().empty()) << MetalValidationErrors().front();
        MetalClearInjectedFailures();
    }

    // What the game view's rebuild asks for.
    void Build(int renderWidth, int renderHeight, int samples)
    {
        RenderingSurfaceParams params;
        params.sampleCount = samples;
        params.renderWidth = renderWidth;
        params.renderHeight = renderHeight;
        DisplayManager::Instance().MainDisplay()->RecreateSurface(params);
    }

    // Waits until the GPU's thread reported the frame (it completes soon after commit).
    bool WaitForCompletedFrame(uint64_t frame)
    {
        for (int i = 0; i < 2000 && m_Device->GetCompletedFrame() < frame; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_Device->GetCompletedFrame() == frame;
    }

    static RenderSurfaceMetal* Metal(RenderSurfaceHandle surface) { return static_cast<RenderSurfaceMetal*>(surface); }

    std::unique_ptr<KestoAppController> m_Controller;
    std::shared_ptr<ResolvedFrameDelegate> m_Delegate;
    KestoDisplaySurfaceMTL* m_Surface = nullptr;
    GfxDeviceMetal* m_Device = nullptr;
    GfxDevice* m_PreviousDevice = nullptr;
    size_t m_LiveBefore = 0;
};

TEST_F(ShellMetalSurfaceTest, EachFrameDrawsIntoItsDrawableAndReportsItsCompletionFromTheGPUThread)
{
    Build(-1, -1, 0);
    DisplayManager& displays = DisplayManager::Instance();
    const uint32_t first = KestoMetalFrameCounter() + 1;
    for (uint32_t frame = first; frame < first + 3; ++frame)
    {
        displays.PrepareRendering();
        ASSERT_NE(m_Surface->drawable, nullptr);
        MTLTexture* drawn = m_Surface->drawable->texture();
        EXPECT_EQ(drawn->pixelFormat(), MTLPixelFormatBGRA8Unorm);
        EXPECT_EQ(drawn->width(), uint32_t(kScreenWidth));
        EXPECT_EQ(drawn->height(), uint32_t(kScreenHeight));
        EXPECT_EQ(m_Surface->systemColorTexture, drawn);
        EXPECT_EQ(Metal(m_Surface->engineColorBuffer)->texture, drawn) << "the engine colour follows the drawable";
        EXPECT_EQ(m_Device->GetFrameNumber(), frame);
        EXPECT_EQ(MetalBackBufferColor()->texture, drawn);

        displays.Present();
        MTLCommandBuffer* commandBuffer = KestoCurrentCommandBufferMTL();
        ASSERT_NE(commandBuffer, nullptr);
        ASSERT_FALSE(commandBuffer->records().empty());
        EXPECT_EQ(commandBuffer->records().back().kind, MTLCommandKind::PresentDrawable);
        EXPECT_EQ(commandBuffer->records().back().object, m_Surface->drawable);

        displays.TeardownRendering();
        EXPECT_EQ(m_Surface->drawable, nullptr);
        EXPECT_EQ(m_Surface->systemColorTexture, nullptr);
        EXPECT_EQ(KestoCurrentCommandBufferMTL(), nullptr) << "committed";
        // Only the queue's own thread completes buffers in this timeline.
        EXPECT_TRUE(WaitForCompletedFrame(frame)) << frame;
    }
    EXPECT_EQ(KestoMetalFrameCounter(), first + 2);
    EXPECT_EQ(m_Surface->layer->PresentedCount(), 3u);
    EXPECT_EQ(m_Delegate->backBufferTextures.size(), 3u);
}

TEST_F(ShellMetalSurfaceTest, SurfacesFollowTheRenderingSizeAndSamples)
{
    const struct Case
    {
        const char* name;
        int width, height, samples;
        bool offscreen, multisampled;
    } cases[] = {
        {"screen size without samples", -1, -1, 0, false, false},
        {"screen size with 4 samples", -1, -1, 4, false, true},
        {"smaller size with 2 samples", 32, 24, 2, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(c.width, c.height, c.samples);
        const uint32_t width = c.width > 0 ? uint32_t(c.width) : uint32_t(kScreenWidth);
        const uint32_t height = c.height > 0 ? uint32_t(c.height) : uint32_t(kScreenHeight);
        EXPECT_EQ(m_Surface->colorFormat, 80u);
        EXPECT_EQ(m_Surface->layer->GetPixelFormat(), 80u);
        EXPECT_FALSE(m_Surface->layer->IsFramebufferOnly());
        ASSERT_EQ(m_Surface->targetColorRT != nullptr, c.offscreen);
        ASSERT_EQ(m_Surface->targetAAColorRT != nullptr, c.multisampled);
        if (c.offscreen)
        {
            EXPECT_EQ(m_Surface->targetColorRT->label(), "targetColorRT");
            EXPECT_EQ(m_Surface->targetColorRT->textureType(), MTLTextureType::Type2D);
            EXPECT_EQ(m_Surface->targetColorRT->width(), width);
        }
        if (c.multisampled)
        {
            EXPECT_EQ(m_Surface->targetAAColorRT->label(), "targetAAColorRT");
            EXPECT_EQ(m_Surface->targetAAColorRT->textureType(), MTLTextureType::Type2DMultisample);
            EXPECT_EQ(m_Surface->targetAAColorRT->pixelFormat(), 80u);
            EXPECT_EQ(m_Surface->targetAAColorRT->sampleCount(), uint32_t(c.samples));
            EXPECT_EQ(m_Surface->targetAAColorRT->width(), width);
        }
        for (const MTLTexture* texture : {m_Surface->depthTexture, m_Surface->stencilTexture})
        {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->width(), width);
            EXPECT_EQ(texture->height(), height);
            EXPECT_EQ(texture->sampleCount(), uint32_t(c.multisampled ? c.samples : 1));
        }
        EXPECT_EQ(m_Surface->depthTexture->pixelFormat(), 252u);
        EXPECT_EQ(m_Surface->stencilTexture->pixelFormat(), 253u);
        EXPECT_EQ(m_Surface->systemColorBuffer != nullptr, c.offscreen);
        EXPECT_EQ(m_Surface->systemDepthBuffer != nullptr, c.offscreen);

        DisplayManager& displays = DisplayManager::Instance();
        m_Delegate->backBufferTextures.clear();
        displays.PrepareRendering();
        MTLTexture* drawn = m_Surface->drawable->texture();
        RenderSurfaceMetal* engine = Metal(m_Surface->engineColorBuffer);
        // What the engine draws into, and where it resolves.
        EXPECT_EQ(engine->texture, c.multisampled ? m_Surface->targetAAColorRT
                                   : c.offscreen  ? m_Surface->targetColorRT
                                                  : drawn);
        EXPECT_EQ(engine->secondTexture, c.offscreen ? m_Surface->targetColorRT : c.multisampled ? drawn : nullptr);
        if (c.offscreen)
        {
            EXPECT_EQ(Metal(m_Surface->systemColorBuffer)->texture, drawn);
        }
        displays.Present();
        // The frame hook comes after the scaling blit has made the drawable the back buffer.
        ASSERT_EQ(m_Delegate->backBufferTextures.size(), 1u);
        EXPECT_EQ(m_Delegate->backBufferTextures[0], c.offscreen ? drawn : engine->texture);
        displays.TeardownRendering();
    }
}

TEST_F(ShellMetalSurfaceTest, FrameWithoutDrawableIsNotPresentedAndFrameWithoutCommandBufferCommitsNothing)
{
    Build(-1, -1, 0);
    DisplayManager& displays = DisplayManager::Instance();
    m_Surface->layer->SetDrawablesAvailable(false);
    displays.PrepareRendering();
    EXPECT_EQ(m_Surface->drawable, nullptr);
    EXPECT_EQ(m_Surface->systemColorTexture, nullptr);
    displays.Present();
    MTLCommandBuffer* commandBuffer = KestoCurrentCommandBufferMTL();
    ASSERT_NE(commandBuffer, nullptr);
    for (const MTLCommandRecord& record : commandBuffer->records())
        EXPECT_NE(record.kind, MTLCommandKind::PresentDrawable);
    displays.TeardownRendering();
    const uint64_t frame = KestoMetalFrameCounter();
    EXPECT_TRUE(WaitForCompletedFrame(frame));
    EXPECT_EQ(m_Surface->layer->PresentedCount(), 0u);

    // The next frame's buffer is taken away before the commit: nothing is committed, nothing
    // completes.
    m_Surface->layer->SetDrawablesAvailable(true);
    displays.PrepareRendering();
    MTLCommandBuffer* taken = KestoTakeCommandBufferMTL();
    ASSERT_NE(taken, nullptr);
    displays.TeardownRendering();
    KestoWaitForMetalGPU();
    EXPECT_EQ(taken->status(), MTLCommandBufferStatus::NotEnqueued);
    EXPECT_EQ(m_Device->GetCompletedFrame(), frame);
    taken->commit();
    MetalRelease(taken);
}

TEST_F(ShellMetalSurfaceTest, CacheBackedTargetIsTheCacheTextureOfANewPixelBuffer)
{
    RenderingSurfaceParams params;
    params.useVideoTextureCache = true;
    DisplayManager::Instance().MainDisplay()->RecreateSurface(params);
    ASSERT_NE(m_Surface->videoTextureCache, nullptr);
    ASSERT_NE(m_Surface->videoCacheTexture, nullptr);
    auto* buffer = static_cast<CVPixelBufferRef>(m_Surface->videoPixelBuffer);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(CVPixelBufferGetWidth(buffer), size_t(kScreenWidth));
    EXPECT_EQ(CVPixelBufferGetHeight(buffer), size_t(kScreenHeight));
    // At the screen's size, the target still stands between the engine and the drawable.
    ASSERT_NE(m_Surface->targetColorRT, nullptr);
    EXPECT_EQ(m_Surface->targetColorRT,
              CVMetalTextureGetTexture(static_cast<CVMetalTextureRef>(m_Surface->videoCacheTexture)));
    EXPECT_EQ(m_Surface->targetColorRT->label(), "targetColorRT");
    EXPECT_EQ(m_Surface->targetColorRT->pixelFormat(), 80u);
    EXPECT_NE(m_Surface->systemColorBuffer, nullptr);
    EXPECT_EQ(Metal(m_Surface->engineColorBuffer)->texture, m_Surface->targetColorRT);

    // Going back to a plain surface lets the cache, its texture and the buffer go.
    DisplayManager::Instance().MainDisplay()->RecreateSurface(RenderingSurfaceParams());
    EXPECT_EQ(m_Surface->videoTextureCache, nullptr);
    EXPECT_EQ(m_Surface->videoCacheTexture, nullptr);
    EXPECT_EQ(m_Surface->videoPixelBuffer, nullptr);
    EXPECT_EQ(m_Surface->targetColorRT, nullptr);
}

void RecordExit(int status)
{
    g_Exits.push_back(status);
}

TEST_F(ShellMetalSurfaceTest, OffscreenTargetWithoutSystemBuffersStopsAtPresent)
{
    Build(32, 24, 0);
    KestoDestroySurfaceMTL(Metal(m_Surface->systemColorBuffer));
    m_Surface->systemColorBuffer = nullptr;
    g_Exits.clear();
    SetHostExitFunction(RecordExit);
    ConsoleCapture console;
    PreparePresentMTL(*m_Surface);
    EXPECT_EQ(g_Exits, std::vector<int>{kKestoShellAssertionExitStatus});
    EXPECT_NE(console.Text().find("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0"),
              std::string::npos);
}
} // namespace shell_metal_surface_tests
