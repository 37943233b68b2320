#pragma once

#include "Kits/AudioKit/Channel.h"
#include "Kits/AudioKit/ChannelGroup.h"
#include "Kits/AudioKit/DSP.h"
#include "Kits/AudioKit/KitMemory.h"
#include "Kits/AudioKit/Reverb.h"
#include "Kits/AudioKit/Sound.h"
#include "Kits/AudioKit/WavFileWriter.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The sound system: drivers and output, the voices that play sounds, the tree of channel
// groups, the mixer clock and the mixer itself. Every call of the system and of the objects it
// made is serialised by one lock, which the device's thread also takes to mix.
namespace AudioKit
{
// What the shell says about sharing the device (kept for the owner; Linux has no such policy).
struct IOSExtraDriverData
{
    int sessionCategory = 1;
    bool forceSpeakerOutput = false;
    bool mixWithOthers = true;
};

constexpr unsigned kInitProfileEnable = 0x20;
constexpr int kMaxVoices = 256;

class System
{
public:
    Result release();
    Result setOutput(int output);
    Result getOutput(int* output);
    // The WAV writer's file; "kesto-audio.wav" in the working folder unless set here or by the
    // KESTO_AUDIO_WAV environment variable.
    Result setOutputFile(const char* path);
    Result getNumDrivers(int* count);
    Result getDriver(int* driver);
    Result setDriver(int driver);
    Result getDriverInfo(int driver, char* name, int nameLength);
    Result getDriverCaps(int driver, unsigned* caps, int* minFrequency, int* maxFrequency, int* speakerMode);
    Result setSpeakerMode(int speakerMode);
    Result getSpeakerMode(int* speakerMode);
    Result setSoftwareFormat(int sampleRate, int format, int outputChannels, int maxInputChannels, int resampleMethod);
    Result getSoftwareFormat(int* sampleRate, int* format, int* outputChannels, int* maxInputChannels, int* resampleMethod,
                             int* bits);
    Result setDSPBufferSize(unsigned length, int buffers);
    Result getDSPBufferSize(unsigned* length, int* buffers);
    Result setStreamBufferSize(unsigned size, unsigned unit);
    Result init(int maxChannels, unsigned flags, void* extraDriverData);
    Result close();
    Result update();
    Result setCallback(SystemCallback callback);
    Result set3DRolloffCallback(RolloffCallback callback);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                   const Vector* up);
    Result get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up);
    Result getMasterChannelGroup(ChannelGroup** group);
    Result createChannelGroup(const char* name, ChannelGroup** group);
    Result createSound(const char* nameOrData, Mode mode, CreateSoundExInfo* info, Sound** sound);
    Result createStream(const char* nameOrData, Mode mode, CreateSoundExInfo* info, Sound** sound);
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel** channel);
    // Plays a unit as a source: its read callback gets silence and its output is the channel.
    Result playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel);
    Result createDSP(const DSPDescription* description, DSP** dsp);
    Result createDSPByType(int type, DSP** dsp);
    Result createReverb(Reverb** reverb);
    Result getDSPClock(unsigned* high, unsigned* low);
    Result getChannelsPlaying(int* count);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    // Mixes `frames` output frames into `out` (interleaved, the speaker mode's channels) and
    // advances the mixer clock: the device's thread calls it, and an owner of a kOutputNoSoundNRT
    // system calls it to hear the mix. Allocates nothing.
    Result readMix(float* out, unsigned frames);
    // Holds the mixer between blocks: while held no unit's read callback runs (on another
    // thread). Calls of the same thread nest.
    Result lockDSP();
    Result unlockDSP();
    // Calls the system callback as the device layer does when devices come or go.
    Result notifyDeviceListChanged();

private:
    friend class Sound;
    friend class Channel;
    friend class ChannelGroup;
    friend class DSP;
    friend class Reverb;
    friend Result System_Create(System** system);
    System();
    ~System();

    struct Voice
    {
        bool active = false;
        uint32_t generation = 0;
        Sound* sound = nullptr;
        DSP* generator = nullptr;
        Channel* handle = nullptr;
        ChannelGroup* group = nullptr;
        Mode mode = 0;
        bool paused = false;
        bool mute = false;
        float volume = 1.0f;
        float pan = 0.0f;
        float frequency = 0.0f;
        int priority = 128;
        uint64_t startClock = 0;
        // In source frames.
        double position = 0.0;
        Vector position3D;
        Vector velocity3D;
        float minDistance = 1.0f;
        float maxDistance = 10000.0f;
        Vector coneOrientation;
        float coneInsideAngle = 360.0f;
        float coneOutsideAngle = 360.0f;
        float coneOutsideVolume = 1.0f;
        float panLevel3D = 1.0f;
        float spread3D = 0.0f;
        float dopplerLevel3D = 1.0f;
        ReverbChannelProperties reverb;
        void* userData = nullptr;
        // Decoded frames [windowStart, windowStart + windowFrames) of a compressed sample or stream.
        std::unique_ptr<Decoder> decoder;
        KitBuffer<float> window{kMemoryStreamDecode};
        uint64_t windowStart = 0;
        size_t windowFrames = 0;
        bool decoderEnded = false;
        std::array<float, kMaxDecodedChannels> firstFrame{};
    };

    Voice* LiveVoice(const Channel* channel);
    void StopVoice(int index);
    void MoveVoiceToGroup(int index, ChannelGroup* group);
    int FindVoice(int channelIndex, int priority);
    Channel* HandleFor(int voice);
    void DetachGroup(ChannelGroup* group);
    // One mix buffer per level of the group tree.
    Result EnsureGroupBuffers();
    Result CreateUserSound(Mode mode, const CreateSoundExInfo* info, Sound** created);
    void ReleaseSound(Sound* sound);
    void ReleaseGroup(ChannelGroup* group);
    void ReleaseDSP(DSP* dsp);
    void ReleaseReverb(Reverb* reverb);
    Result StartOutput();
    void StopOutput();
    void MixBlock(float* out, unsigned frames);
    // `pathGain`: the product of the volumes of the groups above; `send`, while a zone is heard,
    // the zone reverb's input, which each voice feeds by its reverb level.
    void MixGroup(ChannelGroup& group, float* out, unsigned frames, size_t depth, bool paused, float pathGain,
                  float* send);
    void MixVoice(int index, float* out, unsigned frames, bool paused);
    void MixGenerator(Voice& voice, float* out, unsigned frames, unsigned offset);
    // Source frames `frame` and `frame + 1`; false when `frame` is past the end.
    bool FetchFrames(Voice& voice, uint64_t frame, const float*& first, const float*& second);
    bool FillWindow(Voice& voice, uint64_t frame);
    void RestartDecoder(Voice& voice, uint64_t frame);
    // Where a 3D voice sounds from for one block: its gain (rolloff and cone), the pans of the
    // two places its sound is spread to, and the pitch factor of the Doppler shift.
    struct Placement
    {
        float gain = 1.0f;
        float pans[2] = {0.0f, 0.0f};
        double pitch = 1.0;
    };
    Placement PlaceVoice3D(const Voice& voice);
    // A run of a decoded sound of one or two channels into the first two outputs, from the
    // voice's position at its step, through the mix matrix (output by source channel); how many
    // output frames it mixed, 0 where the frame-by-frame path must go on.
    unsigned DecodedRun(Voice& voice, float* out, unsigned frame, unsigned frames, double step, const float (&mix)[2][2]);
    void MixElapsedRealTime();
    // The reverb of the zone the listener stands deepest in, weighted by how deep: whether one
    // is heard, with its unit's parameters set (no dry part: the unit hears only the send).
    bool PrepareZoneReverb();

    std::recursive_mutex m_Lock;
    bool m_Initialised = false;
    int m_Output = kOutputAutoDetect;
    std::string m_OutputFile;
    int m_Driver = 0;
    int m_SpeakerMode = kSpeakerModeStereo;
    int m_OutputChannels = 2;
    int m_SampleRate = 48000;
    unsigned m_BufferLength = 1024;
    int m_BufferCount = 4;
    unsigned m_StreamBufferSize = 16384;
    unsigned m_Flags = 0;
    IOSExtraDriverData m_DriverData;
    int m_VoiceCount = 0;
    uint64_t m_Clock = 0;
    SystemCallback m_Callback = nullptr;
    RolloffCallback m_Rolloff = nullptr;
    float m_DopplerScale = 1.0f;
    float m_DistanceFactor = 1.0f;
    float m_RolloffScale = 1.0f;
    Vector m_ListenerPosition;
    Vector m_ListenerVelocity;
    Vector m_ListenerForward{0.0f, 0.0f, 1.0f};
    Vector m_ListenerUp{0.0f, 1.0f, 0.0f};
    void* m_UserData = nullptr;
    bool m_DeviceStarted = false;
    double m_LastRealTime = -1.0;
    double m_PendingFrames = 0.0;
    WavFileWriter m_WavWriter;

    ChannelGroup* m_Master = nullptr;
    std::vector<std::unique_ptr<Voice>> m_Voices;
    std::vector<std::unique_ptr<Sound>> m_Sounds;
    std::vector<std::unique_ptr<ChannelGroup>> m_Groups;
    std::vector<std::unique_ptr<DSP>> m_DSPs;
    std::vector<std::unique_ptr<Reverb>> m_Reverbs;
    // Made with the first zone; its parameters follow the unit table of kEffectReverb.
    std::unique_ptr<EffectUnit> m_ZoneReverb;
    std::array<float, 14> m_ZoneReverbParameters{};
    // Handles are reused, oldest first, only once they control nothing.
    std::deque<std::unique_ptr<Channel>> m_Handles;
    // Mix scratch: one buffer per group depth, one for unit output, one for real-time mixing.
    std::vector<std::unique_ptr<KitBuffer<float>>> m_GroupBuffers;
    KitBuffer<float> m_DSPBuffer{kMemoryDSPBuffer};
    KitBuffer<float> m_RealTimeBuffer{kMemoryDSPBuffer};
    // While a zone is heard: one voice's block, and the zone reverb's input.
    KitBuffer<float> m_VoiceBuffer{kMemoryDSPBuffer};
    KitBuffer<float> m_ReverbSendBuffer{kMemoryDSPBuffer};
};

Result System_Create(System** system);
} // namespace AudioKit
