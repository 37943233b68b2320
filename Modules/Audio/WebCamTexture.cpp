#include "Modules/Audio/WebCamTexture.h"

#include "Platform/iOS/ShellCameraCapture.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>

namespace
{
constexpr int kRenderingAPIMetal = 4;

void AddDevice(void* context, const char* name, int frontFacing)
{
    auto& devices = *static_cast<std::vector<WebCamTexture::Device>*>(context);
    std::string unique = name != nullptr ? name : "";
    // A name already listed takes " 1", then " 2" after that, each on the last try.
    for (int attempt = 1;; ++attempt)
    {
        const bool taken = std::any_of(devices.begin(), devices.end(),
                                       [&](const WebCamTexture::Device& device) { return device.name == unique; });
        if (!taken)
            break;
        unique += " " + std::to_string(attempt);
    }
    devices.push_back({unique, frontFacing != 0});
}

void LogError(const std::string& message, int32_t instanceID)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, instanceID);
}
} // namespace

KESTO_IMPLEMENT_OBJECT_TRANSFERS(WebCamTexture)

WebCamTexture::~WebCamTexture()
{
    FreeCapture();
}

std::vector<WebCamTexture::Device> WebCamTexture::GetDevices()
{
    std::vector<Device> devices;
    if (const auto enumerate = GetKestoCameraCaptureFunctions().enumerateDevices)
        enumerate(&devices, &AddDevice);
    return devices;
}

int WebCamTexture::FindDevice() const
{
    const std::vector<Device> devices = GetDevices();
    if (!m_DeviceName.empty())
    {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].name == m_DeviceName)
                return static_cast<int>(i);
        LogError("Cannot find webcam device " + m_DeviceName + ".", GetInstanceID());
        return -1;
    }
    if (devices.empty())
    {
        LogError("No available webcams are found. Either there is no webcam connected, or they are all in use by other "
                 "applications (like Skype).",
                 GetInstanceID());
        return -1;
    }
    return 0;
}

void WebCamTexture::CreateCapture()
{
    m_IsReadable = false;
    const int device = FindDevice();
    if (device < 0)
        return;
    const KestoCameraCaptureFunctions& shell = GetKestoCameraCaptureFunctions();
    if (shell.init == nullptr)
        return;
    EnsureTextureID();
    m_Capture = std::make_unique<Capture>();
    m_Capture->owner = this;
    m_Capture->textureID = m_TextureID;
    if (shell.setFrameCallback != nullptr)
        shell.setFrameCallback(&WebCamTexture::OnFrame);
    m_Capture->shellCapture = shell.init(device, m_RequestedWidth, m_RequestedHeight, static_cast<int>(m_RequestedFPS), m_Capture.get());
    m_IsCreated = m_Capture->shellCapture != nullptr;
    if (!m_IsCreated)
    {
        m_Capture.reset();
        BaseVideoTexture::Stop();
        return;
    }
    if (KestoSelectedRenderingAPI() == kRenderingAPIMetal)
        MetalPrepareExternalTexture(m_TextureID);
}

void WebCamTexture::FreeCapture()
{
    if (m_Capture != nullptr && m_Capture->shellCapture != nullptr)
        if (const auto stop = GetKestoCameraCaptureFunctions().stop)
            stop(m_Capture->shellCapture);
    m_Capture.reset();
    m_IsCreated = false;
}

void WebCamTexture::OnFrame(uintptr_t texture, void* userData)
{
    auto* capture = static_cast<Capture*>(userData);
    if (capture == nullptr)
        return;
    capture->currentFrame = texture;
    capture->newFrame = true;
    capture->frameRead = false;
    if (GfxDevice* gfx = GetCurrentGfxDevice(); gfx != nullptr && capture->textureID != 0)
        gfx->RegisterNativeTexture(capture->textureID, static_cast<uint64_t>(texture));
}

void WebCamTexture::Update()
{
    if (!m_IsCreated || m_Capture == nullptr || !m_Capture->newFrame)
        return;
    int width = 0;
    int height = 0;
    if (const auto getSize = GetKestoCameraCaptureFunctions().getSize)
        getSize(m_Capture->shellCapture, &width, &height);
    m_VideoWidth = width;
    m_VideoHeight = height;
    if (m_BufferWidth == 0 || m_BufferHeight == 0)
    {
        m_BufferWidth = m_TextureWidth = width;
        m_BufferHeight = m_TextureHeight = height;
    }
    if (KestoSelectedRenderingAPI() != kRenderingAPIMetal && GetCurrentGfxDevice() != nullptr && m_TextureID != 0)
        m_TextureSettings.Apply(m_TextureID, TextureDimension::Tex2D, false, GetDeviceColorSpace());
    m_Capture->newFrame = false;
    m_UpdatedThisFrame = true;
}

void WebCamTexture::Play()
{
    if (!m_IsCreated)
        CreateCapture();
    if (m_IsCreated)
        if (const auto start = GetKestoCameraCaptureFunctions().start)
            start(m_Capture->shellCapture);
    m_IsPlaying = true;
}

void WebCamTexture::Pause()
{
    if (m_IsCreated)
        if (const auto pause = GetKestoCameraCaptureFunctions().pause)
            pause(m_Capture->shellCapture);
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    if (m_Capture != nullptr)
    {
        FreeCapture();
        FreeImageBuffer();
    }
    m_IsPlaying = false;
}

uint32_t* WebCamTexture::GetImageBuffer()
{
    if (m_Capture == nullptr || m_Capture->shellCapture == nullptr)
        return m_ImageBuffer;
    if (m_Capture->frameRead)
        return m_ImageBuffer;
    const KestoCameraCaptureFunctions& shell = GetKestoCameraCaptureFunctions();
    int width = 0;
    int height = 0;
    if (shell.getSize != nullptr)
        shell.getSize(m_Capture->shellCapture, &width, &height);
    if (width <= 0 || height <= 0 || shell.readToMemory == nullptr)
        return m_ImageBuffer;
    if (m_ImageBuffer == nullptr || m_TextureWidth != width || m_TextureHeight != height)
    {
        m_BufferWidth = m_TextureWidth = width;
        m_BufferHeight = m_TextureHeight = height;
        // The frame fills the buffer: no border row past it.
        if (!AllocateImageBuffer())
            return nullptr;
    }
    shell.readToMemory(m_Capture->shellCapture, m_ImageBuffer, width, height);
    m_Capture->frameRead = true;
    return m_ImageBuffer;
}

int WebCamTexture::GetVideoRotationAngle() const
{
    const auto rotation = GetKestoCameraCaptureFunctions().videoRotationDeg;
    return m_Capture != nullptr && m_Capture->shellCapture != nullptr && rotation != nullptr ? rotation(m_Capture->shellCapture) : 0;
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    const auto flipped = GetKestoCameraCaptureFunctions().isFlipped;
    return m_Capture != nullptr && m_Capture->shellCapture != nullptr && flipped != nullptr && flipped(m_Capture->shellCapture) != 0;
}

int WebCamTexture::GetBufferTextureFormat() const
{
    return kTexFormatBGRA32;
}

bool WebCamTexture::SetReadable(bool readable)
{
    if (IsPlaying())
    {
        LogError("Can't change readable state while already playing.", GetInstanceID());
        return false;
    }
    if (readable)
        return true;
    const auto supported = GetKestoCameraCaptureFunctions().textureCacheSupported;
    if (supported != nullptr && supported())
        return true;
    ReportLogMessage("Can't change readable state because CVOpenGLESTextureCache is not supported.", 0, "", 0,
                     kLogModeWarning, GetInstanceID());
    return false;
}
