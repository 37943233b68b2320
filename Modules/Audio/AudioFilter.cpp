#include "Modules/Audio/AudioFilter.h"

#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioKitErrors.h"
#include "Modules/Audio/AudioManager.h"
#include "Runtime/Foundation/Log/LogSink.h"

AudioFilter::~AudioFilter()
{
    ReleaseDSP();
}

void AudioFilter::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    Update();
}

void AudioFilter::AddToManager()
{
    if (AudioKit::DSP* unit = GetOrCreateDSP())
    {
        Update();
        unit->setBypass(false);
    }
}

void AudioFilter::RemoveFromManager()
{
    if (m_Unit != nullptr)
        m_Unit->setBypass(true);
}

AudioKit::DSP* AudioFilter::GetOrCreateDSP()
{
    if (m_Unit != nullptr || m_UnitType == kNoUnit)
        return m_Unit;
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr || !manager->IsSystemStarted())
        return nullptr;
    AudioKit::DSP* unit = nullptr;
    const AudioKit::Result result = manager->GetSystem()->createDSPByType(m_UnitType, &unit);
    LogKitError(result);
    if (result != AudioKit::kOK)
        return nullptr;
    m_Unit = unit;
    m_Unit->setBypass(!GetEnabled());
    return m_Unit;
}

void AudioFilter::ReleaseDSP()
{
    if (m_Unit != nullptr)
        m_Unit->release();
    m_Unit = nullptr;
}

void AudioFilter::SetUnitParameter(int index, float value)
{
    if (m_Unit != nullptr)
        m_Unit->setParameter(index, value);
}

AudioFilter* AsAudioFilter(Object* object)
{
    return dynamic_cast<AudioFilter*>(object);
}
