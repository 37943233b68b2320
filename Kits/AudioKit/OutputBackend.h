#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"

#include <string>

// Where a started system's mix goes when its output is a device: the drivers the device layer
// offers and a stream that pulls mixed frames from the system on the device's own thread.
// The default is SDL audio while a display is present and no driver headless; tests install
// their own and pull the mix themselves.
namespace AudioKit
{
struct AudioDriver
{
    std::string name;
    int speakerMode = kSpeakerModeStereo;
    int rate = 48000;
};

class OutputBackend
{
public:
    virtual ~OutputBackend() = default;
    virtual int DriverCount() = 0;
    virtual AudioDriver Driver(int index) = 0;
    // Starts pulling System::readMix for `driver`; kErrOutputInit when the device cannot open.
    virtual Result Start(int driver, int rate, int channels, unsigned bufferFrames, System* system) = 0;
    virtual void Stop() = 0;
};

// Null restores the default. The backend must outlive every system that uses it.
void SetOutputBackend(OutputBackend* backend);
// A backend without drivers: a run without a window plays through the no-sound output.
OutputBackend& GetNoDeviceBackend();
OutputBackend& GetOutputBackend();

// The clock (seconds) that paces the real-time outputs without a device (no sound, WAV
// writer); null restores the monotonic clock.
void SetOutputClock(double (*seconds)());
double OutputClockSeconds();
} // namespace AudioKit
