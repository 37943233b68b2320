// Video and camera textures without a device: the memory a frame size asks for, the cameras'
// names, the shell's capture driven by play, pause and stop, frames read into the image buffer,
// and the errors of missing cameras and readable changes. The shell's capture is a fake one here
// that serves a known pattern.
#include "Modules/Audio/WebCamTexture.h"
#include "Platform/iOS/ShellCameraCapture.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
struct FakeCamera
{
    std::vector<std::string> names;
    int width = 4;
    int height = 2;
    int started = 0;
    int paused = 0;
    int stopped = 0;
    int inits = 0;
    int lastDevice = -1;
    void (*frameCallback)(uintptr_t, void*) = nullptr;
    void* userData = nullptr;
    bool cacheSupported = false;
};
FakeCamera s_Camera;
int s_Capture = 0;

// Pixel (x, y) of the pattern: its coordinates in the low bytes, opaque.
uint32_t Pattern(int x, int y)
{
    return 0xff000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
}

void InstallFakeCamera()
{
    KestoCameraCaptureFunctions functions;
    functions.enumerateDevices = [](void* context, void (*device)(void*, const char*, int)) {
        for (const std::string& name : s_Camera.names)
            device(context, name.c_str(), 0);
    };
    functions.init = [](int deviceIndex, int, int, int, void* userData) -> void* {
        ++s_Camera.inits;
        s_Camera.lastDevice = deviceIndex;
        s_Camera.userData = userData;
        return &s_Capture;
    };
    functions.start = [](void*) { ++s_Camera.started; };
    functions.pause = [](void*) { ++s_Camera.paused; };
    functions.stop = [](void*) { ++s_Camera.stopped; };
    functions.getSize = [](void*, int* width, int* height) {
        *width = s_Camera.width;
        *height = s_Camera.height;
    };
    functions.readToMemory = [](void*, void* destination, int width, int height) {
        auto* pixels = static_cast<uint32_t*>(destination);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[y * width + x] = Pattern(x, y);
    };
    functions.setFrameCallback = [](void (*callback)(uintptr_t, void*)) { s_Camera.frameCallback = callback; };
    functions.textureCacheSupported = [] { return s_Camera.cacheSupported; };
    SetKestoCameraCaptureFunctions(functions);
}

class VideoTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Camera = FakeCamera();
        s_Camera.names = {"Back"};
        InstallFakeCamera();
        m_SavedNPOT = GetGraphicsCaps().npot;
    }
    void TearDown() override
    {
        objects.DeleteAll();
        SetKestoCameraCaptureFunctions(KestoCameraCaptureFunctions());
        GetGraphicsCaps().npot = m_SavedNPOT;
    }

    MadeObjects objects;
    int m_SavedNPOT = 0;
};
} // namespace

TEST_F(VideoTextureTest, AFrameSizeGivesTheTextureBufferAndUVScaleTheDeviceTakes)
{
    struct Case
    {
        int npot;
        int width, height;
        int textureWidth, textureHeight;
        int bufferWidth, bufferHeight;
        float uvX, uvY;
    };
    const Case cases[] = {
        {0, 100, 60, 128, 64, 101, 61, 0.78125f, 0.9375f},
        {2, 100, 60, 100, 60, 100, 60, 1.0f, 1.0f},
        {0, 320, 240, 512, 256, 321, 241, 0.625f, 0.9375f},
        // Restricted support still rounds up.
        {1, 64, 64, 64, 64, 64, 64, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " npot " + std::to_string(c.npot));
        GetGraphicsCaps().npot = c.npot;
        WebCamTexture* texture = objects.Make<WebCamTexture>();
        texture->InitVideoMemory(c.width, c.height);
        EXPECT_EQ(texture->GetTextureWidth(), c.textureWidth);
        EXPECT_EQ(texture->GetTextureHeight(), c.textureHeight);
        EXPECT_EQ(texture->GetBufferWidth(), c.bufferWidth);
        EXPECT_EQ(texture->GetBufferHeight(), c.bufferHeight);
        EXPECT_FLOAT_EQ(texture->GetUVScaleX(), c.uvX);
        EXPECT_FLOAT_EQ(texture->GetUVScaleY(), c.uvY);
        EXPECT_EQ(texture->GetDataWidth(), c.width);
        EXPECT_EQ(texture->GetRuntimeMemorySize(), int64_t(c.textureWidth) * c.textureHeight * 4);
        uint32_t* buffer = texture->BaseVideoTexture::GetImageBuffer();
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer[0], 255u);
        EXPECT_EQ(buffer[c.bufferWidth * c.bufferHeight - 1], 255u);
    }
}

TEST_F(VideoTextureTest, ASizeWhosePixelCountOverflowsMakesNoBuffer)
{
    GetGraphicsCaps().npot = 2;
    for (const auto& [width, height, message] :
         {std::tuple{INT_MAX / 2, 8, "integer overflow in multiplication"}, std::tuple{4, INT_MAX, "integer overflow in addition"}})
    {
        ConsoleCapture console;
        WebCamTexture* texture = objects.Make<WebCamTexture>();
        texture->InitVideoMemory(width, height);
        EXPECT_TRUE(console.Contains(message)) << message;
        EXPECT_EQ(texture->BaseVideoTexture::GetImageBuffer(), nullptr);
    }
}

TEST_F(VideoTextureTest, CamerasOfOneNameAreNumberedAndFoundByName)
{
    s_Camera.names = {"Back", "Back", "Back", "Front"};
    const std::vector<WebCamTexture::Device> devices = WebCamTexture::GetDevices();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].name, "Back");
    EXPECT_EQ(devices[1].name, "Back 1");
    EXPECT_EQ(devices[2].name, "Back 1 2");
    EXPECT_EQ(devices[3].name, "Front");

    WebCamTexture* texture = objects.Make<WebCamTexture>();
    EXPECT_EQ(texture->FindDevice(), 0);
    texture->SetDevice("Back 1");
    EXPECT_EQ(texture->FindDevice(), 1);
    texture->SetDevice("Side");
    ConsoleCapture console;
    EXPECT_EQ(texture->FindDevice(), -1);
    EXPECT_TRUE(console.Contains("Cannot find webcam device Side."));
}

TEST_F(VideoTextureTest, WithoutACameraPlayLogsAndCountsAsPlayingWithoutACapture)
{
    s_Camera.names.clear();
    WebCamTexture* texture = objects.Make<WebCamTexture>();
    ConsoleCapture console;
    texture->Play();
    EXPECT_TRUE(console.Contains("No available webcams are found. Either there is no webcam connected, or they are all in "
                                 "use by other applications (like Skype)."));
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_TRUE(texture->IsPlaying());
    EXPECT_EQ(s_Camera.inits, 0);
    texture->Update();
    EXPECT_EQ(texture->GetVideoWidth(), 16);
}

TEST_F(VideoTextureTest, APlayingCameraTextureReadsTheCamerasFramesThroughTheFrame)
{
    s_Camera.names = {"Back", "Front"};
    WebCamTexture* texture = objects.Make<WebCamTexture>();
    texture->SetDevice("Front");
    texture->SetRequestedSize(4, 2);
    texture->Play();
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_EQ(s_Camera.lastDevice, 1);
    EXPECT_EQ(s_Camera.started, 1);
    EXPECT_FALSE(texture->IsReadable());
    ASSERT_NE(s_Camera.frameCallback, nullptr);

    // A frame arrives between the player's frames; the audio module's frame step reads its size.
    s_Camera.frameCallback(42, s_Camera.userData);
    IAudio* audio = GetIAudio();
    ASSERT_NE(audio, nullptr);
    audio->UpdateVideoTextures();
    EXPECT_EQ(texture->GetVideoWidth(), 4);
    EXPECT_EQ(texture->GetVideoHeight(), 2);
    EXPECT_TRUE(texture->WasUpdatedThisFrame());

    const uint32_t* pixels = texture->GetImageBuffer();
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[y * 4 + x], Pattern(x, y)) << x << "," << y;

    // Readable state is fixed while playing; without the texture cache it cannot be turned off.
    {
        ConsoleCapture console;
        EXPECT_FALSE(texture->SetReadable(true));
        EXPECT_TRUE(console.Contains("Can't change readable state while already playing."));
    }
    // A level change pauses them, through the listeners the activation tells.
    GetLevelLoadingHooks().levelWillChange.Invoke();
    EXPECT_FALSE(texture->IsPlaying());
    EXPECT_EQ(s_Camera.paused, 1);
    {
        ConsoleCapture console;
        EXPECT_FALSE(texture->SetReadable(false));
        EXPECT_TRUE(console.Contains("Can't change readable state because CVOpenGLESTextureCache is not supported."));
        s_Camera.cacheSupported = true;
        EXPECT_TRUE(texture->SetReadable(false));
    }

    // Shutdown stops every video texture: the capture goes with its buffer.
    audio->StopVideoTextures();
    EXPECT_EQ(s_Camera.stopped, 1);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(texture->GetImageBuffer(), nullptr);
}
