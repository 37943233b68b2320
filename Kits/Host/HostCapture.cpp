#include "Kits/Host/HostCapture.h"

#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostRunLoop.h"

#include <algorithm>
#include <cmath>

namespace
{
std::vector<std::unique_ptr<HostCaptureDevice>>& CaptureDevices()
{
    static std::vector<std::unique_ptr<HostCaptureDevice>> s_Devices;
    return s_Devices;
}

bool g_DevicesSet = false;

std::vector<HostCaptureDeviceDescription> DefaultCaptureDevices()
{
    HostCaptureDeviceDescription back;
    back.name = "Back Camera";
    back.frameRateRanges = {{2.0, 30.0}};
    HostCaptureDeviceDescription front = back;
    front.name = "Front Camera";
    front.front = true;
    return {back, front};
}

HostCaptureTime DurationOfRate(double rate)
{
    // Rates are whole or simple fractions: a timescale of 1000 keeps them exact enough.
    return rate > 0.0 ? HostCaptureTime{1000, static_cast<int32_t>(std::lround(rate * 1000.0))} : HostCaptureTime{};
}

double FrameSeconds(const HostCaptureVideoDataOutput& output, const HostCaptureDeviceInput* input)
{
    const HostCaptureTime duration = input != nullptr && input->Device()->ActiveVideoMinFrameDuration().timescale > 0
                                         ? input->Device()->ActiveVideoMinFrameDuration()
                                         : output.MinFrameDuration();
    // Without a chosen rate the camera runs at 30 frames a second.
    return duration.timescale > 0 && duration.value > 0 ? double(duration.value) / double(duration.timescale)
                                                        : 1.0 / 30.0;
}

// Eight bars of full colours (B, G, R), as a test card has them.
constexpr uint8_t kBars[8][3] = {{255, 255, 255}, {0, 255, 255}, {255, 255, 0}, {0, 255, 0},
                                 {255, 0, 255},   {0, 0, 255},   {255, 0, 0},   {0, 0, 0}};
} // namespace

HostCaptureTime HostCaptureFrameRateRange::MinFrameDuration() const
{
    return DurationOfRate(maxFrameRate);
}

HostCaptureTime HostCaptureFrameRateRange::MaxFrameDuration() const
{
    return DurationOfRate(minFrameRate);
}

bool HostCaptureDevice::AcceptsPreset(const std::string& preset) const
{
    return m_Description.acceptedPresets.empty() ||
           std::find(m_Description.acceptedPresets.begin(), m_Description.acceptedPresets.end(), preset) !=
               m_Description.acceptedPresets.end();
}

bool HostCaptureDevice::LockForConfiguration()
{
    if (m_Locked)
        return false;
    m_Locked = true;
    return true;
}

void HostCaptureDevice::UnlockForConfiguration()
{
    m_Locked = false;
}

std::vector<HostCaptureDevice*> HostCaptureDevices()
{
    if (!g_DevicesSet)
        HostSetCaptureDevices(DefaultCaptureDevices());
    std::vector<HostCaptureDevice*> devices;
    for (const auto& device : CaptureDevices())
        devices.push_back(device.get());
    return devices;
}

void HostSetCaptureDevices(const std::vector<HostCaptureDeviceDescription>& devices)
{
    CaptureDevices().clear();
    for (const HostCaptureDeviceDescription& description : devices)
        CaptureDevices().push_back(std::make_unique<HostCaptureDevice>(description));
    g_DevicesSet = true;
}

void HostResetCaptureDevices()
{
    CaptureDevices().clear();
    g_DevicesSet = false;
    HostCaptureAuthorizationSettings() = HostCaptureAuthorizationState();
}

HostCaptureAuthorizationState& HostCaptureAuthorizationSettings()
{
    static HostCaptureAuthorizationState s_State;
    return s_State;
}

CVImageBufferRef CMSampleBufferGetImageBuffer(const HostSampleBuffer* sample)
{
    return sample != nullptr ? sample->imageBuffer : nullptr;
}

std::unique_ptr<HostCaptureDeviceInput> HostCaptureDeviceInput::Create(HostCaptureDevice* device)
{
    if (device == nullptr || !device->InputAvailable())
        return nullptr;
    return std::unique_ptr<HostCaptureDeviceInput>(new HostCaptureDeviceInput(device));
}

void HostCaptureVideoDataOutput::Deliver(const HostSampleBuffer& sample) const
{
    if (m_Delegate)
        m_Delegate(sample);
}

HostCaptureSession::HostCaptureSession(HostRunLoop* runLoop) : m_RunLoop(runLoop != nullptr ? runLoop : &HostMainRunLoop())
{
}

HostCaptureSession::~HostCaptureSession()
{
    StopRunning();
}

void HostCaptureSession::RemoveInput(HostCaptureDeviceInput* input)
{
    if (m_Input == input)
        m_Input = nullptr;
}

void HostCaptureSession::RemoveOutput(HostCaptureVideoDataOutput* output)
{
    if (m_Output == output)
        m_Output = nullptr;
}

bool HostCaptureSession::CanSetSessionPreset(const std::string& preset) const
{
    int width = 0, height = 0;
    return HostCapturePresetSize(preset, width, height) && (m_Input == nullptr || m_Input->Device()->AcceptsPreset(preset));
}

const HostClock& HostCaptureSession::FrameClock() const
{
    return m_FrameClock != nullptr ? *m_FrameClock : m_RunLoop->GetClock();
}

void HostCaptureSession::StartRunning()
{
    if (m_Running)
        return;
    m_Running = true;
    m_NextFrameTime = FrameClock().Now();
    if (m_FrameClock != nullptr)
        return;
    m_Source = m_RunLoop->AddSource([this] { DeliverDueFrame(); }, [this] { return m_NextFrameTime; });
}

void HostCaptureSession::StopRunning()
{
    if (!m_Running)
        return;
    m_Running = false;
    if (m_Source != 0)
        m_RunLoop->RemoveSource(m_Source);
    m_Source = 0;
}

bool HostCaptureSession::DeliverDueFrame()
{
    const double now = FrameClock().Now();
    if (!m_Running || now < m_NextFrameTime || m_Output == nullptr)
        return false;
    DeliverFrame();
    // The camera takes its frames on a fixed beat; those missed while nobody asked are dropped,
    // so the next is the first one it takes after now.
    const double frameSeconds = FrameSeconds(*m_Output, m_Input);
    m_NextFrameTime += frameSeconds;
    if (m_NextFrameTime <= now)
        m_NextFrameTime += frameSeconds * std::floor((now - m_NextFrameTime) / frameSeconds + 1.0);
    return true;
}

void HostCaptureSession::DeliverFrame()
{
    if (m_Output == nullptr)
        return;
    int width = 0, height = 0;
    if (!HostCapturePresetSize(m_Preset, width, height))
        return;
    CVPixelBufferRef buffer = nullptr;
    if (CVPixelBufferCreate(size_t(width), size_t(height), kCVPixelFormatType_32BGRA, nullptr, &buffer) !=
        kCVReturnSuccess)
        return;
    HostFillTestPattern(buffer, m_FrameIndex);
    HostSampleBuffer sample{buffer, m_FrameIndex};
    ++m_FrameIndex;
    m_Output->Deliver(sample);
    CVBufferRelease(buffer);
}

bool HostCapturePresetSize(const std::string& preset, int& width, int& height)
{
    const struct
    {
        const char* name;
        int width, height;
    } presets[] = {{kHostCapturePreset352x288, 352, 288},
                   {kHostCapturePreset640x480, 640, 480},
                   {kHostCapturePreset1280x720, 1280, 720},
                   {kHostCapturePreset1920x1080, 1920, 1080},
                   {kHostCapturePresetHigh, 1280, 720}};
    for (const auto& entry : presets)
        if (preset == entry.name)
        {
            width = entry.width;
            height = entry.height;
            return true;
        }
    return false;
}

void HostFillTestPattern(CVPixelBufferRef buffer, uint64_t frameIndex)
{
    if (buffer == nullptr)
        return;
    const size_t width = buffer->width, height = buffer->height;
    const size_t barWidth = std::max<size_t>(1, width / 8);
    const size_t shift = size_t(frameIndex * 4 % width);
    for (size_t y = 0; y < height; ++y)
    {
        uint8_t* row = buffer->bytes.data() + y * buffer->bytesPerRow;
        // From half brightness at the top to full at the bottom.
        const unsigned brightness = unsigned(128 + (127 * y) / std::max<size_t>(1, height - 1));
        for (size_t x = 0; x < width; ++x)
        {
            const uint8_t* bar = kBars[((x + width - shift) % width) / barWidth % 8];
            row[x * 4 + 0] = uint8_t(bar[0] * brightness / 255);
            row[x * 4 + 1] = uint8_t(bar[1] * brightness / 255);
            row[x * 4 + 2] = uint8_t(bar[2] * brightness / 255);
            row[x * 4 + 3] = 255;
        }
    }
}
