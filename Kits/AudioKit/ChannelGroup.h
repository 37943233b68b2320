#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"

#include <string>
#include <vector>

// A node of the mixing tree: its channels and child groups are mixed, run through its DSP
// chain in order, scaled by its volume and added to its parent.
namespace AudioKit
{
class ChannelGroup
{
public:
    // The group's channels and child groups move to the master group.
    Result release();
    // Moves `group` (with everything under it) from its old parent to this group.
    Result addGroup(ChannelGroup* group);
    Result getParentGroup(ChannelGroup** group);
    Result getNumGroups(int* count);
    Result getGroup(int index, ChannelGroup** group);
    Result getNumChannels(int* count);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    // Stops every channel in the group and its children.
    Result stop();
    // Appends a unit to the end of the chain (a unit already in a chain leaves it first).
    Result addDSP(DSP* dsp);
    Result getNumDSPs(int* count);
    Result getDSP(int index, DSP** dsp);
    Result getName(char* name, int length);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

private:
    friend class System;
    friend class Channel;
    friend class DSP;
    ChannelGroup(System* system, const char* name) : m_System(system), m_Name(name != nullptr ? name : "") {}

    System* m_System;
    std::string m_Name;
    ChannelGroup* m_Parent = nullptr;
    std::vector<ChannelGroup*> m_Children;
    std::vector<DSP*> m_DSPs;
    // Voices mixed in this group.
    std::vector<int> m_Voices;
    float m_Volume = 1.0f;
    bool m_Paused = false;
    bool m_Mute = false;
    bool m_Released = false;
    void* m_UserData = nullptr;
};
} // namespace AudioKit
