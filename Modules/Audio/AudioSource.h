#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"
#include "Modules/Audio/AudioBehaviour.h"
#include "Modules/Audio/AudioClip.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <memory>
#include <vector>

class AudioSource;
class GameObject;

// What a kit channel's user data points at: the source that owns the channel, for the main
// channel and for each one-shot alike.
struct AudioChannelOwner
{
    AudioSource* source = nullptr;
};

// The component that plays sound at a game object: one main channel for Play (with an optional
// start delay on the mixer clock) and any number of fire-and-forget one-shot channels. Every
// channel is a 3D channel whose distance gain is the source's own rolloff (ComputeRolloff).
class AudioSource : public AudioBehaviour
{
public:
    using Base = AudioBehaviour;
    static constexpr int32_t kClassID = 82;
    static constexpr int32_t kBaseClassID = 180;
    static constexpr const char* kClassName = "AudioSource";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 3;

    enum RolloffMode : int32_t
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };
    enum VelocityUpdateMode : int32_t
    {
        kVelocityUndecided = 0,
        kVelocityFixedStep = 1,
        kVelocityEveryFrame = 2,
    };

    struct OneShot
    {
        AudioChannelOwner owner;
        AudioKit::Channel* channel = nullptr;
        PPtr<AudioClip> clip;
        float volumeScale = 1.0f;
    };

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int32_t operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;
    void FixedUpdate() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // Starts the clip after `delay` seconds (>= 0).
    void Play(double delay = 0.0);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    void Pause();
    bool IsPlaying();
    // Stops everything when the clip differs from the current one.
    void SetClip(AudioClip* clip);
    AudioClip* GetClip() const { return m_AudioClip; }
    // A channel that ended or was stopped outside the source: forget it as Stop does.
    void OnChannelGone(AudioKit::Channel* channel);
    // Stop with one-shots and release the groups: the sound system is closing.
    void Cleanup();

    void ApplySettings();
    void ApplyRouting();
    void AttachWetFilters();
    void UpdateChannels();
    // The 3D attributes, pan level and spread of one channel; false when it is missing or gone.
    bool Update3D(AudioKit::Channel* channel, OneShot* record = nullptr);
    // The gain at `distance` of the source's rolloff mode, in [0, 1]. Evaluates the custom curve
    // through its cache: the kit calls this only under its own lock.
    float ComputeRolloff(float distance);

    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    int32_t GetPriority() const { return m_Priority; }
    void SetPriority(int32_t priority);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    float GetPan() const { return m_Pan2D; }
    void SetPan(float pan);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    // The cone the source sounds through: inside and outside angles in degrees (0 to 360, the
    // outside no narrower than the inside) and the volume outside (0 to 1), each kept within
    // its range; a value that is not a number leaves the cone as it was, with an error. Not
    // serialized: a source starts with the full circle, heard the same all round.
    void SetCone(float insideAngle, float outsideAngle, float outsideVolume);
    float GetConeInsideAngle() const { return m_ConeInsideAngle; }
    float GetConeOutsideAngle() const { return m_ConeOutsideAngle; }
    float GetConeOutsideVolume() const { return m_ConeOutsideVolume; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    int32_t GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int32_t mode) { m_RolloffMode = mode; }
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass);
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetBypassReverbZones(bool bypass);
    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }

    AudioKit::Channel* GetMainChannel() const { return m_Channel; }
    const std::vector<std::unique_ptr<OneShot>>& GetOneShots() const { return m_OneShots; }
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    bool IsPausedBySource() const { return m_Paused; }
    bool HasScheduledStart() const { return m_HasScheduledStart; }
    void SetHasScheduledStart(bool scheduled) { m_HasScheduledStart = scheduled; }
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    const Vector3f& GetLastPosition() const { return m_LastPosition; }

private:
    void ApplyConsistencyRanges();
    bool CanPlay();
    void ReleaseGroups();
    void DecideVelocityUpdateMode();
    void ApplyPitch(AudioKit::Channel* channel);
    // The filter units of the game object; script filter units are made when `create` is set.
    void GetFilterUnits(std::vector<AudioKit::DSP*>& units, bool create);
    void DetachFilterUnits();
    // The played script unit leaves the graph and its filter forgets this source.
    void DetachPlayedFilterUnit();
    template <class Function>
    void ForEachChannel(Function function);

    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int32_t m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;

    AudioChannelOwner m_MainOwner;
    AudioKit::Channel* m_Channel = nullptr;
    std::vector<std::unique_ptr<OneShot>> m_OneShots;
    AudioKit::DSP* m_PlayedFilterUnit = nullptr;
    AudioKit::ChannelGroup* m_DryGroup = nullptr;
    AudioKit::ChannelGroup* m_WetGroup = nullptr;
    bool m_Paused = true;
    bool m_HasScheduledStart = false;
    float m_ConeInsideAngle = 360.0f;
    float m_ConeOutsideAngle = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    int32_t m_VelocityUpdateMode = kVelocityUndecided;
    Vector3f m_LastPosition = Vector3f::zero;
    // 1 / MaxDistance, kept with it: the custom rolloff runs for every channel of every mix block.
    float m_InverseMaxDistance = 1.0f / 500.0f;
};

// The units of a game object's filters in component order: a built-in filter's unit (made when
// missing), a script's unit (made only when `createScriptUnits` is set).
void CollectFilterUnits(GameObject& gameObject, std::vector<AudioKit::DSP*>& units, bool createScriptUnits);

// The source whose channel this is (main or one-shot), or null for a channel no source owns.
AudioSource* GetChannelOwnerSource(AudioKit::Channel* channel);
// The kit's rolloff callback: the owner's ComputeRolloff, 0 for a channel without an owner.
float EngineRolloff(AudioKit::Channel* channel, float distance);

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 0x800);
        transfer.Align();
        transfer.Transfer(m_Volume, "m_Volume");
        transfer.Transfer(m_Pitch, "m_Pitch");
        transfer.Transfer(m_Loop, "Loop");
        transfer.Transfer(m_Mute, "Mute");
        transfer.Align();
        transfer.Transfer(m_Priority, "Priority");
        transfer.Transfer(m_DopplerLevel, "DopplerLevel");
        transfer.Transfer(m_MinDistance, "MinDistance");
        transfer.Transfer(m_MaxDistance, "MaxDistance");
        transfer.Transfer(m_Pan2D, "Pan2D");
        transfer.Transfer(m_RolloffMode, "rolloffMode");
        transfer.Transfer(m_BypassEffects, "BypassEffects");
        transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
        transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
        transfer.Align();
        transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
        transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
        transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
        // Values from a file are brought into range as soon as they are read.
        if constexpr (TransferFunction::kIsReading)
            ApplyConsistencyRanges();
    }
}
