#pragma once

#include "Kits/Host/HostCoreVideo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HostClock;
class HostRunLoop;

// Camera capture in our host layer: synthetic cameras (a name, which side they face, the
// presets they accept and the frame-rate ranges of their format), the capture authorisation,
// and sessions whose video output hands a moving test pattern, frame after frame, to its
// delegate on the main run loop. Names follow the capture framework's roles.

// The session presets, by the width of their frames.
constexpr const char* kHostCapturePreset352x288 = "AVCaptureSessionPreset352x288";
constexpr const char* kHostCapturePreset640x480 = "AVCaptureSessionPreset640x480";
constexpr const char* kHostCapturePreset1280x720 = "AVCaptureSessionPreset1280x720";
constexpr const char* kHostCapturePreset1920x1080 = "AVCaptureSessionPreset1920x1080";
constexpr const char* kHostCapturePresetHigh = "AVCaptureSessionPresetHigh";

// The system's answers for the camera, with its numbering.
enum class HostCaptureAuthorization : int
{
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

// A time as a value over a timescale (seconds = value / timescale).
struct HostCaptureTime
{
    int64_t value = 0;
    int32_t timescale = 0;
};

struct HostCaptureFrameRateRange
{
    double minFrameRate = 0.0;
    double maxFrameRate = 0.0;
    // 1 / maxFrameRate and 1 / minFrameRate.
    HostCaptureTime MinFrameDuration() const;
    HostCaptureTime MaxFrameDuration() const;
};

// What a synthetic camera is.
struct HostCaptureDeviceDescription
{
    std::string name;
    bool front = false;
    // Empty: every preset.
    std::vector<std::string> acceptedPresets;
    std::vector<HostCaptureFrameRateRange> frameRateRanges;
    // Older systems have no active format, and no active frame durations.
    bool hasActiveFormat = true;
    // A camera another application holds gives no input.
    bool inputAvailable = true;
};

class HostCaptureDevice
{
public:
    explicit HostCaptureDevice(HostCaptureDeviceDescription description) : m_Description(std::move(description)) {}
    const std::string& LocalizedName() const { return m_Description.name; }
    bool IsFront() const { return m_Description.front; }
    bool AcceptsPreset(const std::string& preset) const;
    bool HasActiveFormat() const { return m_Description.hasActiveFormat; }
    // The active format's ranges.
    const std::vector<HostCaptureFrameRateRange>& SupportedFrameRateRanges() const
    {
        return m_Description.frameRateRanges;
    }
    bool InputAvailable() const { return m_Description.inputAvailable; }
    bool LockForConfiguration();
    void UnlockForConfiguration();
    bool IsLocked() const { return m_Locked; }
    void SetActiveVideoMinFrameDuration(HostCaptureTime time) { m_ActiveMinFrameDuration = time; }
    void SetActiveVideoMaxFrameDuration(HostCaptureTime time) { m_ActiveMaxFrameDuration = time; }
    HostCaptureTime ActiveVideoMinFrameDuration() const { return m_ActiveMinFrameDuration; }
    HostCaptureTime ActiveVideoMaxFrameDuration() const { return m_ActiveMaxFrameDuration; }

private:
    HostCaptureDeviceDescription m_Description;
    bool m_Locked = false;
    HostCaptureTime m_ActiveMinFrameDuration;
    HostCaptureTime m_ActiveMaxFrameDuration;
};

// The video capture devices in the system's order: a back and a front camera unless a test or a
// run's options set others.
std::vector<HostCaptureDevice*> HostCaptureDevices();
void HostSetCaptureDevices(const std::vector<HostCaptureDeviceDescription>& devices);
void HostResetCaptureDevices();

// The authorisation the system answers for video; whether it can be asked at all (older systems
// cannot) and whether it knows the media type.
struct HostCaptureAuthorizationState
{
    HostCaptureAuthorization status = HostCaptureAuthorization::Authorized;
    bool canAsk = true;
    bool hasMediaTypeConstant = true;
};
HostCaptureAuthorizationState& HostCaptureAuthorizationSettings();

// A frame of the output: the image and when it was taken.
struct HostSampleBuffer
{
    CVImageBufferRef imageBuffer = nullptr;
    uint64_t frameIndex = 0;
};
CVImageBufferRef CMSampleBufferGetImageBuffer(const HostSampleBuffer* sample);

// A device's input to a session; none when the device gives none.
class HostCaptureDeviceInput
{
public:
    static std::unique_ptr<HostCaptureDeviceInput> Create(HostCaptureDevice* device);
    HostCaptureDevice* Device() const { return m_Device; }

private:
    explicit HostCaptureDeviceInput(HostCaptureDevice* device) : m_Device(device) {}
    HostCaptureDevice* m_Device;
};

class HostCaptureVideoDataOutput
{
public:
    using Delegate = std::function<void(const HostSampleBuffer&)>;
    void SetAlwaysDiscardsLateVideoFrames(bool discard) { m_DiscardsLateFrames = discard; }
    bool AlwaysDiscardsLateVideoFrames() const { return m_DiscardsLateFrames; }
    // Frames reach the delegate on the main run loop.
    void SetSampleBufferDelegate(Delegate delegate) { m_Delegate = std::move(delegate); }
    void SetPixelFormat(uint32_t format) { m_PixelFormat = format; }
    uint32_t PixelFormat() const { return m_PixelFormat; }
    void SetMinFrameDuration(HostCaptureTime time) { m_MinFrameDuration = time; }
    HostCaptureTime MinFrameDuration() const { return m_MinFrameDuration; }
    void Deliver(const HostSampleBuffer& sample) const;

private:
    Delegate m_Delegate;
    bool m_DiscardsLateFrames = false;
    uint32_t m_PixelFormat = kCVPixelFormatType_32BGRA;
    HostCaptureTime m_MinFrameDuration;
};

// Joins an input to an output. While running it makes a frame of the preset's size whenever the
// frame duration has passed on its frame clock (the first at once) and hands it to the output;
// late frames are dropped, never queued. The frame clock is the run loop's unless one is set:
// then the session adds no source, and its owner hands each due frame over with
// DeliverDueFrame, at a point of its own frames (a clock pinned to the frames shown moves only
// between them, so each shown frame meets the same camera frame on every run).
class HostCaptureSession
{
public:
    explicit HostCaptureSession(HostRunLoop* runLoop = nullptr);
    ~HostCaptureSession();
    HostCaptureSession(const HostCaptureSession&) = delete;
    HostCaptureSession& operator=(const HostCaptureSession&) = delete;

    void AddInput(HostCaptureDeviceInput* input) { m_Input = input; }
    void AddOutput(HostCaptureVideoDataOutput* output) { m_Output = output; }
    void RemoveInput(HostCaptureDeviceInput* input);
    void RemoveOutput(HostCaptureVideoDataOutput* output);
    // Known presets the input's device accepts.
    bool CanSetSessionPreset(const std::string& preset) const;
    void SetSessionPreset(const std::string& preset) { m_Preset = preset; }
    const std::string& SessionPreset() const { return m_Preset; }
    // Before StartRunning.
    void SetFrameClock(const HostClock* clock) { m_FrameClock = clock; }
    void StartRunning();
    void StopRunning();
    // While running: hands over a frame when one is due on the frame clock; whether it did.
    bool DeliverDueFrame();
    bool IsRunning() const { return m_Running; }
    // Makes the next frame and hands it to the output now (the run loop's pump calls it).
    void DeliverFrame();
    uint64_t FramesDelivered() const { return m_FrameIndex; }

private:
    const HostClock& FrameClock() const;

    HostRunLoop* m_RunLoop;
    const HostClock* m_FrameClock = nullptr;
    HostCaptureDeviceInput* m_Input = nullptr;
    HostCaptureVideoDataOutput* m_Output = nullptr;
    std::string m_Preset = kHostCapturePresetHigh;
    bool m_Running = false;
    uint32_t m_Source = 0;
    double m_NextFrameTime = 0.0;
    uint64_t m_FrameIndex = 0;
};

// The frame size of a preset (High is 1280 x 720); false for an unknown one.
bool HostCapturePresetSize(const std::string& preset, int& width, int& height);
// The test pattern's frame of that index: BGRA, top row first. Vertical colour bars that move
// right by 4 pixels a frame over a gradient from dark at the top to bright at the bottom, so
// that a frame's orientation and its place in the sequence can be seen.
void HostFillTestPattern(CVPixelBufferRef buffer, uint64_t frameIndex);
