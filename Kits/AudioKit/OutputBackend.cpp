#include "Kits/AudioKit/OutputBackend.h"

#include "Kits/AudioKit/System.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

namespace AudioKit
{
namespace
{
// SDL audio, offered only while a display is present: headless runs have no device.
class SDLOutputBackend final : public OutputBackend
{
public:
    int DriverCount() override
    {
        if (!Available())
            return 0;
        const int count = SDL_GetNumAudioDevices(0);
        // Some drivers cannot list devices but open the default one.
        return count > 0 ? count : 1;
    }

    AudioDriver Driver(int index) override
    {
        AudioDriver driver;
        const char* name = Available() ? SDL_GetAudioDeviceName(index, 0) : nullptr;
        driver.name = name != nullptr ? name : "default";
        return driver;
    }

    Result Start(int driver, int rate, int channels, unsigned bufferFrames, System* system) override
    {
        if (!Available())
            return kErrOutputInit;
        SDL_AudioSpec wanted{};
        wanted.freq = rate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = static_cast<Uint8>(channels);
        wanted.samples = static_cast<Uint16>(bufferFrames);
        wanted.callback = &Pull;
        m_Target = {system, channels};
        wanted.userdata = &m_Target;
        const char* name = SDL_GetNumAudioDevices(0) > 0 ? SDL_GetAudioDeviceName(driver, 0) : nullptr;
        SDL_AudioSpec obtained{};
        m_Device = SDL_OpenAudioDevice(name, 0, &wanted, &obtained, 0);
        if (m_Device == 0)
            return kErrOutputInit;
        SDL_PauseAudioDevice(m_Device, 0);
        return kOK;
    }

    void Stop() override
    {
        if (m_Device != 0)
            SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }

private:
    static bool Available()
    {
        static const bool available = [] {
            const char* display = std::getenv("DISPLAY");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            if ((display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0))
                return false;
            return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        }();
        return available;
    }

    struct Target
    {
        System* system = nullptr;
        int channels = 2;
    };

    static void Pull(void* userData, Uint8* stream, int length)
    {
        const Target& target = *static_cast<Target*>(userData);
        target.system->readMix(reinterpret_cast<float*>(stream),
                               static_cast<unsigned>(length / sizeof(float)) / static_cast<unsigned>(target.channels));
    }

    SDL_AudioDeviceID m_Device = 0;
    Target m_Target;
};

class NoDeviceBackend final : public OutputBackend
{
public:
    int DriverCount() override { return 0; }
    AudioDriver Driver(int) override { return AudioDriver{}; }
    Result Start(int, int, int, unsigned, System*) override { return kErrOutputInit; }
    void Stop() override {}
};

std::atomic<OutputBackend*> s_Backend{nullptr};
std::atomic<double (*)()> s_Clock{nullptr};

double MonotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

void SetOutputBackend(OutputBackend* backend)
{
    s_Backend.store(backend);
}

OutputBackend& GetNoDeviceBackend()
{
    static NoDeviceBackend none;
    return none;
}

OutputBackend& GetOutputBackend()
{
    static SDLOutputBackend sdl;
    OutputBackend* backend = s_Backend.load();
    return backend != nullptr ? *backend : sdl;
}

void SetOutputClock(double (*seconds)())
{
    s_Clock.store(seconds);
}

double OutputClockSeconds()
{
    double (*clock)() = s_Clock.load();
    return clock != nullptr ? clock() : MonotonicSeconds();
}
} // namespace AudioKit
