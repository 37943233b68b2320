#include "Classes/CameraCapture.h"

#include "Classes/KestoAppController.h"
#include "Classes/KestoOrientation.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoView.h"
#include "Kits/Host/HostCapture.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
KestoCameraFrameCallback g_FrameCallback = nullptr;

struct CapturePreset
{
    const char* name;
    int width;
};
constexpr CapturePreset kCapturePresets[] = {{kHostCapturePreset352x288, 352},
                                             {kHostCapturePreset640x480, 640},
                                             {kHostCapturePreset1280x720, 1280},
                                             {kHostCapturePreset1920x1080, 1920}};

constexpr int kMediaKindVideo = 1;

void ReportCaptureError(const char* message)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, 0);
}

CameraCaptureController* AsController(void* capture)
{
    return static_cast<CameraCaptureController*>(capture);
}

// With -frametime the shell's frames are pinned to the game clock, and so are the cameras: their
// time is the frames shown times the frame time, and their frames are handed over at the start of
// a shown frame, so each frame of such a run shows the same camera picture on every run.
class PinnedCaptureClock : public HostClock
{
public:
    double Now() const override
    {
        const KestoAppController* controller = GetKestoAppController();
        return controller != nullptr ? static_cast<double>(controller->GetDisplayLinkFrameCount()) *
                                           controller->GetOptions().frameTime
                                     : 0.0;
    }
    // Never waited on: it moves only as frames are shown.
    void WaitUntil(double) override {}
};

const HostClock* CaptureFrameClock()
{
    static PinnedCaptureClock s_Clock;
    const KestoAppController* controller = GetKestoAppController();
    return controller != nullptr && controller->GetOptions().frameTime > 0.0 ? &s_Clock : nullptr;
}

std::vector<CameraCaptureController*>& PinnedControllers()
{
    static std::vector<CameraCaptureController*> s_Controllers;
    return s_Controllers;
}
} // namespace

CameraCaptureController::CameraCaptureController() = default;

CameraCaptureController::~CameraCaptureController()
{
    Stop();
}

bool CameraCaptureController::InitCapture(HostCaptureDevice* device, int width, int height, float fps)
{
    if (KestoCaptureAuthorizationStatus(kMediaKindVideo) == 2)
        return false;
    m_CaptureDevice = device;
    m_CaptureInput = HostCaptureDeviceInput::Create(device);
    m_CaptureOutput = std::make_unique<HostCaptureVideoDataOutput>();
    if (m_CaptureInput == nullptr || m_CaptureOutput == nullptr)
    {
        m_CaptureDevice = nullptr;
        m_CaptureInput.reset();
        m_CaptureOutput.reset();
        return false;
    }
    m_CaptureOutput->SetAlwaysDiscardsLateVideoFrames(true);
    if (device->LockForConfiguration())
    {
        if (const HostCaptureFrameRateRange* range = PickFrameRateRange(fps))
        {
            device->SetActiveVideoMinFrameDuration(range->MinFrameDuration());
            device->SetActiveVideoMaxFrameDuration(range->MaxFrameDuration());
        }
        else
            m_CaptureOutput->SetMinFrameDuration(HostCaptureTime{1, static_cast<int32_t>(fps)});
        device->UnlockForConfiguration();
    }
    m_CaptureOutput->SetSampleBufferDelegate([this](const HostSampleBuffer& sample) { CaptureOutput(sample); });
    m_CaptureOutput->SetPixelFormat(kCVPixelFormatType_32BGRA);
    m_CaptureSession = std::make_unique<HostCaptureSession>();
    if (const HostClock* clock = CaptureFrameClock())
    {
        m_CaptureSession->SetFrameClock(clock);
        PinnedControllers().push_back(this);
    }
    m_CaptureSession->AddInput(m_CaptureInput.get());
    m_CaptureSession->AddOutput(m_CaptureOutput.get());
    m_CaptureSession->SetSessionPreset(PickPresetFromWidth(width, height));
    InitVideoSampling(&m_CMVideoSampling);
    m_SamplingStarted = true;
    m_Width = m_Height = 0;
    return true;
}

void CameraCaptureController::CaptureOutput(const HostSampleBuffer& sample)
{
    int width = 0, height = 0;
    const uintptr_t texture = SampleVideoBuffer(&m_CMVideoSampling, &sample, &width, &height);
    m_Width = static_cast<uint64_t>(width);
    m_Height = static_cast<uint64_t>(height);
    if (m_FrameCallback != nullptr)
        m_FrameCallback(texture, m_UserData);
}

void CameraCaptureController::Start()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StartRunning();
}

void CameraCaptureController::Pause()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StopRunning();
}

void CameraCaptureController::Stop()
{
    if (m_CaptureSession != nullptr)
    {
        m_CaptureSession->StopRunning();
        m_CaptureSession->RemoveInput(m_CaptureInput.get());
        m_CaptureSession->RemoveOutput(m_CaptureOutput.get());
    }
    std::erase(PinnedControllers(), this);
    m_CaptureSession.reset();
    m_CaptureOutput.reset();
    m_CaptureInput.reset();
    m_CaptureDevice = nullptr;
    if (m_SamplingStarted)
        ReleaseVideoSampling(&m_CMVideoSampling);
    m_SamplingStarted = false;
}

const char* CameraCaptureController::PickPresetFromWidth(int width, int) const
{
    const char* best = nullptr;
    int bestWidth = -10000;
    for (const CapturePreset& preset : kCapturePresets)
    {
        if (std::abs(preset.width - width) >= std::abs(bestWidth - width))
            continue;
        if (m_CaptureSession != nullptr && m_CaptureSession->CanSetSessionPreset(preset.name))
        {
            best = preset.name;
            bestWidth = preset.width;
        }
    }
    if (best != nullptr)
        return best;
    ReportCaptureError("Cannot pick capture preset");
    return kHostCapturePresetHigh;
}

const HostCaptureFrameRateRange* CameraCaptureController::PickFrameRateRange(float fps) const
{
    if (m_CaptureDevice == nullptr || !m_CaptureDevice->HasActiveFormat())
        return nullptr;
    const std::vector<HostCaptureFrameRateRange>& ranges = m_CaptureDevice->SupportedFrameRateRanges();
    const HostCaptureFrameRateRange* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const HostCaptureFrameRateRange& range : ranges)
    {
        const double reachable = std::min(std::max(double(fps), range.minFrameRate), range.maxFrameRate);
        const double distance = std::abs(reachable - double(fps));
        if (distance < bestDistance)
        {
            best = &range;
            bestDistance = distance;
        }
    }
    if (best != nullptr)
        return best;
    ReportCaptureError("Cannot pick frame rate range");
    // A format without ranges has no first range to fall back on either.
    return ranges.empty() ? nullptr : &ranges.front();
}

void DeliverPinnedCameraFrames()
{
    // A frame's delegate may stop its own capture: walk a copy.
    const std::vector<CameraCaptureController*> controllers = PinnedControllers();
    for (CameraCaptureController* controller : controllers)
        if (std::find(PinnedControllers().begin(), PinnedControllers().end(), controller) != PinnedControllers().end() &&
            controller->CaptureSession() != nullptr)
            controller->CaptureSession()->DeliverDueFrame();
}

void SetKestoCameraFrameCallback(KestoCameraFrameCallback callback)
{
    g_FrameCallback = callback;
}

void KestoCameraCaptureEnumerateDevices(void* context, KestoCameraDeviceCallback callback)
{
    if (callback == nullptr)
        return;
    for (HostCaptureDevice* device : HostCaptureDevices())
        callback(context, device->LocalizedName().c_str(), device->IsFront() ? 1 : 0);
}

void* KestoCameraCaptureInit(int deviceIndex, int width, int height, int fps, void* userData)
{
    const std::vector<HostCaptureDevice*> devices = HostCaptureDevices();
    if (deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= devices.size())
        return nullptr;
    auto controller = std::make_unique<CameraCaptureController>();
    if (!controller->InitCapture(devices[static_cast<size_t>(deviceIndex)], width, height, static_cast<float>(fps)))
        return nullptr;
    controller->m_FrameCallback = g_FrameCallback;
    controller->m_UserData = userData;
    return controller.release();
}

void KestoCameraCaptureStart(void* capture)
{
    if (capture != nullptr)
        AsController(capture)->Start();
}

void KestoCameraCapturePause(void* capture)
{
    if (capture != nullptr)
        AsController(capture)->Pause();
}

void KestoCameraCaptureStop(void* capture)
{
    if (capture == nullptr)
        return;
    AsController(capture)->Stop();
    delete AsController(capture);
}

void KestoCameraCaptureGetSize(void* capture, int* outWidth, int* outHeight)
{
    const CameraCaptureController* controller = AsController(capture);
    if (outWidth != nullptr)
        *outWidth = controller != nullptr ? static_cast<int>(controller->m_Width) : 0;
    if (outHeight != nullptr)
        *outHeight = controller != nullptr ? static_cast<int>(controller->m_Height) : 0;
}

void KestoCameraCaptureReadToMemory(void* capture, void* destination, int width, int height)
{
    CameraCaptureController* controller = AsController(capture);
    if (controller == nullptr || destination == nullptr)
        return;
    if (width <= 0 || height <= 0 || uint64_t(width) != controller->m_Width || uint64_t(height) != controller->m_Height)
    {
        KestoShellAssertionFailure("w == controller->_width && h == controller->_height");
        return;
    }
    CVImageBufferRef image = controller->VideoSampling().cvImageBuffer;
    if (image == nullptr)
        return;
    CVPixelBufferLockBaseAddress(image, kCVPixelBufferLock_ReadOnly);
    const size_t rowBytes = CVPixelBufferGetBytesPerRow(image);
    const uint8_t* source = static_cast<const uint8_t*>(CVPixelBufferGetBaseAddress(image));
    uint8_t* target = static_cast<uint8_t*>(destination);
    const size_t copyBytes = size_t(width) * 4;
    for (int row = 0; row < height; ++row)
        std::memcpy(target + size_t(row) * copyBytes, source + size_t(height - 1 - row) * rowBytes, copyBytes);
    CVPixelBufferUnlockBaseAddress(image, kCVPixelBufferLock_ReadOnly);
}

int KestoCameraRotationForOrientation(int orientation, bool frontFacing)
{
    switch (orientation)
    {
    case kPortrait:
        return 90;
    case kPortraitUpsideDown:
        return 270;
    case kLandscapeLeft:
        return frontFacing ? 180 : 0;
    case kLandscapeRight:
        return frontFacing ? 0 : 180;
    default:
        KestoShellAssertionFailure("false && \"bad orientation returned from KestoCurrentOrientation()\"");
        return 0;
    }
}

int KestoCameraCaptureVideoRotationDeg(void* capture)
{
    const CameraCaptureController* controller = AsController(capture);
    const bool front = controller != nullptr && controller->CaptureDevice() != nullptr &&
                       controller->CaptureDevice()->IsFront();
    return KestoCameraRotationForOrientation(KestoCurrentOrientation(), front);
}

int KestoCameraCaptureIsFlipped(void* capture)
{
    CameraCaptureController* controller = AsController(capture);
    return controller != nullptr && IsCacheTextureFlipped(controller->VideoSampling().cvTextureCacheTexture) ? 1 : 0;
}

int KestoCaptureAuthorizationStatus(int mediaKind)
{
    const HostCaptureAuthorizationState& state = HostCaptureAuthorizationSettings();
    if (mediaKind != kMediaKindVideo && mediaKind != 2)
        return 2;
    if (!state.hasMediaTypeConstant)
        return 2;
    if (!state.canAsk)
        return 1;
    switch (state.status)
    {
    case HostCaptureAuthorization::NotDetermined:
        return 0;
    case HostCaptureAuthorization::Authorized:
        return 1;
    default:
        return 2;
    }
}

int KestoCurrentOrientation()
{
    const KestoAppController* controller = GetKestoAppController();
    const KestoView* view = controller != nullptr ? controller->GetKestoView() : nullptr;
    return KestoOrientationFromInterface(view != nullptr ? view->ContentOrientation() : 0);
}
