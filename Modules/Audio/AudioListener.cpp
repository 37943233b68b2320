#include "Modules/Audio/AudioListener.h"

#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioDirection.h"
#include "Modules/Audio/AudioKitErrors.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/AudioSource.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr int32_t kFixedStep = 1;
constexpr int32_t kEveryFrame = 2;


void OnListenerDidAddComponent(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}
} // namespace

AudioListener::~AudioListener()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveListener(this);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioListener)

void AudioListener::RegisterClassCallbacks()
{
    ClassRegistration<AudioListener>::RegisterClassCallbacks(&AudioListener::InitializeClass);
}

void AudioListener::InitializeClass()
{
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(kClassID, kOnDidAddComponent, &OnListenerDidAddComponent, kOnDidAddComponent.parameterKind);
}

void AudioListener::AddToManager()
{
    if (GameObject* gameObject = GetGameObject())
        if (Transform* transform = gameObject->GetTransform())
            m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AddListener(this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveListener(this);
}

void AudioListener::DecideVelocityUpdateMode()
{
    if (m_VelocityUpdateMode != 0)
        return;
    if (GameObject* gameObject = GetGameObject())
        m_VelocityUpdateMode = AudioManager::GetAutomaticVelocityUpdateMode(*gameObject);
}

void AudioListener::Update()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == kEveryFrame)
        UpdateAttributes();
}

void AudioListener::FixedUpdate()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == kFixedStep)
        UpdateAttributes();
}

void AudioListener::UpdateAttributes()
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    AudioManager* manager = GetAudioManagerIfExists();
    if (transform == nullptr || manager == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    const TimeManager* time = GetTimeManagerIfExists();
    // The listener takes no velocity from a rigid body: only its own movement counts.
    const Vector3f velocity = time != nullptr ? (position - m_LastPosition) * time->GetInvDeltaTime() : Vector3f::zero;
    const Vector3f forward = NormalizedAudioDirection(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    const Vector3f up = NormalizedAudioDirection(transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    manager->SetListenerAttributes(position, velocity, forward, up);
    m_LastPosition = position;
}

void AudioListener::ApplyFilters()
{
    GameObject* gameObject = GetGameObject();
    AudioManager* manager = GetAudioManagerIfExists();
    if (gameObject == nullptr || manager == nullptr || manager->GetFXIgnoreVolumeGroup() == nullptr)
        return;
    std::vector<AudioKit::DSP*> units;
    CollectFilterUnits(*gameObject, units, true);
    for (AudioKit::DSP* unit : units)
    {
        LogKitError(unit->remove());
        LogKitError(manager->GetFXIgnoreVolumeGroup()->addDSP(unit));
    }
}

void AudioListener::ReleaseFilterUnits()
{
    // The units themselves belong to their components; they only leave the graph here.
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    std::vector<AudioKit::DSP*> units;
    CollectFilterUnits(*gameObject, units, false);
    for (AudioKit::DSP* unit : units)
        LogKitError(unit->remove());
}
