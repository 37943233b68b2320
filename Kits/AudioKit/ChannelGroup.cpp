#include "Kits/AudioKit/System.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace AudioKit
{
namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

bool IsAncestorOf(const ChannelGroup* group, const ChannelGroup* of, ChannelGroup* (*parent)(const ChannelGroup*))
{
    for (const ChannelGroup* at = of; at != nullptr; at = parent(at))
        if (at == group)
            return true;
    return false;
}
} // namespace

Result ChannelGroup::release()
{
    Lock lock(m_System->m_Lock);
    if (this == m_System->m_Master)
        return kErrInvalidParam;
    m_System->ReleaseGroup(this);
    return kOK;
}

Result ChannelGroup::addGroup(ChannelGroup* group)
{
    Lock lock(m_System->m_Lock);
    if (group == nullptr || group->m_System != m_System || group == m_System->m_Master)
        return kErrInvalidParam;
    // A group cannot hang below itself.
    if (IsAncestorOf(group, this, [](const ChannelGroup* at) { return at->m_Parent; }))
        return kErrInvalidParam;
    m_System->DetachGroup(group);
    group->m_Parent = this;
    m_Children.push_back(group);
    return m_System->EnsureGroupBuffers();
}

Result ChannelGroup::getParentGroup(ChannelGroup** group)
{
    Lock lock(m_System->m_Lock);
    if (group == nullptr)
        return kErrInvalidParam;
    *group = m_Parent;
    return kOK;
}

Result ChannelGroup::getNumGroups(int* count)
{
    Lock lock(m_System->m_Lock);
    if (count == nullptr)
        return kErrInvalidParam;
    *count = static_cast<int>(m_Children.size());
    return kOK;
}

Result ChannelGroup::getGroup(int index, ChannelGroup** group)
{
    Lock lock(m_System->m_Lock);
    if (group == nullptr || index < 0 || index >= static_cast<int>(m_Children.size()))
        return kErrInvalidParam;
    *group = m_Children[index];
    return kOK;
}

Result ChannelGroup::getNumChannels(int* count)
{
    Lock lock(m_System->m_Lock);
    if (count == nullptr)
        return kErrInvalidParam;
    *count = static_cast<int>(m_Voices.size());
    return kOK;
}

Result ChannelGroup::setVolume(float volume)
{
    Lock lock(m_System->m_Lock);
    if (!(volume >= 0.0f))
        return kErrInvalidParam;
    m_Volume = std::min(volume, 1000.0f);
    return kOK;
}

Result ChannelGroup::getVolume(float* volume)
{
    Lock lock(m_System->m_Lock);
    if (volume == nullptr)
        return kErrInvalidParam;
    *volume = m_Volume;
    return kOK;
}

Result ChannelGroup::setPaused(bool paused)
{
    Lock lock(m_System->m_Lock);
    m_Paused = paused;
    return kOK;
}

Result ChannelGroup::getPaused(bool* paused)
{
    Lock lock(m_System->m_Lock);
    if (paused == nullptr)
        return kErrInvalidParam;
    *paused = m_Paused;
    return kOK;
}

Result ChannelGroup::setMute(bool mute)
{
    Lock lock(m_System->m_Lock);
    m_Mute = mute;
    return kOK;
}

Result ChannelGroup::getMute(bool* mute)
{
    Lock lock(m_System->m_Lock);
    if (mute == nullptr)
        return kErrInvalidParam;
    *mute = m_Mute;
    return kOK;
}

Result ChannelGroup::stop()
{
    Lock lock(m_System->m_Lock);
    for (int index : std::vector<int>(m_Voices))
        m_System->StopVoice(index);
    for (ChannelGroup* child : m_Children)
        child->stop();
    return kOK;
}

Result ChannelGroup::addDSP(DSP* dsp)
{
    Lock lock(m_System->m_Lock);
    if (dsp == nullptr || dsp->m_System != m_System)
        return kErrInvalidParam;
    dsp->remove();
    m_DSPs.push_back(dsp);
    dsp->m_Group = this;
    dsp->m_Active = true;
    return kOK;
}

Result ChannelGroup::getNumDSPs(int* count)
{
    Lock lock(m_System->m_Lock);
    if (count == nullptr)
        return kErrInvalidParam;
    *count = static_cast<int>(m_DSPs.size());
    return kOK;
}

Result ChannelGroup::getDSP(int index, DSP** dsp)
{
    Lock lock(m_System->m_Lock);
    if (dsp == nullptr || index < 0 || index >= static_cast<int>(m_DSPs.size()))
        return kErrInvalidParam;
    *dsp = m_DSPs[index];
    return kOK;
}

Result ChannelGroup::getName(char* name, int length)
{
    Lock lock(m_System->m_Lock);
    if (name == nullptr || length <= 0)
        return kErrInvalidParam;
    std::strncpy(name, m_Name.c_str(), static_cast<size_t>(length) - 1);
    name[length - 1] = 0;
    return kOK;
}

Result ChannelGroup::setUserData(void* userData)
{
    Lock lock(m_System->m_Lock);
    m_UserData = userData;
    return kOK;
}

Result ChannelGroup::getUserData(void** userData)
{
    Lock lock(m_System->m_Lock);
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = m_UserData;
    return kOK;
}
} // namespace AudioKit
