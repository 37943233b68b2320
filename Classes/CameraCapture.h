#pragma once

#include "Classes/CMVideoSampling.h"

#include <cstdint>
#include <memory>

class HostCaptureDevice;
class HostCaptureDeviceInput;
class HostCaptureSession;
class HostCaptureVideoDataOutput;
struct HostCaptureFrameRateRange;
struct HostSampleBuffer;

// Runs one camera through a capture session and hands each frame, as a texture, to the engine's
// camera texture, which also reads the frame's pixels, size and rotation through the C
// interface below. Frames arrive on the main run loop, between the player's frames.
class CameraCaptureController
{
public:
    CameraCaptureController();
    ~CameraCaptureController();
    CameraCaptureController(const CameraCaptureController&) = delete;
    CameraCaptureController& operator=(const CameraCaptureController&) = delete;

    // Whether capture is ready: false without camera permission or without the device's input.
    bool InitCapture(HostCaptureDevice* device, int width, int height, float fps);
    // The delegate of the video output: samples the frame and reports it to the engine.
    void CaptureOutput(const HostSampleBuffer& sample);
    void Start();
    void Pause();
    // Stops the session and lets go of everything.
    void Stop();
    // The accepted preset whose width is strictly nearest the requested width, in the table's
    // order ("Cannot pick capture preset" and the High preset when none is accepted).
    const char* PickPresetFromWidth(int width, int height) const;
    // The range of the active format that comes nearest to fps (the first among equals); null
    // without an active format ("Cannot pick frame rate range" and the first range when there
    // is none).
    const HostCaptureFrameRateRange* PickFrameRateRange(float fps) const;

    HostCaptureDevice* CaptureDevice() const { return m_CaptureDevice; }
    HostCaptureSession* CaptureSession() const { return m_CaptureSession.get(); }
    HostCaptureVideoDataOutput* CaptureOutputObject() const { return m_CaptureOutput.get(); }
    CMVideoSampling& VideoSampling() { return m_CMVideoSampling; }

    // Where this capture's frames go: the frame callback installed when it was made, with its
    // user data. The callback is kept per capture, so that a second user of the cameras (the
    // shell's preview beside a camera texture) cannot send one's frames to the other.
    void (*m_FrameCallback)(uintptr_t texture, void* userData) = nullptr;
    void* m_UserData = nullptr;
    // The last frame's size in pixels; 0 before the first.
    uint64_t m_Width = 0;
    uint64_t m_Height = 0;

private:
    HostCaptureDevice* m_CaptureDevice = nullptr;
    std::unique_ptr<HostCaptureSession> m_CaptureSession;
    std::unique_ptr<HostCaptureDeviceInput> m_CaptureInput;
    std::unique_ptr<HostCaptureVideoDataOutput> m_CaptureOutput;
    CMVideoSampling m_CMVideoSampling;
    bool m_SamplingStarted = false;
};

// With the shell's clock pinned (-frametime), captures take their frames from here, called at the
// start of each display-link frame: the frame due by the pinned time, if any.
void DeliverPinnedCameraFrames();

// The engine's camera texture hears every frame here: the frame's texture (a GL name or a Metal
// texture) and the user data it gave to KestoCameraCaptureInit. Each capture keeps the callback
// installed when KestoCameraCaptureInit made it.
using KestoCameraFrameCallback = void (*)(uintptr_t texture, void* userData);
void SetKestoCameraFrameCallback(KestoCameraFrameCallback callback);

// The C interface for the engine's camera texture.
using KestoCameraDeviceCallback = void (*)(void* context, const char* name, int isFrontFacing);
void KestoCameraCaptureEnumerateDevices(void* context, KestoCameraDeviceCallback callback);
// A controller for the camera at the index, not running yet; null when capture cannot be had
// (nothing is kept then).
void* KestoCameraCaptureInit(int deviceIndex, int width, int height, int fps, void* userData);
void KestoCameraCaptureStart(void* capture);
void KestoCameraCapturePause(void* capture);
// Stops and frees the controller.
void KestoCameraCaptureStop(void* capture);
void KestoCameraCaptureGetSize(void* capture, int* outWidth, int* outHeight);
// The last frame as rows of width 32-bit pixels, its bottom row first; the size must be the
// last frame's.
void KestoCameraCaptureReadToMemory(void* capture, void* destination, int width, int height);
// Degrees by which the camera's picture turns for the game view's orientation.
int KestoCameraCaptureVideoRotationDeg(void* capture);
// The same for an engine orientation and a camera side; any orientation but 1 to 4 stops the
// program.
int KestoCameraRotationForOrientation(int orientation, bool frontFacing);
int KestoCameraCaptureIsFlipped(void* capture);
// Media kind 1 (video) or 2 (audio): 0 not determined, 1 authorised, 2 denied or restricted.
int KestoCaptureAuthorizationStatus(int mediaKind);
// The game view's content orientation as an engine orientation.
int KestoCurrentOrientation();
