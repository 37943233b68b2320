// Camera capture and video sampling over the host layer's synthetic cameras: the preset and
// frame-rate choices, frames reaching the engine's callback as textures (through a Core Video
// cache, or two alternating GL names without one), reading a frame, rotation, the refusals, and
// a frame drawn on Mesa.
#include "Classes/CMVideoSampling.h"
#include "Classes/CVTextureCache.h"
#include "Classes/CameraCapture.h"
#include "Classes/DisplayManager.h"
#include "Classes/KestoDisplaySurfaceGLES.h"
#include "Classes/KestoOrientation.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoView.h"
#include "Kits/Host/HostCapture.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostProcessExit.h"
#include "Kits/Host/HostRunLoop.h"
#include "Kits/Host/HostScreen.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Textures/TexturedQuad.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace shell_camera_capture_tests
{
constexpr int kFrameWidth = 176;
constexpr int kFrameHeight = 144;

struct Frame
{
    uintptr_t texture;
    void* userData;
};
std::vector<Frame> g_Frames;
std::vector<int> g_Exits;

void RecordFrame(uintptr_t texture, void* userData)
{
    g_Frames.push_back({texture, userData});
}

std::vector<Frame> g_OtherFrames;

void RecordOtherFrame(uintptr_t texture, void* userData)
{
    g_OtherFrames.push_back({texture, userData});
}

void RecordExit(int status)
{
    g_Exits.push_back(status);
}

HostCaptureDeviceDescription Camera(const char* name, bool front, std::vector<std::string> presets = {},
                                    std::vector<HostCaptureFrameRateRange> ranges = {{2.0, 30.0}})
{
    HostCaptureDeviceDescription description;
    description.name = name;
    description.front = front;
    description.acceptedPresets = std::move(presets);
    description.frameRateRanges = std::move(ranges);
    return description;
}

// An OpenGL ES 2.0 device current on Mesa, chosen as the shell's API, with the main display's
// surface holding the context the caches are made for. The system is 8.1 (with caches) unless
// a test says otherwise.
class ShellCameraCaptureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!OpenHeadlessGLDisplay(kFrameWidth, kFrameHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        m_Quiet = std::make_unique<ConsoleCapture>();
        m_Device = CreatePlainDeviceGLES20();
        ASSERT_NE(m_Device, nullptr);
        UseSystem("8.1");
        ResetScreenState();
        HostResetScreens();
        DisplayManager::Destroy();
        SetSelectedRenderingAPI(apiOpenGLES2);
        KestoRenderingView::InitializeForAPI(apiOpenGLES2);
        DisplayConnection& main = *DisplayManager::Instance().MainDisplay();
        main.CreateView(true, false);
        main.InitRendering();
        ASSERT_NE(KestoMainScreenContextGLES(), nullptr);
        HostResetCaptureDevices();
        g_Frames.clear();
        g_Exits.clear();
        SetKestoCameraFrameCallback(RecordFrame);
    }

    void TearDown() override
    {
        SetKestoCameraFrameCallback(nullptr);
        HostResetCaptureDevices();
        CVInjectTextureCacheFailure(false, false);
        SetHostExitFunction(nullptr);
        DisplayManager::Destroy();
        SetSelectedRenderingAPI(0);
        KestoRenderingView::InitializeForAPI(0);
        ResetHostDeviceDescription();
        ForgetDeviceInfoCaches();
        UpdateKestoOSVersionFlags();
        ResetScreenState();
        if (m_Device != nullptr)
            DestroyPlainDeviceGLES20(m_Device);
        m_Quiet.reset();
    }

    static void UseSystem(const char* version)
    {
        HostDeviceDescription description;
        description.systemVersion = version;
        SetHostDeviceDescription(description);
        ForgetDeviceInfoCaches();
        UpdateKestoOSVersionFlags();
    }

    // A camera at the index, asked for a width (the height and rate as a camera texture asks).
    static CameraCaptureController* Open(int index, int width, int fps = 30)
    {
        return static_cast<CameraCaptureController*>(KestoCameraCaptureInit(index, width, width * 3 / 4, fps, &g_Frames));
    }

    std::unique_ptr<ConsoleCapture> m_Quiet;
    GfxDeviceGLES20* m_Device = nullptr;
};

TEST_F(ShellCameraCaptureTest, EnumeratingListsEveryCameraWithItsSide)
{
    HostSetCaptureDevices({Camera("Back Camera", false), Camera("Front Camera", true), Camera("Dock Camera", false)});
    std::vector<std::string> seen;
    KestoCameraCaptureEnumerateDevices(&seen, [](void* context, const char* name, int front) {
        static_cast<std::vector<std::string>*>(context)->push_back(std::string(name) + (front ? " front" : " back"));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Back Camera back", "Front Camera front", "Dock Camera back"}));
}

TEST_F(ShellCameraCaptureTest, PresetIsTheAcceptedOneNearestTheRequestedWidth)
{
    const std::vector<std::string> without1280 = {kHostCapturePreset352x288, kHostCapturePreset640x480,
                                                  kHostCapturePreset1920x1080};
    const struct Case
    {
        int width;
        std::vector<std::string> accepted;
        const char* chosen;
    } cases[] = {
        {1000, {}, kHostCapturePreset1280x720},
        {1000, without1280, kHostCapturePreset640x480},
        // Equally far from 1280 and 1920: the first stays.
        {1600, {}, kHostCapturePreset1280x720},
        {500, {}, kHostCapturePreset640x480},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        HostSetCaptureDevices({Camera("Back Camera", false, c.accepted)});
        CameraCaptureController* controller = Open(0, c.width);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->CaptureSession()->SessionPreset(), c.chosen);
        KestoCameraCaptureStop(controller);
    }

    // A camera that takes none of the presets: an error, then the High preset.
    HostSetCaptureDevices({Camera("Odd Camera", false, {"AVCaptureSessionPresetPhoto"})});
    ConsoleCapture console;
    CameraCaptureController* controller = Open(0, 640);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->CaptureSession()->SessionPreset(), kHostCapturePresetHigh);
    EXPECT_NE(console.Text().find("Cannot pick capture preset"), std::string::npos) << console.Text();
    KestoCameraCaptureStop(controller);
}

TEST_F(ShellCameraCaptureTest, FrameRateRangeIsTheOneThatComesNearest)
{
    HostSetCaptureDevices({Camera("Back Camera", false, {}, {{15.0, 30.0}, {30.0, 48.0}}),
                           Camera("Old Camera", false, {}, {{2.0, 30.0}}), Camera("Bare Camera", false, {}, {})});
    HostCaptureDevices()[1]->SetActiveVideoMinFrameDuration({});
    const struct Case
    {
        float fps;
        double expectedMaxRate;
    } cases[] = {{50.0f, 48.0}, {20.0f, 30.0}, {30.0f, 30.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fps);
        CameraCaptureController* controller = Open(0, 640, int(c.fps));
        ASSERT_NE(controller, nullptr);
        const HostCaptureFrameRateRange* range = controller->PickFrameRateRange(c.fps);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->maxFrameRate, c.expectedMaxRate);
        // The device runs at the range's limits.
        const HostCaptureTime fastest = controller->CaptureDevice()->ActiveVideoMinFrameDuration();
        EXPECT_EQ(fastest.value * 1000 / fastest.timescale, int64_t(1000 / c.expectedMaxRate));
        EXPECT_FALSE(controller->CaptureDevice()->IsLocked());
        KestoCameraCaptureStop(controller);
    }

    // Without an active format the output is held to the rate instead.
    HostCaptureDeviceDescription old = Camera("Old Camera", false);
    old.hasActiveFormat = false;
    HostSetCaptureDevices({old, Camera("Bare Camera", false, {}, {})});
    CameraCaptureController* controller = Open(0, 640, 24);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->PickFrameRateRange(24.0f), nullptr);
    EXPECT_EQ(controller->CaptureOutputObject()->MinFrameDuration().value, 1);
    EXPECT_EQ(controller->CaptureOutputObject()->MinFrameDuration().timescale, 24);
    KestoCameraCaptureStop(controller);

    // A format without ranges: an error, and nothing to pick.
    ConsoleCapture console;
    controller = Open(1, 640, 24);
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(console.Text().find("Cannot pick frame rate range"), std::string::npos) << console.Text();
    KestoCameraCaptureStop(controller);
}

TEST_F(ShellCameraCaptureTest, NoPermissionOrNoInputGivesNoCapture)
{
    HostCaptureDeviceDescription busy = Camera("Busy Camera", false);
    busy.inputAvailable = false;
    HostSetCaptureDevices({Camera("Back Camera", false), busy});
    const size_t sources = HostMainRunLoop().GetSourceCount();
    HostCaptureAuthorizationSettings().status = HostCaptureAuthorization::Denied;
    EXPECT_EQ(KestoCaptureAuthorizationStatus(1), 2);
    EXPECT_EQ(KestoCameraCaptureInit(0, 640, 480, 30, nullptr), nullptr);
    HostCaptureAuthorizationSettings().status = HostCaptureAuthorization::Authorized;
    EXPECT_EQ(KestoCameraCaptureInit(1, 640, 480, 30, nullptr), nullptr);
    EXPECT_EQ(KestoCameraCaptureInit(2, 640, 480, 30, nullptr), nullptr) << "no such camera";
    EXPECT_EQ(HostMainRunLoop().GetSourceCount(), sources) << "no session was left running";

    const struct Case
    {
        HostCaptureAuthorization status;
        bool canAsk, hasConstant;
        int kind, expected;
    } cases[] = {
        {HostCaptureAuthorization::NotDetermined, true, true, 1, 0},
        {HostCaptureAuthorization::Authorized, true, true, 1, 1},
        {HostCaptureAuthorization::Restricted, true, true, 1, 2},
        {HostCaptureAuthorization::Authorized, true, true, 3, 2},
        {HostCaptureAuthorization::Denied, false, true, 1, 1},
        {HostCaptureAuthorization::Authorized, true, false, 1, 2},
    };
    for (const Case& c : cases)
    {
        HostCaptureAuthorizationSettings() = HostCaptureAuthorizationState{c.status, c.canAsk, c.hasConstant};
        EXPECT_EQ(KestoCaptureAuthorizationStatus(c.kind), c.expected) << int(c.status) << " kind " << c.kind;
    }
}

TEST_F(ShellCameraCaptureTest, EachFrameIsOneCacheTextureAndOneFlushAndReadsBackBottomRowFirst)
{
    const size_t sources = HostMainRunLoop().GetSourceCount();
    CameraCaptureController* controller = Open(0, 300);
    ASSERT_NE(controller, nullptr);
    int width = -1, height = -1;
    KestoCameraCaptureGetSize(controller, &width, &height);
    EXPECT_EQ(width, 0) << "no frame yet";
    KestoCameraCaptureStart(controller);
    // The first frame is due at once, on the main run loop.
    HostMainRunLoop().RunOneTurn();
    ASSERT_EQ(g_Frames.size(), 1u);
    const CVTextureCacheCounters before = CVTextureCacheCountersNow();
    for (int i = 0; i < 3; ++i)
        controller->CaptureSession()->DeliverFrame();
    const CVTextureCacheCounters after = CVTextureCacheCountersNow();
    EXPECT_EQ(after.texturesMade - before.texturesMade, 3u);
    EXPECT_EQ(after.flushes - before.flushes, 3u);
    EXPECT_EQ(after.uploads - before.uploads, 3u) << "the stand-in's one upload, nothing more";
    ASSERT_EQ(g_Frames.size(), 4u);
    for (const Frame& frame : g_Frames)
    {
        EXPECT_NE(frame.texture, 0u);
        EXPECT_EQ(frame.userData, &g_Frames);
    }
    EXPECT_EQ(g_Frames.back().texture, CurrentSampledTexture(&controller->VideoSampling()));
    EXPECT_EQ(g_Frames.back().texture, uintptr_t(GetGLTextureFromCVTextureCache(controller->VideoSampling().cvTextureCacheTexture)));
    EXPECT_EQ(KestoCameraCaptureIsFlipped(controller), 1);

    KestoCameraCaptureGetSize(controller, &width, &height);
    ASSERT_EQ(width, 352);
    ASSERT_EQ(height, 288);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    KestoCameraCaptureReadToMemory(controller, pixels.data(), width, height);
    CVImageBufferRef frame = controller->VideoSampling().cvImageBuffer;
    const size_t rowBytes = size_t(width) * 4;
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + long(rowBytes),
                           frame->bytes.begin() + long(size_t(height - 1) * frame->bytesPerRow)))
        << "the first row is the frame's bottom row";
    EXPECT_TRUE(std::equal(pixels.end() - long(rowBytes), pixels.end(), frame->bytes.begin()));

    // Another size than the last frame's stops the program.
    SetHostExitFunction(RecordExit);
    ConsoleCapture console;
    KestoCameraCaptureReadToMemory(controller, pixels.data(), width / 2, height);
    EXPECT_EQ(g_Exits, std::vector<int>{kKestoShellAssertionExitStatus});
    EXPECT_NE(console.Text().find("w == controller->_width && h == controller->_height"), std::string::npos);
    EXPECT_EQ(HostMainRunLoop().GetSourceCount(), sources + 1) << "the running session";
    KestoCameraCaptureStop(controller);
    EXPECT_EQ(HostMainRunLoop().GetSourceCount(), sources);
}

// Two users of the cameras, each installing its callback before making its capture (the shell's
// preview and a camera texture): each capture's frames reach only the callback it was made with.
TEST_F(ShellCameraCaptureTest, EachCaptureDeliversToTheCallbackItWasMadeWith)
{
    CameraCaptureController* first = Open(0, 300);
    ASSERT_NE(first, nullptr);
    g_OtherFrames.clear();
    SetKestoCameraFrameCallback(RecordOtherFrame);
    int other = 0;
    auto* second = static_cast<CameraCaptureController*>(KestoCameraCaptureInit(1, 300, 225, 30, &other));
    ASSERT_NE(second, nullptr);
    first->CaptureSession()->DeliverFrame();
    second->CaptureSession()->DeliverFrame();
    second->CaptureSession()->DeliverFrame();
    ASSERT_EQ(g_Frames.size(), 1u);
    EXPECT_EQ(g_Frames[0].userData, &g_Frames);
    ASSERT_EQ(g_OtherFrames.size(), 2u);
    EXPECT_EQ(g_OtherFrames[1].userData, &other);
    KestoCameraCaptureStop(second);
    KestoCameraCaptureStop(first);
}

TEST_F(ShellCameraCaptureTest, WithoutCacheTwoTexturesTakeTurns)
{
    UseSystem("4.3");
    CameraCaptureController* controller = Open(0, 300);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->VideoSampling().cvTextureCache, nullptr);
    const uint32_t first = controller->VideoSampling().glTex[0], second = controller->VideoSampling().glTex[1];
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    for (int i = 0; i < 4; ++i)
    {
        controller->CaptureSession()->DeliverFrame();
        // The texture just handed out is never the one the next frame fills.
        EXPECT_EQ(g_Frames.back().texture, uintptr_t(controller->VideoSampling().glTex[0]));
        EXPECT_NE(g_Frames.back().texture, uintptr_t(controller->VideoSampling().glTex[1]));
    }
    ASSERT_EQ(g_Frames.size(), 4u);
    EXPECT_EQ(g_Frames[0].texture, uintptr_t(second));
    EXPECT_EQ(g_Frames[1].texture, uintptr_t(first));
    EXPECT_EQ(g_Frames[2].texture, uintptr_t(second));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(m_Quiet->Text().find("OpenGLES error"), std::string::npos) << m_Quiet->Text();
    KestoCameraCaptureStop(controller);
}

TEST_F(ShellCameraCaptureTest, CacheFailuresArePrintedAndTheFrameHasNoTexture)
{
    ConsoleCapture console;
    CVInjectTextureCacheFailure(true, false);
    CameraCaptureController* controller = Open(0, 300);
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(console.Text().find("Error at CVOpenGLESTextureCacheCreate: -6662"), std::string::npos) << console.Text();
    KestoCameraCaptureStop(controller);

    controller = Open(0, 300);
    ASSERT_NE(controller, nullptr);
    CVInjectTextureCacheFailure(false, true);
    controller->CaptureSession()->DeliverFrame();
    EXPECT_NE(console.Text().find("Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6662"), std::string::npos)
        << console.Text();
    ASSERT_EQ(g_Frames.size(), 1u);
    EXPECT_EQ(g_Frames[0].texture, 0u);
    // The next frame is fine again.
    controller->CaptureSession()->DeliverFrame();
    EXPECT_NE(g_Frames.back().texture, 0u);
    KestoCameraCaptureStop(controller);
}

TEST_F(ShellCameraCaptureTest, RotationFollowsTheOrientationAndTheCameraSide)
{
    const struct Case
    {
        int orientation;
        int back, front;
    } cases[] = {{kPortrait, 90, 90}, {kPortraitUpsideDown, 270, 270}, {kLandscapeLeft, 0, 180}, {kLandscapeRight, 180, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(KestoCameraRotationForOrientation(c.orientation, false), c.back) << c.orientation;
        EXPECT_EQ(KestoCameraRotationForOrientation(c.orientation, true), c.front) << c.orientation;
    }
    // The game view's orientation, portrait until it turns.
    HostSetCaptureDevices({Camera("Front Camera", true)});
    CameraCaptureController* controller = Open(0, 300);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(KestoCameraCaptureVideoRotationDeg(controller), 90);
    KestoCameraCaptureStop(controller);

    SetHostExitFunction(RecordExit);
    ConsoleCapture console;
    KestoCameraRotationForOrientation(kAutoRotation, false);
    EXPECT_EQ(g_Exits, std::vector<int>{kKestoShellAssertionExitStatus});
    EXPECT_NE(console.Text().find("bad orientation returned from KestoCurrentOrientation()"), std::string::npos);
}

// The OpenGL ES surface's target rendered into a cache texture, even at the screen's size.
TEST_F(ShellCameraCaptureTest, CacheBackedTargetOfTheGLESSurface)
{
    GetKestoRenderingCapsGLES().renderingInitialised = true;
    DisplayConnection& main = *DisplayManager::Instance().MainDisplay();
    RenderingSurfaceParams params;
    params.useVideoTextureCache = true;
    main.RecreateSurface(params);
    KestoDisplaySurfaceGLES& surface = *main.GetSurfaceGLES();
    ASSERT_NE(surface.videoCacheTexture, nullptr);
    auto* buffer = static_cast<CVPixelBufferRef>(surface.videoPixelBuffer);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(CVPixelBufferGetWidth(buffer), size_t(surface.targetWidth));
    EXPECT_EQ(CVPixelBufferGetHeight(buffer), size_t(surface.targetHeight));
    EXPECT_EQ(surface.targetColorTexture, GetGLTextureFromCVTextureCache(static_cast<CVTextureRef>(surface.videoCacheTexture)));
    ASSERT_NE(surface.targetFramebuffer, 0u);
    glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFramebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_NE(surface.systemColorBuffer, nullptr) << "the target is blitted onto the screen";

    // A cache that cannot be made leaves a plain target texture: the frame still has a place.
    CVInjectTextureCacheFailure(true, false);
    params.renderWidth = int(surface.systemWidth) / 2;
    params.renderHeight = int(surface.systemHeight) / 2;
    main.RecreateSurface(params);
    EXPECT_EQ(surface.videoCacheTexture, nullptr);
    EXPECT_NE(surface.targetColorTexture, 0u);
    EXPECT_NE(m_Quiet->Text().find("Error at CVOpenGLESTextureCacheCreate"), std::string::npos);
    GetKestoRenderingCapsGLES() = KestoRenderingCapsGLES();
}

// The last of five frames of the test pattern, on a quad over a grey frame, upright.
TEST_F(ShellCameraCaptureTest, LastFrameIsDrawnOnAQuad)
{
    CameraCaptureController* controller = Open(0, 300);
    ASSERT_NE(controller, nullptr);
    for (int i = 0; i < 5; ++i)
        controller->CaptureSession()->DeliverFrame();
    ASSERT_EQ(g_Frames.size(), 5u);
    const TextureID texture = m_Device->CreateTextureID();
    m_Device->RegisterNativeTexture(texture, g_Frames.back().texture);

    m_Device->BeginFrame();
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    m_Device->Clear(3, grey, 1.0f, 0);
    m_Device->SetFFLighting(false, false, 0);
    ShaderLabTextureEnvironment stage{};
    stage.textureNameID = stage.colorVectorNameID = -1;
    stage.textureDimension = 2;
    stage.colorCombiner = stage.alphaCombiner = FixedFunctionTest::kModulate;
    TextureCombinersHandle* combiners = m_Device->CreateTextureCombiners(1, &stage, nullptr, true, false);
    ASSERT_NE(combiners, nullptr);
    BindTextureToFirstUnit(*m_Device, combiners, texture);
    // The cache texture's rows run from the top: the quad takes them upside down.
    const bool flipped = KestoCameraCaptureIsFlipped(controller) != 0;
    DrawTexturedQuad(*m_Device, -0.8f, -0.8f, 0.8f, 0.8f, flipped ? Rectf(0, 1, 1, -1) : Rectf(0, 0, 1, 1));
    m_Device->EndFrame();
    std::vector<uint8_t> frame(4 * kFrameWidth * kFrameHeight);
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, frame.data()));
    m_Device->PresentFrame();
    ExpectMatchesGoldenFrame((std::filesystem::path(__FILE__).parent_path() / "Golden" / "camera_frame_quad.png").string(),
                             kFrameWidth, kFrameHeight, frame);
    m_Device->DeleteTextureCombiners(combiners);
    m_Device->RegisterNativeTexture(texture, 0);
    KestoCameraCaptureStop(controller);
}
} // namespace shell_camera_capture_tests
