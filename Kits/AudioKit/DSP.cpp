#include "Kits/AudioKit/System.h"

#include <algorithm>
#include <mutex>

namespace AudioKit
{
namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;
}

DSP::DSP(System* system, const DSPDescription& description)
    : m_System(system), m_Description(description), m_Parameters(static_cast<size_t>(std::max(description.numparameters, 0)))
{
    m_State.instance = this;
    m_State.plugindata = description.userdata;
}

Result DSP::ReadEffect(DSPState* state, float* inBuffer, float* outBuffer, unsigned length, int inChannels, int)
{
    DSP* dsp = state->instance;
    dsp->m_Effect->Process(inBuffer, outBuffer, length, inChannels, dsp->m_Parameters.data());
    return kOK;
}

Result DSP::release()
{
    Lock lock(m_System->m_Lock);
    m_System->ReleaseDSP(this);
    return kOK;
}

Result DSP::remove()
{
    Lock lock(m_System->m_Lock);
    if (m_Group != nullptr)
    {
        auto& chain = m_Group->m_DSPs;
        chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
        m_Group = nullptr;
    }
    return kOK;
}

Result DSP::setActive(bool active)
{
    Lock lock(m_System->m_Lock);
    m_Active = active;
    return kOK;
}

Result DSP::getActive(bool* active)
{
    Lock lock(m_System->m_Lock);
    if (active == nullptr)
        return kErrInvalidParam;
    *active = m_Active;
    return kOK;
}

Result DSP::setBypass(bool bypass)
{
    Lock lock(m_System->m_Lock);
    m_Bypass = bypass;
    return kOK;
}

Result DSP::getBypass(bool* bypass)
{
    Lock lock(m_System->m_Lock);
    if (bypass == nullptr)
        return kErrInvalidParam;
    *bypass = m_Bypass;
    return kOK;
}

Result DSP::setParameter(int index, float value)
{
    Lock lock(m_System->m_Lock);
    if (index < 0 || index >= static_cast<int>(m_Parameters.size()) || value != value)
        return kErrInvalidParam;
    if (index < m_EffectParameters.count)
        value = std::clamp(value, m_EffectParameters.parameters[index].minimum, m_EffectParameters.parameters[index].maximum);
    m_Parameters[index] = value;
    return kOK;
}

Result DSP::getParameter(int index, float* value)
{
    Lock lock(m_System->m_Lock);
    if (value == nullptr || index < 0 || index >= static_cast<int>(m_Parameters.size()))
        return kErrInvalidParam;
    *value = m_Parameters[index];
    return kOK;
}

Result DSP::setUserData(void* userData)
{
    Lock lock(m_System->m_Lock);
    m_UserData = userData;
    return kOK;
}

Result DSP::getUserData(void** userData)
{
    Lock lock(m_System->m_Lock);
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = m_UserData;
    return kOK;
}
} // namespace AudioKit
