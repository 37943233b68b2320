// Screenshots: the queued request is read back by the capture (which the shell's present runs)
// and the screenshot thread stores it as an RGB PNG file.
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Textures/Screenshots.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace ScreenshotTests
{
constexpr int kScreenWidth = 4;
constexpr int kScreenHeight = 2;

// A frame whose pixel (x, y) is (40x, 100y, 7, 255), bottom row first.
void FillFrame(TextureRecordingDevice& device)
{
    device.frameWidth = kScreenWidth;
    device.frameHeight = kScreenHeight;
    device.frame.resize(kScreenWidth * kScreenHeight * 4);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
        {
            uint8_t* p = &device.frame[(y * kScreenWidth + x) * 4];
            p[0] = static_cast<uint8_t>(40 * x);
            p[1] = static_cast<uint8_t>(100 * y);
            p[2] = 7;
            p[3] = 255;
        }
}
} // namespace ScreenshotTests

TEST(Screenshots, AQueuedRequestIsStoredByTheCapture)
{
    CurrentTextureDevice current;
    ScreenshotTests::FillFrame(current.device);
    CameraRegistry& registry = GetCameraRegistry();
    const Rectf previous = registry.GetWindowRect();
    registry.SetWindowRect(Rectf{0.0f, 0.0f, 4.0f, 2.0f});
    TemporaryDirectory folder;
    QueueScreenshot(folder / "shot.png", 1);
    ASSERT_TRUE(IsScreenshotQueued());
    // The player's own present leaves the request to the shell's.
    PresentFrame();
    ASSERT_TRUE(IsScreenshotQueued());
    CaptureQueuedScreenshot();
    EXPECT_FALSE(IsScreenshotQueued());
    StopScreenshotThread();
    registry.SetWindowRect(previous);

    std::string file;
    ASSERT_TRUE(ReadFileToString(file, folder / "shot.png"));
    EXPECT_EQ(static_cast<uint8_t>(file[25]), 2); // an RGB file
    Texture2DPointer loaded = NewTexture2D();
    ASSERT_TRUE(loaded->LoadImage(reinterpret_cast<const uint8_t*>(file.data()), file.size(), 0, false));
    ASSERT_EQ(loaded->GetDataWidth(), 4);
    ASSERT_EQ(loaded->GetDataHeight(), 2);
    const uint8_t* topRight = loaded->GetRawImageData() + (1 * 4 + 3) * 4;
    EXPECT_EQ(std::vector<int>({topRight[1], topRight[2], topRight[3]}), std::vector<int>({120, 100, 7}));
}

TEST(Screenshots, FailuresAreReportedAndTheRequestIsConsumed)
{
    TemporaryDirectory folder;
    ConsoleCapture console;
    {
        // No device to read the frame from.
        GfxDevice* previous = GetCurrentGfxDevice();
        SetCurrentGfxDevice(nullptr);
        QueueScreenshot(folder / "none.png", 1);
        CaptureQueuedScreenshot();
        SetCurrentGfxDevice(previous);
    }
    EXPECT_FALSE(IsScreenshotQueued());
    EXPECT_TRUE(console.Contains("Failed to capture screen shot"));

    {
        // A factor whose image size overflows is a failed capture, not an allocation.
        CurrentTextureDevice current;
        ScreenshotTests::FillFrame(current.device);
        CameraRegistry& registry = GetCameraRegistry();
        const Rectf previous = registry.GetWindowRect();
        registry.SetWindowRect(Rectf{0.0f, 0.0f, 4000.0f, 3000.0f});
        QueueScreenshot(folder / "huge.png", 1 << 20);
        CaptureQueuedScreenshot();
        registry.SetWindowRect(previous);
        EXPECT_FALSE(IsScreenshotQueued());
        const std::string text = console.Text();
        EXPECT_NE(text.find("Failed to capture screen shot", text.find("Failed to capture screen shot") + 1),
                  std::string::npos)
            << "the second failure is reported too";
        StopScreenshotThread();
        std::string none;
        EXPECT_FALSE(ReadFileToString(none, folder / "huge.png"));
    }

    std::vector<uint8_t> pixels(16, 9);
    const ImageView image(2, 2, 8, kTexFormatRGBA32, pixels.data());
    EXPECT_FALSE(StoreScreenshot(image, folder / "missing/shot.png"));
    EXPECT_TRUE(console.Contains("Failed to store screen shot"));
    EXPECT_TRUE(StoreScreenshot(image, folder / "shot.png"));
}
