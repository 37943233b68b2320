#include "Runtime/Textures/Screenshots.h"

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/PNGCoding.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
struct ScreenshotRequest
{
    bool queued = false;
    std::string path;
    int supersize = 1;
};

// The thread's job: the path and the captured RGBA32 image, owned by the thread while it runs.
struct StoreJob
{
    std::string path;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

ScreenshotRequest g_Request;
EngineThread* g_StoreThread = nullptr;
std::unique_ptr<StoreJob> g_Job;

void* RunStoreJob(void* userData)
{
    auto* job = static_cast<StoreJob*>(userData);
    const ImageView image(job->width, job->height, job->width * 4, kTexFormatRGBA32, job->pixels.data());
    StoreScreenshot(image, job->path);
    return nullptr;
}
} // namespace

void QueueScreenshot(const std::string& path, int supersize)
{
    g_Request.queued = true;
    g_Request.path = path;
    g_Request.supersize = supersize;
}

bool IsScreenshotQueued()
{
    return g_Request.queued;
}

bool StoreScreenshot(const ImageView& image, const std::string& path)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    std::vector<uint8_t> rgb(static_cast<size_t>(GetRowBytes(width, kTexFormatRGB24)) * height + 4);
    const ImageView converted(width, height, GetRowBytes(width, kTexFormatRGB24), kTexFormatRGB24, rgb.data());
    const bool stored = image.HasPixels() && converted.HasPixels() &&
                        (BlitImage(converted, image, kBlitModeCopy), SavePNGFile(converted, path));
    if (!stored)
        ReportLogMessage("Failed to store screen shot", 0, __FILE__, __LINE__, kLogModeError, 0);
    return stored;
}

void CaptureQueuedScreenshot()
{
    if (!g_Request.queued)
        return;
    const ScreenshotRequest request = g_Request;
    g_Request = ScreenshotRequest();
    const Rectf& screen = GetCameraRegistry().GetWindowRect();
    const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    const int width = static_cast<int>(screen.width), height = static_cast<int>(screen.height);
    // Supersized captures (several renders with sub-pixel camera offsets) are not made: nothing
    // here renders the cameras again, so every request takes the screen's own resolution.
    auto job = std::make_unique<StoreJob>();
    job->path = request.path;
    job->width = width;
    job->height = height;
    bool captured = false;
    if (GfxDevice* device = GetCurrentGfxDevice(); device != nullptr && width > 0 && height > 0)
    {
        job->pixels.resize(static_cast<size_t>(width) * height * 4 + 4);
        ImageView image(width, height, width * 4, kTexFormatRGBA32, job->pixels.data());
        captured = device->ReadbackImage(image, x, y, width, height, 0, 0);
    }
    if (!captured)
    {
        ReportLogMessage("Failed to capture screen shot", 0, __FILE__, __LINE__, kLogModeError, 0);
        return;
    }
    if (g_StoreThread == nullptr)
    {
        g_StoreThread = new EngineThread();
        g_StoreThread->SetName("KestoScreenshot");
    }
    g_StoreThread->WaitForExit(false);
    g_Job = std::move(job);
    g_StoreThread->Run(&RunStoreJob, g_Job.get());
}

void StopScreenshotThread()
{
    if (g_StoreThread != nullptr)
    {
        g_StoreThread->WaitForExit(true);
        delete g_StoreThread;
        g_StoreThread = nullptr;
    }
    g_Job.reset();
}
