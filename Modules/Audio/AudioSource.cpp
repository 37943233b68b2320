#include "Modules/Audio/AudioSource.h"

#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioCustomFilter.h"
#include "Modules/Audio/AudioDirection.h"
#include "Modules/Audio/AudioFilter.h"
#include "Modules/Audio/AudioKitErrors.h"
#include "Modules/Audio/AudioListener.h"
#include "Modules/Audio/AudioLowPassFilter.h"
#include "Modules/Audio/AudioManager.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kSourceRigidbodyClassID = 54;
// MaxDistance stays this far above MinDistance, so that the linear rolloff never divides by 0.
constexpr float kMinDistanceGap = 0.000001f;
constexpr float kMinGainDistance = 0.000001f;
constexpr int kRoomSilent = -10000;


AudioManager* StartedAudioManager()
{
    AudioManager* manager = GetAudioManagerIfExists();
    return manager != nullptr && manager->IsSystemStarted() ? manager : nullptr;
}

AudioKit::Vector ToKit(const Vector3f& v)
{
    return AudioKit::Vector{v.x, v.y, v.z};
}

// A curve read at t: its single key's value, else its value at t kept inside its key range.
float EvaluateClampedToKeys(AnimationCurve& curve, float t)
{
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    float first = 0.0f;
    float last = 0.0f;
    curve.GetRange(first, last);
    if (!(first <= last))
        return 0.0f;
    return curve.Evaluate(std::clamp(t, first, last));
}

// An empty curve gets its default key; a single key keeps its value in [0, 1].
void CheckSingleKeyCurve(AnimationCurve& curve, float defaultValue)
{
    if (curve.GetKeyCount() == 0)
    {
        const Keyframe key(0.0f, defaultValue);
        curve.Assign(&key, &key + 1);
    }
    else if (curve.GetKeyCount() == 1)
    {
        Keyframe key = curve.GetKey(0);
        key.value = std::clamp(key.value, 0.0f, 1.0f);
        curve.Assign(&key, &key + 1);
    }
}

AudioLowPassFilter* FindLowPassFilter(GameObject& gameObject)
{
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        if (auto* filter = dynamic_cast<AudioLowPassFilter*>(gameObject.GetComponentAtIndex(i)))
            return filter;
    return nullptr;
}

void OnSourceDidAddComponent(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<AudioSource*>(receiver)->AttachWetFilters();
}
} // namespace

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    m_MainOwner.source = this;
    const Keyframe panKey(0.0f, 1.0f);
    m_PanLevelCustomCurve.Assign(&panKey, &panKey + 1);
    const Keyframe spreadKey(0.0f, 0.0f);
    m_SpreadCustomCurve.Assign(&spreadKey, &spreadKey + 1);
}

AudioSource::~AudioSource()
{
    // The kit must not call back into a source that is gone: every channel stops first.
    if (m_Channel != nullptr)
        m_Channel->stop();
    if (AudioCustomFilter* played = FindCustomFilterOfUnit(m_PlayedFilterUnit))
        played->SetOwnerSource(nullptr);
    for (const std::unique_ptr<OneShot>& record : m_OneShots)
        record->channel->stop();
    m_OneShots.clear();
    ReleaseGroups();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveSource(this);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioSource)

void AudioSource::RegisterClassCallbacks()
{
    ClassRegistration<AudioSource>::RegisterClassCallbacks(&AudioSource::InitializeClass);
}

void AudioSource::InitializeClass()
{
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(kClassID, kOnDidAddComponent, &OnSourceDidAddComponent, kOnDidAddComponent.parameterKind);
}

void AudioSource::ApplyConsistencyRanges()
{
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_Pitch = std::clamp(m_Pitch, -3.0f, 3.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + kMinDistanceGap);
    m_InverseMaxDistance = 1.0f / m_MaxDistance;
    if (m_RolloffCustomCurve.GetKeyCount() == 0)
    {
        const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
        m_RolloffCustomCurve.Assign(keys, keys + 2);
    }
    else
        CheckSingleKeyCurve(m_RolloffCustomCurve, 1.0f);
    CheckSingleKeyCurve(m_PanLevelCustomCurve, 1.0f);
    CheckSingleKeyCurve(m_SpreadCustomCurve, 0.0f);
}

void AudioSource::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioSource::Reset()
{
    Base::Reset();
    m_AudioClip = PPtr<AudioClip>();
    m_PlayOnAwake = true;
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Loop = false;
    m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_BypassEffects = false;
    m_BypassListenerEffects = false;
    m_BypassReverbZones = false;
    m_RolloffCustomCurve.Assign(nullptr, nullptr);
    m_PanLevelCustomCurve.Assign(nullptr, nullptr);
    m_SpreadCustomCurve.Assign(nullptr, nullptr);
    ApplyConsistencyRanges();
}

void AudioSource::Awaken(AwakeMode mode)
{
    GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    if (active)
        ApplyRouting();
    ApplySettings();
    const int32_t bits = static_cast<int32_t>(mode);
    if (active && (bits & (1 | 4 | 8)) != 0)
        if (Transform* transform = gameObject->GetTransform())
            m_LastPosition = transform->GetPosition();
    Base::Awaken(mode);
}

void AudioSource::Deactivate(int32_t operation)
{
    if (operation == 1)
        return;
    Base::Deactivate(operation);
    ReleaseGroups();
}

void AudioSource::AddToManager()
{
    if (m_PlayOnAwake && IsPlayMode() && !IsPlaying())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
}

void AudioSource::ReleaseGroups()
{
    for (AudioKit::ChannelGroup** group : {&m_DryGroup, &m_WetGroup})
    {
        if (*group != nullptr)
            LogKitError((*group)->release());
        *group = nullptr;
    }
}

void AudioSource::Cleanup()
{
    Stop(true);
    ReleaseGroups();
}

template <class Function>
void AudioSource::ForEachChannel(Function function)
{
    if (m_Channel != nullptr)
        function(m_Channel, static_cast<OneShot*>(nullptr));
    for (const std::unique_ptr<OneShot>& record : m_OneShots)
        function(record->channel, record.get());
}

bool AudioSource::CanPlay()
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr || manager->IsAudioDisabled())
        return false;
    GameObject* gameObject = GetGameObject();
    if (!GetEnabled() || gameObject == nullptr || !gameObject->IsActiveInHierarchy())
    {
        ReportLogMessage("Can not play a disabled audio source", 0, "", 0, kLogModeWarning, GetInstanceID());
        return false;
    }
    return manager->IsSystemStarted();
}

void AudioSource::Play(double delay)
{
    if (!CanPlay())
        return;
    AudioManager& manager = GetAudioManager();
    ApplyRouting();
    AudioClip* clip = m_AudioClip;
    if (clip != nullptr && !clip->EnsureLoaded())
        return;

    if (m_Channel != nullptr)
    {
        m_Channel->setChannelGroup(m_DryGroup);
        bool channelPaused = false;
        if (m_Channel->getPaused(&channelPaused) == AudioKit::kOK && channelPaused)
        {
            // Paused by Pause or by the global pause: carry on from where it stood.
            ApplySettings();
            m_Paused = false;
            const bool paused = manager.IsPaused();
            m_Channel->setPaused(paused);
            if (clip != nullptr)
                m_Channel->setMode(clip->Is3D() ? AudioKit::kMode3D : AudioKit::kMode2D);
            manager.SetSourceListPaused(this, paused);
            return;
        }
        Stop(false);
    }

    if (clip != nullptr)
        m_Channel = clip->CreateChannel(&m_MainOwner);
    else
    {
        // Without a clip only a script filter can be played: its output is the channel.
        std::vector<AudioKit::DSP*> units;
        GetFilterUnits(units, true);
        if (units.empty())
            return;
        if (AudioCustomFilter* filter = FindCustomFilterOfUnit(units.front()))
        {
            filter->SetOwnerSource(this);
            m_PlayedFilterUnit = units.front();
            LogKitError(m_PlayedFilterUnit->remove());
            const AudioKit::Result played =
                manager.GetSystem()->playDSP(AudioKit::kChannelFree, m_PlayedFilterUnit, true, &m_Channel);
            LogKitError(played);
            if (played != AudioKit::kOK)
                m_Channel = nullptr;
            if (m_Channel != nullptr)
                LogKitError(m_Channel->setMode(AudioKit::kMode3D));
        }
        else
            ReportLogMessage(("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                              "audiosource (" +
                              GetGameObject()->GetName() + ").")
                                 .c_str(),
                             0, "", 0, kLogModeWarning, GetInstanceID());
    }
    if (m_Channel == nullptr)
        return;

    m_Channel->setChannelGroup(m_DryGroup);
    AttachWetFilters();
    m_Channel->setUserData(&m_MainOwner);
    ApplySettings();
    Update3D(m_Channel);
    m_Channel->setPosition(0, AudioKit::kTimeUnitPCM);
    manager.AddPendingStart(this, delay > 0.0 ? delay : 0.0);
    m_Paused = false;
    const bool paused = manager.IsPaused();
    m_Channel->setPaused(paused);
    manager.SetSourceListPaused(this, paused);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    if (!CanPlay())
        return;
    AudioManager& manager = GetAudioManager();
    ApplyRouting();
    auto record = std::make_unique<OneShot>();
    record->owner.source = this;
    record->clip = &clip;
    record->volumeScale = volumeScale;
    if (clip.EnsureLoaded())
        record->channel = clip.CreateChannel(&record->owner);
    AttachWetFilters();
    if (record->channel == nullptr)
        return;
    record->channel->setUserData(&record->owner);
    record->channel->setChannelGroup(m_DryGroup);
    Vector3f position = Vector3f::zero;
    if (Transform* transform = GetGameObject()->GetTransform())
        position = transform->GetPosition();
    const AudioKit::Vector kitPosition = ToKit(position);
    record->channel->set3DAttributes(&kitPosition, nullptr);
    AudioKit::Channel* channel = record->channel;
    m_OneShots.push_back(std::move(record));
    ApplySettings();
    const bool paused = manager.IsPaused();
    channel->setPaused(paused);
    manager.SetSourceListPaused(this, paused);
}

void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStart = false;
    if (m_Channel != nullptr)
    {
        m_Channel->stop();
        m_Channel = nullptr;
    }
    if (stopOneShots)
    {
        for (const std::unique_ptr<OneShot>& record : m_OneShots)
            record->channel->stop();
        m_OneShots.clear();
    }
    DetachPlayedFilterUnit();
    if (m_OneShots.empty())
    {
        DetachFilterUnits();
        if (AudioManager* manager = GetAudioManagerIfExists())
            manager->RemoveSource(this);
    }
}

void AudioSource::OnChannelGone(AudioKit::Channel* channel)
{
    if (channel == nullptr)
        return;
    if (channel == m_Channel)
    {
        m_HasScheduledStart = false;
        m_Channel->stop();
        m_Channel = nullptr;
        DetachPlayedFilterUnit();
    }
    else
    {
        auto found = std::find_if(m_OneShots.begin(), m_OneShots.end(),
                                  [channel](const std::unique_ptr<OneShot>& record) { return record->channel == channel; });
        if (found == m_OneShots.end())
            return;
        (*found)->channel->stop();
        m_OneShots.erase(found);
    }
    if (m_Channel == nullptr && m_OneShots.empty())
    {
        DetachFilterUnits();
        if (AudioManager* manager = GetAudioManagerIfExists())
            manager->RemoveSource(this);
    }
}

void AudioSource::Pause()
{
    m_Paused = true;
    if (m_Channel != nullptr)
        m_Channel->setPaused(true);
}

bool AudioSource::IsPlaying()
{
    if (m_Channel == nullptr)
        return false;
    bool channelPaused = false;
    if (m_Channel->getPaused(&channelPaused) != AudioKit::kOK)
        return false;
    if (!m_Paused)
        return true;
    bool playing = false;
    m_Channel->isPlaying(&playing);
    return playing && !channelPaused;
}

void AudioSource::SetClip(AudioClip* clip)
{
    if (PPtr<AudioClip>(clip) == m_AudioClip)
        return;
    Stop(true);
    m_AudioClip = clip;
}

void AudioSource::ApplyRouting()
{
    AudioManager* manager = StartedAudioManager();
    if (manager == nullptr)
        return;
    AudioKit::System* system = manager->GetSystem();
    if (m_DryGroup == nullptr)
        LogKitError(system->createChannelGroup("Dry Group", &m_DryGroup));
    if (m_WetGroup == nullptr)
        LogKitError(system->createChannelGroup("Wet Group", &m_WetGroup));
    AudioKit::ChannelGroup* parent =
        m_BypassListenerEffects ? manager->GetNoFXUseVolumeGroup() : manager->GetFXUseVolumeGroup();
    if (m_DryGroup != nullptr && m_WetGroup != nullptr)
    {
        if (m_BypassEffects)
            LogKitError(parent->addGroup(m_DryGroup));
        else
        {
            LogKitError(m_WetGroup->addGroup(m_DryGroup));
            LogKitError(parent->addGroup(m_WetGroup));
        }
    }
    if (GameObject* gameObject = GetGameObject())
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            if (AudioFilter* filter = AsAudioFilter(gameObject->GetComponentAtIndex(i)))
                if (AudioKit::DSP* unit = filter->GetOrCreateDSP())
                    LogKitError(unit->setActive(!m_BypassEffects));
    AudioKit::ReverbChannelProperties reverb;
    reverb.direct = 0;
    reverb.room = m_BypassReverbZones ? kRoomSilent : 0;
    reverb.flags = 0;
    ForEachChannel([&](AudioKit::Channel* channel, OneShot*) { channel->setReverbProperties(&reverb); });
}

void AudioSource::GetFilterUnits(std::vector<AudioKit::DSP*>& units, bool create)
{
    units.clear();
    if (GameObject* gameObject = GetGameObject())
        CollectFilterUnits(*gameObject, units, create);
}

void AudioSource::DetachPlayedFilterUnit()
{
    if (m_PlayedFilterUnit == nullptr)
        return;
    LogKitError(m_PlayedFilterUnit->remove());
    if (AudioCustomFilter* filter = FindCustomFilterOfUnit(m_PlayedFilterUnit))
        filter->SetOwnerSource(nullptr);
    m_PlayedFilterUnit = nullptr;
}

void CollectFilterUnits(GameObject& gameObject, std::vector<AudioKit::DSP*>& units, bool createScriptUnits)
{
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentAtIndex(i);
        AudioKit::DSP* unit = nullptr;
        if (AudioFilter* filter = AsAudioFilter(component))
            unit = filter->GetOrCreateDSP();
        else if (auto* behaviour = dynamic_cast<MonoBehaviour*>(component))
            unit = static_cast<AudioKit::DSP*>(createScriptUnits ? behaviour->GetOrCreateAudioFilterDSP()
                                                                 : behaviour->GetAudioFilterDSP());
        if (unit != nullptr)
            units.push_back(unit);
    }
}

void AudioSource::AttachWetFilters()
{
    if (m_WetGroup == nullptr)
        return;
    std::vector<AudioKit::DSP*> units;
    GetFilterUnits(units, true);
    for (AudioKit::DSP* unit : units)
    {
        if (unit == m_PlayedFilterUnit)
            continue;
        LogKitError(unit->remove());
        LogKitError(m_WetGroup->addDSP(unit));
    }
}

void AudioSource::DetachFilterUnits()
{
    std::vector<AudioKit::DSP*> units;
    GetFilterUnits(units, false);
    for (AudioKit::DSP* unit : units)
        LogKitError(unit->remove());
}

void AudioSource::ApplyPitch(AudioKit::Channel* channel)
{
    AudioKit::Sound* sound = nullptr;
    if (channel->getCurrentSound(&sound) != AudioKit::kOK || sound == nullptr)
        return;
    float frequency = 0.0f;
    if (sound->getDefaults(&frequency, nullptr, nullptr, nullptr) == AudioKit::kOK)
        channel->setFrequency(m_Pitch * frequency);
}

void AudioSource::ApplySettings()
{
    ForEachChannel([&](AudioKit::Channel* channel, OneShot*) {
        channel->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    });
    ApplyRouting();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan2D);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    AudioClip* clip = m_AudioClip;
    if (clip != nullptr && m_Channel != nullptr)
        m_Channel->setMode(clip->Is3D() ? AudioKit::kMode3D : AudioKit::kMode2D);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    // NaN is no volume at all.
    if (m_Volume != m_Volume)
        m_Volume = 0.0f;
    ForEachChannel([&](AudioKit::Channel* channel, OneShot* record) {
        channel->setVolume(record != nullptr ? m_Volume * record->volumeScale : m_Volume);
    });
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        ReportLogMessage("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", 0, "", 0, kLogModeError,
                         GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        ReportLogMessage("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", 0, "", 0, kLogModeError,
                         GetInstanceID());
        return;
    }
    m_Pitch = pitch;
    const bool hasClip = !m_AudioClip.IsNull();
    ForEachChannel([&](AudioKit::Channel* channel, OneShot* record) {
        if (record != nullptr || hasClip)
            ApplyPitch(channel);
    });
}

void AudioSource::SetPriority(int32_t priority)
{
    m_Priority = std::clamp(priority, 0, 255);
    ForEachChannel([&](AudioKit::Channel* channel, OneShot*) { channel->setPriority(m_Priority); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(distance, 0.0f);
    ForEachChannel([&](AudioKit::Channel* channel, OneShot*) { channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = std::max(distance, m_MinDistance);
    m_InverseMaxDistance = 1.0f / m_MaxDistance;
    ForEachChannel([&](AudioKit::Channel* channel, OneShot*) { channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetPan(float pan)
{
    m_Pan2D = std::clamp(pan, -1.0f, 1.0f);
    ForEachChannel([&](AudioKit::Channel* channel, OneShot*) { channel->setPan(m_Pan2D); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    ForEachChannel([&](AudioKit::Channel* channel, OneShot* record) {
        // One-shots never loop.
        channel->setMode(record == nullptr && loop ? AudioKit::kModeLoopNormal : AudioKit::kModeLoopOff);
    });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([&](AudioKit::Channel* channel, OneShot*) { channel->setMute(mute); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    ForEachChannel([&](AudioKit::Channel* channel, OneShot*) { channel->set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetCone(float insideAngle, float outsideAngle, float outsideVolume)
{
    if (std::isnan(insideAngle) || std::isnan(outsideAngle) || std::isnan(outsideVolume))
    {
        ReportLogMessage("Attempt to set the cone to a NaN value in AudioSource::SetCone ignored!", 0, "", 0,
                         kLogModeError, GetInstanceID());
        return;
    }
    m_ConeInsideAngle = std::clamp(insideAngle, 0.0f, 360.0f);
    m_ConeOutsideAngle = std::clamp(outsideAngle, m_ConeInsideAngle, 360.0f);
    m_ConeOutsideVolume = std::clamp(outsideVolume, 0.0f, 1.0f);
    ForEachChannel([&](AudioKit::Channel* channel, OneShot*) {
        channel->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    });
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    ApplyRouting();
}

void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_BypassListenerEffects = bypass;
    ApplyRouting();
}

void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_BypassReverbZones = bypass;
    ApplyRouting();
}

void AudioSource::DecideVelocityUpdateMode()
{
    if (m_VelocityUpdateMode != kVelocityUndecided)
        return;
    if (GameObject* gameObject = GetGameObject())
        m_VelocityUpdateMode = AudioManager::GetAutomaticVelocityUpdateMode(*gameObject);
}

void AudioSource::Update()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == kVelocityEveryFrame)
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == kVelocityFixedStep)
        UpdateChannels();
}

void AudioSource::UpdateChannels()
{
    GameObject* gameObject = GetGameObject();
    if (!GetEnabled() || gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    for (size_t i = 0; i < m_OneShots.size();)
    {
        OneShot& record = *m_OneShots[i];
        bool playing = false;
        record.channel->isPlaying(&playing);
        if (playing && Update3D(record.channel, &record))
        {
            ++i;
            continue;
        }
        record.channel->stop();
        m_OneShots.erase(m_OneShots.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (m_Channel == nullptr)
        return;
    bool paused = false;
    const AudioKit::Result result = m_Channel->getPaused(&paused);
    if (result == AudioKit::kErrInvalidHandle)
    {
        // The sound ended; the source stays listed until it is stopped, disabled or destroyed.
        m_HasScheduledStart = false;
        m_Channel = nullptr;
    }
    else if (!paused)
        Update3D(m_Channel);
}

bool AudioSource::Update3D(AudioKit::Channel* channel, OneShot*)
{
    if (channel == nullptr)
        return false;
    bool playing = false;
    if (channel->isPlaying(&playing) == AudioKit::kErrInvalidHandle)
        return false;
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return false;
    const Vector3f position = transform->GetPosition();

    Vector3f velocity = Vector3f::zero;
    IPhysics* physics = GetIPhysics();
    Component* body = gameObject->FindComponentDerivedFrom(kSourceRigidbodyClassID);
    if (body != nullptr && physics != nullptr)
        velocity = physics->GetRigidbodyVelocity(*body);
    else if (TimeManager* time = GetTimeManagerIfExists())
        velocity = (position - m_LastPosition) * time->GetInvDeltaTime();

    const AudioKit::Vector cone = ToKit(NormalizedAudioDirection(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))));
    channel->set3DConeOrientation(&cone);
    const AudioKit::Vector kitPosition = ToKit(position);
    const AudioKit::Vector kitVelocity = ToKit(velocity);
    channel->set3DAttributes(&kitPosition, &kitVelocity);

    AudioManager* manager = GetAudioManagerIfExists();
    if (AudioListener* listener = manager != nullptr ? manager->GetFirstListener() : nullptr)
    {
        const float distance = Magnitude(position - listener->GetLastPosition());
        const float t = distance / m_MaxDistance;
        channel->set3DPanLevel(std::clamp(EvaluateClampedToKeys(m_PanLevelCustomCurve, t), 0.0f, 1.0f));
        if (!m_AudioClip.IsNull())
            channel->set3DSpread(std::clamp(EvaluateClampedToKeys(m_SpreadCustomCurve, t), 0.0f, 1.0f) * 360.0f);
        if (AudioLowPassFilter* lowPass = FindLowPassFilter(*GetGameObject()))
        {
            AnimationCurve& curve = lowPass->GetLowpassLevelCustomCurve();
            if (curve.GetKeyCount() > 1)
            {
                lowPass->SetCutoffFrequency(22000.0f - 21990.0f * EvaluateClampedToKeys(curve, t));
                lowPass->Update();
            }
        }
    }
    m_LastPosition = position;
    return true;
}

float AudioSource::ComputeRolloff(float distance)
{
    const float minDistance = m_MinDistance;
    const float maxDistance = m_MaxDistance;
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
    case kRolloffLogarithmic:
    {
        const AudioManager* manager = GetAudioManagerIfExists();
        const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
        if (minDistance < distance && scale != 1.0f)
            distance = minDistance + scale * (distance - minDistance);
        gain = minDistance / std::max(distance, kMinGainDistance);
        break;
    }
    case kRolloffLinear:
        gain = maxDistance - minDistance <= 0.0f ? 1.0f : (maxDistance - distance) / (maxDistance - minDistance);
        break;
    case kRolloffCustom:
        gain = maxDistance <= 0.0f ? 1.0f : m_RolloffCustomCurve.Evaluate(distance * m_InverseMaxDistance);
        break;
    default: gain = 1.0f; break;
    }
    // NaN (from a curve or distances read from a file) is silence, not a poisoned mix.
    return gain == gain ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

AudioSource* GetChannelOwnerSource(AudioKit::Channel* channel)
{
    if (channel == nullptr)
        return nullptr;
    void* userData = nullptr;
    if (channel->getUserData(&userData) != AudioKit::kOK || userData == nullptr)
        return nullptr;
    return static_cast<AudioChannelOwner*>(userData)->source;
}

float EngineRolloff(AudioKit::Channel* channel, float distance)
{
    AudioSource* source = GetChannelOwnerSource(channel);
    return source != nullptr ? source->ComputeRolloff(distance) : 0.0f;
}
