#include "Modules/Audio/AudioManager.h"

#include "Kits/AudioKit/KitMemory.h"
#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioClip.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/PersistentManager.h"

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

// The mixer's rolloff is the sources' own: until they land, a 3D channel plays at full gain.
float EngineRolloff(AudioKit::Channel*, float)
{
    return 1.0f;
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
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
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
}

void AudioManager::SetPause(bool pause)
{
    if (pause == m_IsPaused)
        return;
    m_IsPaused = pause;
    const uint64_t clock = GetDSPClock();
    if (pause)
        m_PauseDSPClock = clock;
}

void AudioManager::Update()
{
    if (!IsSystemStarted())
        return;
    m_System->update();
}

void AudioManager::FixedUpdate()
{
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
