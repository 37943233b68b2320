#include "Runtime/Textures/Screenshots.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/PNGCoding.h"

#include <cmath>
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

namespace
{
// Width and height of the result at the factor, or false when its bytes would not fit.
bool ResultSize(int width, int height, int factor, int& outWidth, int& outHeight)
{
    const int64_t w = static_cast<int64_t>(width) * factor, h = static_cast<int64_t>(height) * factor;
    constexpr int64_t kMaxBytes = int64_t(1) << 31;
    if (width <= 0 || height <= 0 || w > INT32_MAX || h > INT32_MAX || w * h > kMaxBytes / 4)
        return false;
    outWidth = static_cast<int>(w);
    outHeight = static_cast<int>(h);
    return true;
}

Camera* CameraOf(int32_t instanceID)
{
    Object* object = FindObjectByInstanceID(instanceID);
    return object != nullptr && IsDerivedFromChecked(object->GetClassID(), Camera::kClassID) ? static_cast<Camera*>(object)
                                                                                              : nullptr;
}

// Renders the frame factor x factor times, each camera's projection shifted by a sub-pixel
// offset, and interleaves the tiles: tile pixel (px, py) of offset (i, m) goes to result pixel
// (px * factor + i, py * factor + m). Textures sample sharper (lower mip bias, full
// anisotropy) for the finer grid; everything changed is put back.
bool CaptureSupersized(GfxDevice& device, int x, int y, int width, int height, int factor, StoreJob& job)
{
    std::vector<uint8_t> tilePixels(static_cast<size_t>(width) * height * 4 + 4);
    ImageView tile(width, height, width * 4, kTexFormatRGBA32, tilePixels.data());

    CameraRegistry& registry = GetCameraRegistry();
    struct RememberedCamera
    {
        int32_t instanceID;
        Rectf viewport;
    };
    std::vector<RememberedCamera> cameras;
    for (int32_t id : registry.GetScreenCameras())
        if (Camera* camera = CameraOf(id))
            cameras.push_back({id, camera->GetNormalizedViewportRect()});

    struct RememberedTexture
    {
        int32_t instanceID;
        float bias;
    };
    std::vector<RememberedTexture> textures;
    DynamicArray<Object*> found(kMemTempAlloc);
    FindObjectsOfClass(Texture::kClassID, &found, false);
    const float biasChange = 1.0f + std::log2(static_cast<float>(factor));
    for (Object* object : found)
    {
        auto* texture = static_cast<Texture*>(object);
        const float bias = texture->GetSettings().m_MipBias;
        textures.push_back({texture->GetInstanceID(), bias});
        if (texture->HasMipMap())
        {
            texture->GetSettingsForWriting().m_MipBias = bias - biasChange;
            texture->ApplySettings();
        }
    }
    int anisoMin = 1, anisoMax = 16;
    GetAnisoLimits(anisoMin, anisoMax);
    SetAnisoLimits(16, 16);

    bool read = true;
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (int m = 0; m < factor && read; ++m)
    {
        for (int i = 0; i < factor && read; ++i)
        {
            for (const RememberedCamera& remembered : cameras)
            {
                Camera* camera = CameraOf(remembered.instanceID);
                if (camera == nullptr)
                    continue;
                camera->ResetProjectionMatrix();
                Matrix4x4f projection = camera->GetProjectionMatrix();
                const Rectf pixels = camera->GetPixelRect();
                const float du = (static_cast<float>(i) / factor - 0.5f) / (pixels.width * 0.5f);
                const float dv = (static_cast<float>(m) / factor - 0.5f) / (pixels.height * 0.5f);
                if (camera->GetOrthographic())
                {
                    projection.Get(0, 3) -= du;
                    projection.Get(1, 3) -= dv;
                }
                else
                {
                    projection.Get(0, 2) += du;
                    projection.Get(1, 2) += dv;
                }
                camera->SetProjectionMatrix(projection);
            }
            registry.RenderScreenCameras();
            if (hooks.guiRepaint != nullptr)
                hooks.guiRepaint();
            if (hooks.canvasOverlays != nullptr)
                hooks.canvasOverlays();
            read = device.ReadbackImage(tile, x, y, width, height, 0, 0);
            if (!read)
                break;
            for (int py = 0; py < height; ++py)
            {
                const uint32_t* source = reinterpret_cast<const uint32_t*>(tilePixels.data()) + static_cast<size_t>(py) * width;
                uint32_t* row = reinterpret_cast<uint32_t*>(job.pixels.data()) +
                                static_cast<size_t>(py * factor + m) * job.width + i;
                for (int px = 0; px < width; ++px)
                    row[static_cast<size_t>(px) * factor] = source[px];
            }
        }
    }

    SetAnisoLimits(anisoMin, anisoMax);
    for (const RememberedTexture& remembered : textures)
    {
        Object* object = FindObjectByInstanceID(remembered.instanceID);
        if (object == nullptr || !IsDerivedFromChecked(object->GetClassID(), Texture::kClassID))
            continue;
        auto* texture = static_cast<Texture*>(object);
        texture->GetSettingsForWriting().m_MipBias = remembered.bias;
        texture->ApplySettings();
    }
    for (const RememberedCamera& remembered : cameras)
    {
        if (Camera* camera = CameraOf(remembered.instanceID))
        {
            camera->SetNormalizedViewportRect(remembered.viewport);
            camera->ResetProjectionMatrix();
        }
    }
    return read;
}
} // namespace

void CaptureQueuedScreenshot()
{
    if (!g_Request.queued)
        return;
    const ScreenshotRequest request = g_Request;
    g_Request = ScreenshotRequest();
    const Rectf& screen = GetCameraRegistry().GetWindowRect();
    const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    const int width = static_cast<int>(screen.width), height = static_cast<int>(screen.height);
    const int factor = request.supersize < 2 ? 1 : request.supersize;
    auto job = std::make_unique<StoreJob>();
    job->path = request.path;
    bool captured = false;
    GfxDevice* device = GetCurrentGfxDevice();
    // A factor whose image would not fit in memory fails like a read that fails.
    if (device != nullptr && ResultSize(width, height, factor, job->width, job->height))
    {
        job->pixels.resize(static_cast<size_t>(job->width) * job->height * 4 + 4);
        if (factor == 1)
        {
            ImageView image(width, height, width * 4, kTexFormatRGBA32, job->pixels.data());
            captured = device->ReadbackImage(image, x, y, width, height, 0, 0);
        }
        else
            captured = CaptureSupersized(*device, x, y, width, height, factor, *job);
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
    // One store at a time: the previous one ends before its job is replaced.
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
