#include "Modules/Audio/AudioCustomFilter.h"

#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioKitErrors.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/AudioSource.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Every live filter; touched on the main thread only.
std::vector<AudioCustomFilter*>& LiveFilters()
{
    static std::vector<AudioCustomFilter*> filters;
    return filters;
}


AudioKit::System* RunningSystem()
{
    AudioManager* manager = GetAudioManagerIfExists();
    return manager != nullptr && manager->IsSystemStarted() ? manager->GetSystem() : nullptr;
}

void* CreateFilterSeam(MonoBehaviour& behaviour)
{
    return new AudioCustomFilter(&behaviour);
}

void DestroyFilterSeam(void* filter)
{
    delete static_cast<AudioCustomFilter*>(filter);
}

void* FilterDSPSeam(void* filter, bool create)
{
    auto* custom = static_cast<AudioCustomFilter*>(filter);
    return create ? custom->GetOrCreateDSP() : custom->GetDSP();
}

void SetBypassSeam(void* dsp, bool bypass)
{
    static_cast<AudioKit::DSP*>(dsp)->setBypass(bypass);
}
} // namespace

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* behaviour) : m_Behaviour(behaviour)
{
    LiveFilters().push_back(this);
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    Cleanup();
    auto& filters = LiveFilters();
    filters.erase(std::remove(filters.begin(), filters.end(), this), filters.end());
}

void AudioCustomFilter::Init()
{
    if (m_Unit == nullptr)
    {
        AudioKit::System* system = RunningSystem();
        if (system == nullptr)
            return;
        AudioKit::DSPDescription description;
        description.read = &AudioCustomFilter::ReadCallback;
        description.userdata = this;
        AudioKit::DSP* unit = nullptr;
        const AudioKit::Result result = system->createDSP(&description, &unit);
        LogKitError(result);
        if (result != AudioKit::kOK)
            return;
        unit->setUserData(this);
        unit->setBypass(true);
        m_Unit = unit;
        // The array of a whole block is made here, on the main thread, so that the mixer's
        // thread finds it made and only ever reads the handle table.
        unsigned blockLength = 0;
        int outputChannels = 0;
        system->getDSPBufferSize(&blockLength, nullptr);
        system->getSoftwareFormat(nullptr, nullptr, &outputChannels, nullptr, nullptr, nullptr);
        if (AudioManager* manager = GetAudioManagerIfExists())
        {
            // Between blocks: a running read may be using the array being replaced.
            system->lockDSP();
            manager->GetScriptBuffer(static_cast<int>(blockLength) * outputChannels);
            system->unlockDSP();
        }
    }
    m_Domain = ScriptingGetDomain();
}

AudioKit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_Unit == nullptr)
        Init();
    return m_Unit;
}

void AudioCustomFilter::Cleanup()
{
    if (m_Unit == nullptr)
        return;
    if (m_OwnerSource != nullptr)
    {
        AudioSource* owner = m_OwnerSource;
        m_OwnerSource = nullptr;
        owner->Stop(true);
    }
    // Holding the mixer waits out a read of this unit running on the mixer's thread; the flag
    // makes any read that starts before the release skip the filter.
    AudioKit::System* system = nullptr;
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager != nullptr)
        system = manager->GetSystem();
    if (system != nullptr)
        system->lockDSP();
    m_CleaningUp = true;
    LogKitError(m_Unit->release());
    m_Unit = nullptr;
    m_CleaningUp = false;
    if (system != nullptr)
        system->unlockDSP();
}

AudioKit::Result AudioCustomFilter::ReadCallback(AudioKit::DSPState* state, float* inBuffer, float* outBuffer, unsigned length,
                                                 int inChannels, int)
{
    void* userData = nullptr;
    if (state == nullptr || state->instance == nullptr || state->instance->getUserData(&userData) != AudioKit::kOK ||
        userData == nullptr)
        return AudioKit::kOK;
    auto* filter = static_cast<AudioCustomFilter*>(userData);
    MonoBehaviour* behaviour = filter->m_Behaviour;
    if (filter->m_CleaningUp || behaviour == nullptr || !behaviour->GetEnabled())
        return AudioKit::kOK;
    filter->m_InCallback = true;
    {
        ScriptingThreadScope scope;
        const ScriptingMethod method = behaviour->GetAudioFilterReadMethod();
        ScriptingObject instance = behaviour->GetInstance();
        AudioManager* manager = GetAudioManagerIfExists();
        const int count = static_cast<int>(length) * inChannels;
        ScriptingArray array = scope.IsAttached() && manager != nullptr ? manager->GetScriptBuffer(count) : nullptr;
        if (array != nullptr && instance != nullptr && method != kNullScriptingMethod)
        {
            auto* samples = static_cast<float*>(ScriptingArrayElementAddress(array, 0, sizeof(float)));
            std::memcpy(samples, inBuffer, static_cast<size_t>(count) * sizeof(float));
            ScriptingInvocation invocation(method);
            invocation.object = instance;
            invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
            invocation.AddArray(array);
            invocation.AddInt(inChannels);
            ScriptingException exception = nullptr;
            // A throwing script is logged by the invocation and leaves the block as it came.
            invocation.Invoke(&exception);
            if (exception == nullptr)
                std::memcpy(outBuffer, samples, static_cast<size_t>(count) * sizeof(float));
        }
    }
    filter->m_InCallback = false;
    return AudioKit::kOK;
}

AudioCustomFilter* FindCustomFilterOfUnit(AudioKit::DSP* unit)
{
    if (unit == nullptr)
        return nullptr;
    for (AudioCustomFilter* filter : LiveFilters())
        if (filter->GetDSP() == unit)
            return filter;
    return nullptr;
}

void CleanupAllCustomFilters()
{
    for (AudioCustomFilter* filter : std::vector<AudioCustomFilter*>(LiveFilters()))
        filter->Cleanup();
}

void RecreateAllCustomFilters()
{
    for (AudioCustomFilter* filter : LiveFilters())
        if (AudioKit::DSP* unit = filter->GetOrCreateDSP())
            unit->setBypass(filter->GetBehaviour() == nullptr || !filter->GetBehaviour()->GetEnabled());
}

void InstallCustomFilterSeams()
{
    ScriptBehaviourSeams seams = GetBehaviourListSeams();
    seams.createAudioFilter = &CreateFilterSeam;
    seams.destroyAudioFilter = &DestroyFilterSeam;
    seams.audioFilterDSP = &FilterDSPSeam;
    seams.setAudioDSPBypass = &SetBypassSeam;
    SetScriptBehaviourSeams(seams);
}
