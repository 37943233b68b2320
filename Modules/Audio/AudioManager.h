#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <string>
#include <vector>

class WWW;
class AudioClip;
class AudioListener;
class AudioReverbZone;
class AudioSource;
class GameObject;
struct Vector3f;

// The project's audio settings and the owner of the sound system: it starts the audio kit when
// it is first awakened after loading, builds the fixed tree of channel groups every sound plays
// into, and is stepped by the player through the audio module (pause, fixed step, frame).
class AudioManager : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 11;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "AudioManager";
    static constexpr bool kIsAbstract = false;

    // The kit's channel count and the stream buffer the manager starts it with.
    static constexpr int kMaxChannels = 100;
    static constexpr unsigned kStreamBufferBytes = 64000;

    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool InitSoundSystem();
    // A system that started and holds its group tree.
    bool IsSystemStarted() const;
    void CloseSoundSystem();
    void ReloadSoundSystem();
    void SetPause(bool pause);
    bool IsPaused() const { return m_IsPaused; }
    void Update();
    void FixedUpdate();
    // True for kOK; otherwise records the result and logs `message` followed by the kit's text.
    bool CheckResult(AudioKit::Result result, const char* message);

    AudioKit::Sound* CreateSound(const char* nameOrData, AudioKit::Mode mode, AudioKit::CreateSoundExInfo* info,
                                 bool hardwarePreferring);
    AudioKit::Sound* CreateSoundFromWebStream(WWW* request, bool is3D, int type, int format, int frequency, int channels,
                                              bool stream, bool compressed);
    // A paused channel on any free voice, or null (the result recorded, nothing logged).
    AudioKit::Channel* PlaySound(AudioKit::Sound* sound, bool paused);

    // The managed float array script filters exchange their samples in: one array kept alive
    // across blocks and remade when another length is asked for, so a steady stream of
    // blocks allocates nothing. Null before the script runtime runs.
    ScriptingArray GetScriptBuffer(int length);

    AudioKit::System* GetSystem() const { return m_System; }
    AudioKit::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    AudioKit::ChannelGroup* GetFXIgnoreVolumeGroup() const { return m_FXIgnoreVolumeGroup; }
    AudioKit::ChannelGroup* GetFXUseVolumeGroup() const { return m_FXUseVolumeGroup; }
    AudioKit::ChannelGroup* GetNoFXIgnoreVolumeGroup() const { return m_NoFXIgnoreVolumeGroup; }
    AudioKit::ChannelGroup* GetNoFXUseVolumeGroup() const { return m_NoFXUseVolumeGroup; }

    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    bool IsAudioDisabled() const { return m_DisableAudio; }
    int GetSpeakerMode() const { return m_SpeakerMode; }
    void SetSpeakerMode(int speakerMode) { m_SpeakerMode = speakerMode; }
    int GetStartedSpeakerMode() const { return m_StartedSpeakerMode; }
    int GetDSPBufferSize() const { return m_DSPBufferSize; }
    void SetDSPBufferSize(int samples) { m_DSPBufferSize = samples; }
    uint64_t GetPauseDSPClock() const { return m_PauseDSPClock; }
    AudioKit::Result GetLastErrorCode() const { return m_LastErrorCode; }
    const std::string& GetLastErrorText() const { return m_LastErrorText; }
    // The mixer clock in output samples.
    uint64_t GetDSPClock() const;

    // Sources with channels: those that play and those held by a pause, each in one list.
    void SetSourceListPaused(AudioSource* source, bool paused);
    void RemoveSource(AudioSource* source);
    // A source whose new main channel gets its start at the next update, `delay` seconds on.
    void AddPendingStart(AudioSource* source, double delay);
    const std::vector<AudioSource*>& GetPlayingSources() const { return m_PlayingSources; }
    const std::vector<AudioSource*>& GetPausedSources() const { return m_PausedSources; }
    size_t GetPendingStartCount() const { return m_PendingStarts.size(); }
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    void AddReverbZone(AudioReverbZone* zone);
    void RemoveReverbZone(AudioReverbZone* zone);
    const std::vector<AudioReverbZone*>& GetReverbZones() const { return m_ReverbZones; }
    AudioListener* GetFirstListener() const { return m_Listeners.empty() ? nullptr : m_Listeners.front(); }
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                               const Vector3f& up);
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScale(float scale);
    // 1 (fixed step) when the game object or an ancestor has a Rigidbody, else 2 (every frame).
    static int32_t GetAutomaticVelocityUpdateMode(GameObject& gameObject);

    // The kit's device-list callback: driver 0 again after a device change.
    static AudioKit::Result OnDeviceListChanged(AudioKit::System* system, AudioKit::SystemCallbackType type, void* data1,
                                                void* data2);
    // The engine memory label for the kit's memory-type bits.
    static MemoryLabel MemoryLabelForKitType(uint32_t type);

    static void RegisterClassCallbacks();

private:
    bool SetUpDriver();
    bool BuildGroupTree();
    void ApplySettings();

    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    int32_t m_SpeakerMode = AudioKit::kSpeakerModeStereo;
    int32_t m_DSPBufferSize = 0;
    bool m_DisableAudio = false;

    float m_AppliedVolume = 1.0f;
    bool m_IsPaused = false;
    AudioKit::System* m_System = nullptr;
    AudioKit::ChannelGroup* m_MasterGroup = nullptr;
    AudioKit::ChannelGroup* m_FXIgnoreVolumeGroup = nullptr;
    AudioKit::ChannelGroup* m_FXUseVolumeGroup = nullptr;
    AudioKit::ChannelGroup* m_NoFXIgnoreVolumeGroup = nullptr;
    AudioKit::ChannelGroup* m_NoFXUseVolumeGroup = nullptr;
    int32_t m_StartedSpeakerMode = AudioKit::kSpeakerModeStereo;
    std::string m_LastErrorText;
    AudioKit::Result m_LastErrorCode = AudioKit::kOK;
    uint64_t m_PauseDSPClock = 0;

    struct PendingStart
    {
        AudioSource* source;
        double delay;
    };
    std::vector<AudioSource*> m_PlayingSources;
    std::vector<AudioSource*> m_PausedSources;
    std::vector<PendingStart> m_PendingStarts;
    std::vector<AudioListener*> m_Listeners;
    std::vector<AudioReverbZone*> m_ReverbZones;
    ScriptingGCHandle m_ScriptBufferHandle = 0;
    ScriptingArray m_ScriptBuffer = nullptr;
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerIfExists();

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 0x800);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    // Builds for the two platforms that have no such settings leave four of them out.
    bool reduced = false;
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        reduced = transfer.GetBuildTarget() == 18 || transfer.GetBuildTarget() == 20;
    if (!reduced)
    {
        transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
        transfer.Transfer(m_DopplerFactor, "Doppler Factor");
        transfer.Transfer(m_SpeakerMode, "Default Speaker Mode");
        transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    }
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    transfer.Align();
}
