#include "Modules/Audio/AudioManager.h"

#include "Kits/AudioKit/KitMemory.h"
#include "Kits/AudioKit/OutputBackend.h"
#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/AudioFilter.h"
#include "Modules/Audio/AudioListener.h"
#include "Modules/Audio/AudioReverbZone.h"
#include "Modules/Audio/AudioSource.h"
#include "Modules/Audio/AudioCustomFilter.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
constexpr int kKitAlignment = 16;
constexpr int kDSPBufferCount = 4;
constexpr int kNoSoundOutput = AudioKit::kOutputNoSound;

void LogError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}

void* KitAllocate(unsigned size, AudioKit::MemoryType type)
{
    return MemoryAllocate(size, kKitAlignment, AudioManager::MemoryLabelForKitType(type), kAllocateOptionNone, "", __LINE__);
}

void* KitReallocate(void* pointer, unsigned size, AudioKit::MemoryType type)
{
    return MemoryReallocate(pointer, size, kKitAlignment, AudioManager::MemoryLabelForKitType(type), kAllocateOptionNone, "",
                            __LINE__);
}

void KitFree(void* pointer, AudioKit::MemoryType type)
{
    MemoryFree(pointer, AudioManager::MemoryLabelForKitType(type));
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

template <class T>
void AddOnce(std::vector<T*>& list, T* value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

template <class T, class Function>
void ForEachLiveObjectOf(Function function)
{
    DynamicArray<Object*> objects(kMemTempAlloc);
    FindObjectsOfClass(T::kClassID, &objects, true);
    for (Object* object : objects)
        function(*static_cast<T*>(object));
}

constexpr int32_t kRigidbodyClassID = 54;
constexpr double kMaxStartDelayTicks = 9.0e18;

// The frames the audio manager has updated, as seconds: at the display's 60 Hz, or at the game
// time of a frame when the run pins it (-frametime), so that the sound keeps to the game's waits.
constexpr double kFramesPerSecond = 60.0;
uint64_t g_UpdatedFrames = 0;
double g_SecondsPerMixedFrame = 1.0 / kFramesPerSecond;

double SecondsOfMixedFrames()
{
    return static_cast<double>(g_UpdatedFrames) * g_SecondsPerMixedFrame;
}
} // namespace

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
}

AudioManager::~AudioManager()
{
    CloseSoundSystem();
    if (m_System != nullptr)
        m_System->release();
    m_System = nullptr;
    m_PlayingSources.clear();
    m_PausedSources.clear();
    m_PendingStarts.clear();
    m_Listeners.clear();
    m_ReverbZones.clear();
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioManager)

void AudioManager::RegisterClassCallbacks()
{
    ClassRegistration<AudioManager>::RegisterClassCallbacks();
}

AudioManager& GetAudioManager()
{
    return *static_cast<AudioManager*>(GetGlobalManager(kAudioManagerSlot));
}

AudioManager* GetAudioManagerIfExists()
{
    return static_cast<AudioManager*>(GetGlobalManagerIfExists(kAudioManagerSlot));
}

MemoryLabel AudioManager::MemoryLabelForKitType(uint32_t type)
{
    switch (type)
    {
    case AudioKit::kMemoryStreamFile:
    case AudioKit::kMemoryStreamDecode: return kMemFMODStream;
    case AudioKit::kMemorySample: return kMemFMODSample;
    case AudioKit::kMemoryDSPBuffer: return kMemFMODExtraDSP;
    default: return kMemFMOD;
    }
}

bool AudioManager::CheckResult(AudioKit::Result result, const char* message)
{
    if (result == AudioKit::kOK)
        return true;
    m_LastErrorCode = result;
    m_LastErrorText = AudioKit::ErrorString(result);
    LogError(std::string(message) + m_LastErrorText);
    return false;
}

uint64_t AudioManager::GetDSPClock() const
{
    if (m_System == nullptr)
        return 0;
    unsigned high = 0;
    unsigned low = 0;
    m_System->getDSPClock(&high, &low);
    return (uint64_t(high) << 32) | low;
}

bool AudioManager::SetUpDriver()
{
    int drivers = 0;
    if (!CheckResult(m_System->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    if (drivers == 0 && !CheckResult(m_System->setOutput(kNoSoundOutput), "FMOD failed to initialize nosound device ... "))
        return false;

    int driver = 0;
    int driverSpeakerMode = AudioKit::kSpeakerModeStereo;
    m_System->getDriver(&driver);
    if (!CheckResult(m_System->getDriverCaps(driver, nullptr, nullptr, nullptr, &driverSpeakerMode),
                     "FMOD failed to get driver capabilities ... "))
        return false;

    // A driver that offers fewer speakers than configured wins, except for the matrix mode,
    // which is stereo on the wire.
    int speakerMode = m_SpeakerMode;
    if (driverSpeakerMode < m_SpeakerMode && m_SpeakerMode != AudioKit::kSpeakerModeMatrix5Point1)
        speakerMode = driverSpeakerMode;
    if (m_System->setSpeakerMode(speakerMode) != AudioKit::kOK)
    {
        LogError("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.");
        if (!CheckResult(m_System->setSpeakerMode(AudioKit::kSpeakerModeStereo), "FMOD failed to set speaker mode ... "))
            return false;
    }

    const unsigned flags = HasCommandLineFlag("fmodprofiler") ? AudioKit::kInitProfileEnable : 0;
    AudioKit::IOSExtraDriverData driverData;
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    const bool recording = settings != nullptr && settings->prepareIOSForRecording;
    const bool overrideMusic = settings != nullptr && settings->overrideIPodMusic;
    driverData.sessionCategory = recording ? 4 : overrideMusic ? 2 : 1;
    driverData.forceSpeakerOutput = false;
    driverData.mixWithOthers = !overrideMusic;

    if (m_DSPBufferSize != 0 &&
        !CheckResult(m_System->setDSPBufferSize(static_cast<unsigned>(m_DSPBufferSize), kDSPBufferCount),
                     "FMOD failed to set DSP Buffer size ... "))
        return false;
    return CheckResult(m_System->init(kMaxChannels, flags, &driverData), "FMOD failed to initialize ... ");
}

bool AudioManager::BuildGroupTree()
{
    const char* const kMessage = "FMOD failed to setup channel groups ... ";
    return CheckResult(m_System->getMasterChannelGroup(&m_MasterGroup), kMessage) &&
           CheckResult(m_System->createChannelGroup("FX_IgnoreVol", &m_FXIgnoreVolumeGroup), kMessage) &&
           CheckResult(m_System->createChannelGroup("FX_UseVol", &m_FXUseVolumeGroup), kMessage) &&
           CheckResult(m_System->createChannelGroup("NoFX_IgnoreVol", &m_NoFXIgnoreVolumeGroup), kMessage) &&
           CheckResult(m_System->createChannelGroup("NoFX_UseVol", &m_NoFXUseVolumeGroup), kMessage) &&
           CheckResult(m_MasterGroup->addGroup(m_FXIgnoreVolumeGroup), kMessage) &&
           CheckResult(m_FXIgnoreVolumeGroup->addGroup(m_FXUseVolumeGroup), kMessage) &&
           CheckResult(m_MasterGroup->addGroup(m_NoFXIgnoreVolumeGroup), kMessage) &&
           CheckResult(m_NoFXIgnoreVolumeGroup->addGroup(m_NoFXUseVolumeGroup), kMessage);
}

bool AudioManager::InitSoundSystem()
{
    if (HasCommandLineFlag("audiodebuglevel"))
    {
        const std::string level = GetCommandLineValue("audiodebuglevel");
        AudioKit::Debug_SetLevel(static_cast<unsigned>(std::strtoul(level.c_str(), nullptr, 10)));
    }
    if (m_System == nullptr)
    {
        // Blocks must go back where they came from: the callbacks go in before any exist.
        AudioKit::Memory_Initialize(nullptr, 0, &KitAllocate, &KitReallocate, &KitFree, AudioKit::kMemoryAll);
        AudioKit::System* created = nullptr;
        if (!CheckResult(AudioKit::System_Create(&created), "FMOD failed to initialize ... "))
            return false;
        m_System = created;
        if (HasCommandLineFlag("audiowav"))
        {
            const std::string path = GetCommandLineValue("audiowav");
            if (!path.empty())
            {
                m_System->setOutput(AudioKit::kOutputWavWriter);
                m_System->setOutputFile(path.c_str());
            }
        }
        else if (HasCommandLineFlag("audio-out"))
        {
            const std::string path = GetCommandLineValue("audio-out");
            if (!path.empty())
            {
                // The file holds the run as heard at the display's rate, however fast the frames
                // really go: each frame's update mixes one frame's worth of samples.
                m_System->setOutput(AudioKit::kOutputWavWriter);
                m_System->setOutputFile(path.c_str());
                const double pinned = HasCommandLineFlag("frametime") ? std::atof(GetCommandLineValue("frametime").c_str()) : 0.0;
                g_SecondsPerMixedFrame = pinned > 0.0 && pinned <= 1.0 ? pinned : 1.0 / kFramesPerSecond;
                AudioKit::SetOutputClock(&SecondsOfMixedFrames);
            }
        }
    }
    if (!SetUpDriver())
        return false;
    if (!CheckResult(m_System->setStreamBufferSize(kStreamBufferBytes, AudioKit::kTimeUnitRawBytes),
                     "FMOD failed to initialize ... "))
        return false;
    if (!CheckResult(m_System->setCallback(&AudioManager::OnDeviceListChanged), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckResult(m_System->set3DRolloffCallback(&EngineRolloff), "FMOD failed to setup channel callbacks ... "))
        return false;
    if (!BuildGroupTree())
        return false;
    m_StartedSpeakerMode = m_SpeakerMode;
    return true;
}

bool AudioManager::IsSystemStarted() const
{
    return m_System != nullptr && m_MasterGroup != nullptr;
}

void AudioManager::Awaken(AwakeMode)
{
    if (!IsSystemStarted())
    {
        InitSoundSystem();
        m_IsPaused = false;
    }
    if (!IsSystemStarted())
        return;
    if (m_SpeakerMode != m_StartedSpeakerMode)
        ReloadSoundSystem();
    if (!IsSystemStarted())
        return;
    ApplySettings();
}

void AudioManager::ApplySettings()
{
    m_AppliedVolume = m_Volume;
    m_FXUseVolumeGroup->setVolume(m_AppliedVolume);
    m_NoFXUseVolumeGroup->setVolume(m_AppliedVolume);
    // A Doppler factor below 0 (or not a number) would have the kit refuse the rolloff scale
    // with it: no Doppler shift instead, as a factor of 0 gives.
    m_System->set3DSettings(m_DopplerFactor >= 0.0f ? m_DopplerFactor : 0.0f, 1.0f, m_RolloffScale);
}

void AudioManager::SetVolume(float volume)
{
    m_Volume = volume;
    if (IsSystemStarted())
        ApplySettings();
}

void AudioManager::CloseSoundSystem()
{
    if (m_System != nullptr)
    {
        ForEachLiveObjectOf<AudioSource>([](AudioSource& source) { source.Cleanup(); });
        ForEachLiveObjectOf<AudioListener>([](AudioListener& listener) { listener.ReleaseFilterUnits(); });
        // Units and reverbs the kit frees with the system must not outlive it in their components.
        ForEachLiveObjectOf<AudioFilter>([](AudioFilter& filter) { filter.ReleaseDSP(); });
        ForEachLiveObjectOf<AudioReverbZone>([](AudioReverbZone& zone) { zone.ReleaseReverb(); });
        CleanupAllCustomFilters();
        if (m_ScriptBufferHandle != 0)
        {
            // Between blocks, so no script filter holds the array.
            m_System->lockDSP();
            ScriptingGCHandleFree(m_ScriptBufferHandle);
            m_ScriptBufferHandle = 0;
            m_ScriptBuffer = nullptr;
            m_System->unlockDSP();
        }
        for (AudioKit::ChannelGroup** group :
             {&m_FXIgnoreVolumeGroup, &m_NoFXIgnoreVolumeGroup, &m_FXUseVolumeGroup, &m_NoFXUseVolumeGroup})
        {
            if (*group != nullptr)
                (*group)->release();
            *group = nullptr;
        }
        m_MasterGroup = nullptr;
        ForEachLiveAudioClip([](AudioClip& clip) { clip.ReleaseSounds(); });
        m_System->close();
    }
}

void AudioManager::ReloadSoundSystem()
{
    CloseSoundSystem();
    InitSoundSystem();
    ForEachLiveAudioClip([](AudioClip& clip) { clip.Reload(); });
    ForEachLiveObjectOf<AudioSource>([](AudioSource& source) { source.Awaken(AwakeMode::ManagerFromCode); });
    for (AudioListener* listener : m_Listeners)
        listener->ApplyFilters();
    RecreateAllCustomFilters();
    for (AudioReverbZone* zone : m_ReverbZones)
        zone->CreateReverb();
}

ScriptingArray AudioManager::GetScriptBuffer(int length)
{
    if (m_ScriptBuffer != nullptr && ScriptingArrayLength(m_ScriptBuffer) == length)
        return m_ScriptBuffer;
    MonoManager* mono = MonoManagerSingletonIfExists();
    ScriptingClass single = mono != nullptr ? mono->GetCommonClasses().systemSingle : nullptr;
    if (single == nullptr || length <= 0)
        return nullptr;
    ScriptingArray array = ScriptingArrayNew(single, length);
    if (array == nullptr)
        return nullptr;
    if (m_ScriptBufferHandle != 0)
        ScriptingGCHandleFree(m_ScriptBufferHandle);
    m_ScriptBufferHandle = ScriptingGCHandleNew(array);
    m_ScriptBuffer = array;
    return array;
}

void AudioManager::SetPause(bool pause)
{
    if (pause == m_IsPaused)
        return;
    m_IsPaused = pause;
    const uint64_t clock = GetDSPClock();
    if (pause)
    {
        m_PauseDSPClock = clock;
        // Iterate over a copy: pausing moves sources between the lists.
        const std::vector<AudioSource*> playing = m_PlayingSources;
        for (AudioSource* source : playing)
        {
            if (source->IsPlaying())
            {
                if (AudioKit::Channel* channel = source->GetMainChannel())
                    channel->setPaused(true);
                SetSourceListPaused(source, true);
            }
            for (const std::unique_ptr<AudioSource::OneShot>& record : source->GetOneShots())
                record->channel->setPaused(true);
        }
        return;
    }
    const uint64_t pausedTicks = clock - m_PauseDSPClock;
    const std::vector<AudioSource*> paused = m_PausedSources;
    for (AudioSource* source : paused)
    {
        source->Play(0.0);
        AudioKit::Channel* channel = source->GetMainChannel();
        if (source->HasScheduledStart() && channel != nullptr)
        {
            unsigned high = 0;
            unsigned low = 0;
            if (channel->getDelay(AudioKit::kDelayTypeDSPClockStart, &high, &low) == AudioKit::kOK)
            {
                const uint64_t start = ((uint64_t(high) << 32) | low) + pausedTicks;
                channel->setDelay(AudioKit::kDelayTypeDSPClockStart, static_cast<unsigned>(start >> 32),
                                  static_cast<unsigned>(start & 0xffffffffu));
            }
        }
    }
    for (AudioSource* source : m_PlayingSources)
        for (const std::unique_ptr<AudioSource::OneShot>& record : source->GetOneShots())
            record->channel->setPaused(false);
}

void AudioManager::SetSourceListPaused(AudioSource* source, bool paused)
{
    EraseValue(paused ? m_PlayingSources : m_PausedSources, source);
    AddOnce(paused ? m_PausedSources : m_PlayingSources, source);
}

void AudioManager::RemoveSource(AudioSource* source)
{
    EraseValue(m_PlayingSources, source);
    EraseValue(m_PausedSources, source);
    m_PendingStarts.erase(std::remove_if(m_PendingStarts.begin(), m_PendingStarts.end(),
                                         [source](const PendingStart& pending) { return pending.source == source; }),
                          m_PendingStarts.end());
}

void AudioManager::AddPendingStart(AudioSource* source, double delay)
{
    for (PendingStart& pending : m_PendingStarts)
        if (pending.source == source)
        {
            pending.delay = delay;
            return;
        }
    m_PendingStarts.push_back({source, delay});
}

void AudioManager::AddListener(AudioListener* listener)
{
    AddOnce(m_Listeners, listener);
}

void AudioManager::RemoveListener(AudioListener* listener)
{
    EraseValue(m_Listeners, listener);
}

void AudioManager::AddReverbZone(AudioReverbZone* zone)
{
    AddOnce(m_ReverbZones, zone);
}

void AudioManager::RemoveReverbZone(AudioReverbZone* zone)
{
    EraseValue(m_ReverbZones, zone);
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                                         const Vector3f& up)
{
    if (!IsSystemStarted())
        return;
    const AudioKit::Vector kitPosition{position.x, position.y, position.z};
    const AudioKit::Vector kitVelocity{velocity.x, velocity.y, velocity.z};
    const AudioKit::Vector kitForward{forward.x, forward.y, forward.z};
    const AudioKit::Vector kitUp{up.x, up.y, up.z};
    m_System->set3DListenerAttributes(0, &kitPosition, &kitVelocity, &kitForward, &kitUp);
}

void AudioManager::SetRolloffScale(float scale)
{
    m_RolloffScale = scale;
    if (IsSystemStarted())
        ApplySettings();
}

int32_t AudioManager::GetAutomaticVelocityUpdateMode(GameObject& gameObject)
{
    if (gameObject.FindComponentDerivedFrom(kRigidbodyClassID) != nullptr)
        return 1;
    Transform* transform = gameObject.GetTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        GameObject* ancestor = parent->GetGameObject();
        if (ancestor != nullptr && ancestor->FindComponentDerivedFrom(kRigidbodyClassID) != nullptr)
            return 1;
    }
    return 2;
}

void AudioManager::Update()
{
    if (!IsSystemStarted())
        return;
    if (!m_PendingStarts.empty())
    {
        const uint64_t clock = GetDSPClock();
        for (const PendingStart& pending : m_PendingStarts)
        {
            AudioSource* source = pending.source;
            AudioKit::Channel* channel = source->GetMainChannel();
            if (channel == nullptr)
                continue;
            if (pending.delay != 0.0)
            {
                int rate = 0;
                m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
                // A start further off than the clock can count waits near its end instead of
                // wrapping (a script may ask for any delay).
                const double ticks = std::min(pending.delay * rate, kMaxStartDelayTicks);
                const uint64_t start = clock + static_cast<uint64_t>(ticks);
                channel->setDelay(AudioKit::kDelayTypeDSPClockStart, static_cast<unsigned>(start >> 32),
                                  static_cast<unsigned>(start & 0xffffffffu));
                source->SetHasScheduledStart(true);
            }
            const bool paused = source->IsPausedBySource() || m_IsPaused;
            channel->setPaused(paused);
            SetSourceListPaused(source, paused);
        }
        m_PendingStarts.clear();
    }
    for (size_t i = 0; i < m_Listeners.size(); ++i)
        m_Listeners[i]->Update();
    for (size_t i = 0; i < m_PlayingSources.size(); ++i)
        m_PlayingSources[i]->Update();
    for (size_t i = 0; i < m_ReverbZones.size(); ++i)
        m_ReverbZones[i]->Update();
    ++g_UpdatedFrames;
    m_System->update();
}

void AudioManager::FixedUpdate()
{
    if (!IsSystemStarted())
        return;
    for (size_t i = 0; i < m_Listeners.size(); ++i)
        m_Listeners[i]->FixedUpdate();
    for (size_t i = 0; i < m_PlayingSources.size(); ++i)
        m_PlayingSources[i]->FixedUpdate();
}

AudioKit::Channel* AudioManager::PlaySound(AudioKit::Sound* sound, bool paused)
{
    if (m_System == nullptr || sound == nullptr)
        return nullptr;
    AudioKit::Channel* channel = nullptr;
    const AudioKit::Result result = m_System->playSound(AudioKit::kChannelFree, sound, paused, &channel);
    if (result != AudioKit::kOK)
    {
        m_LastErrorCode = result;
        m_LastErrorText = AudioKit::ErrorString(result);
        return nullptr;
    }
    return channel;
}

AudioKit::Result AudioManager::OnDeviceListChanged(AudioKit::System* system, AudioKit::SystemCallbackType type, void*, void*)
{
    if (type != AudioKit::kSystemCallbackDeviceListChanged)
        return AudioKit::kOK;
    int drivers = 0;
    const AudioKit::Result counted = system->getNumDrivers(&drivers);
    if (counted != AudioKit::kOK || drivers == 0)
        return counted;
    const AudioKit::Result result = system->setDriver(0);
    if (result != AudioKit::kOK)
    {
        LogError(std::string("Default audio device was changed, but the audio system failed to initialize it (") +
                 AudioKit::ErrorString(result) +
                 "). This may be because the audio device that Kesto was started on and the device switched to have "
                 "different sampling rates or speaker configurations. To get sound back you can either adjust the "
                 "sampling rate on the new device (on Windows using the control panel, on Mac via the Audio MIDI Setup "
                 "application), switch back to the old device or restart Kesto.");
    }
    return result;
}
