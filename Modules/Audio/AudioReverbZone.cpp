#include "Modules/Audio/AudioReverbZone.h"

#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/ReverbPresets.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>

namespace
{
// What a user zone (its own fields) sends for the fields it has none of.
constexpr int kUserEnvironment = -1;
constexpr uint32_t kUserFlags = 831;
} // namespace

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioReverbZone)

AudioReverbZone::AudioReverbZone(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    ApplyPresetToFields();
}

AudioReverbZone::~AudioReverbZone()
{
    ReleaseReverb();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveReverbZone(this);
}

void AudioReverbZone::ApplyConsistencyRanges()
{
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_DecayTime = std::clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = std::clamp(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_HFReference = std::clamp(m_HFReference, 1000.0f, 20000.0f);
    m_RoomRolloffFactor = std::clamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = std::clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = std::clamp(m_Density, 0.0f, 100.0f);
    m_LFReference = std::clamp(m_LFReference, 20.0f, 1000.0f);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
}

void AudioReverbZone::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioReverbZone::Reset()
{
    Base::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    ApplyPresetToFields();
}

void AudioReverbZone::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    ApplyPresetToFields();
    ApplyToKit();
}

AudioKit::ReverbProperties AudioReverbZone::GetProperties() const
{
    if (m_ReverbPreset >= 0 && m_ReverbPreset < kReverbPresetCount)
        return ::GetReverbPreset(m_ReverbPreset);
    AudioKit::ReverbProperties properties;
    properties.instance = 0;
    properties.environment = kUserEnvironment;
    properties.environmentDiffusion = 1.0f;
    properties.room = m_Room;
    properties.roomHF = m_RoomHF;
    properties.roomLF = m_RoomLF;
    properties.decayTime = m_DecayTime;
    properties.decayHFRatio = m_DecayHFRatio;
    properties.decayLFRatio = 1.0f;
    properties.reflections = m_Reflections;
    properties.reflectionsDelay = m_ReflectionsDelay;
    properties.reverb = m_Reverb;
    properties.reverbDelay = m_ReverbDelay;
    properties.modulationTime = 0.25f;
    properties.modulationDepth = 0.0f;
    properties.hfReference = m_HFReference;
    properties.lfReference = m_LFReference;
    properties.diffusion = m_Diffusion;
    properties.density = m_Density;
    properties.flags = kUserFlags;
    return properties;
}

void AudioReverbZone::ApplyPresetToFields()
{
    const AudioKit::ReverbProperties properties = GetProperties();
    m_Room = properties.room;
    m_RoomHF = properties.roomHF;
    m_RoomLF = properties.roomLF;
    m_DecayTime = properties.decayTime;
    m_DecayHFRatio = properties.decayHFRatio;
    m_Reflections = properties.reflections;
    m_ReflectionsDelay = properties.reflectionsDelay;
    m_Reverb = properties.reverb;
    m_ReverbDelay = properties.reverbDelay;
    m_HFReference = properties.hfReference;
    m_LFReference = properties.lfReference;
    m_Diffusion = properties.diffusion;
    m_Density = properties.density;
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::ApplyToKit()
{
    if (m_KitReverb == nullptr)
        return;
    Update();
    const AudioKit::ReverbProperties properties = GetProperties();
    m_KitReverb->setProperties(&properties);
}

void AudioReverbZone::Update()
{
    if (m_KitReverb == nullptr)
        return;
    Vector3f position = Vector3f::zero;
    if (GameObject* gameObject = GetGameObject())
        if (Transform* transform = gameObject->GetTransform())
            position = transform->GetPosition();
    const AudioKit::Vector kitPosition{position.x, position.y, position.z};
    m_KitReverb->set3DAttributes(&kitPosition, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::CreateReverb()
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr || !manager->IsSystemStarted())
        return;
    if (m_KitReverb == nullptr)
    {
        const AudioKit::Result result = manager->GetSystem()->createReverb(&m_KitReverb);
        if (result != AudioKit::kOK)
        {
            ReportLogMessage(AudioKit::ErrorString(result), 0, "", 0, kLogModeError, GetInstanceID());
            m_KitReverb = nullptr;
            return;
        }
    }
    m_KitReverb->setActive(true);
    ApplyToKit();
    manager->GetSystem()->update();
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->release();
    m_KitReverb = nullptr;
}

void AudioReverbZone::AddToManager()
{
    CreateReverb();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AddReverbZone(this);
}

void AudioReverbZone::RemoveFromManager()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->setActive(false);
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveReverbZone(this);
}
