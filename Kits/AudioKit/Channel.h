#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"

#include <cstdint>

// A handle to one play of a sound on one of the system's voices. Once the play has ended, been
// stopped or been stolen by a later play, every call answers kErrInvalidHandle.
namespace AudioKit
{
struct ReverbChannelProperties
{
    int direct = 0;
    int room = 0;
    unsigned flags = 0;
};

class Channel
{
public:
    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result isPlaying(bool* playing);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setFrequency(float frequency);
    Result getFrequency(float* frequency);
    Result setPan(float pan);
    Result getPan(float* pan);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    // 0 is the most important, 256 the least.
    Result setPriority(int priority);
    Result getPriority(int* priority);
    Result setPosition(unsigned position, unsigned timeUnit);
    Result getPosition(unsigned* position, unsigned timeUnit);
    Result setDelay(DelayType type, unsigned high, unsigned low);
    Result getDelay(DelayType type, unsigned* high, unsigned* low);
    Result setChannelGroup(ChannelGroup* group);
    Result getChannelGroup(ChannelGroup** group);
    Result setMode(Mode mode);
    Result getMode(Mode* mode);
    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result get3DAttributes(Vector* position, Vector* velocity);
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    Result get3DMinMaxDistance(float* minDistance, float* maxDistance);
    // The cone's axis in world space; (0, 0, 0) leaves the channel without a cone direction.
    Result set3DConeOrientation(const Vector* orientation);
    Result get3DConeOrientation(Vector* orientation);
    // Angles in degrees (inside <= outside <= 360), outside volume in [0, 1].
    Result set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    Result get3DConeSettings(float* insideAngle, float* outsideAngle, float* outsideVolume);
    // How much of the position-derived pan a 3D channel takes: 0 none, 1 all of it.
    Result set3DPanLevel(float level);
    Result get3DPanLevel(float* level);
    // Degrees in [0, 360] across which a multi-channel sound is spread (kept, not mixed).
    Result set3DSpread(float angle);
    Result get3DSpread(float* angle);
    // Kept for the owner: the mixer applies no pitch shift from velocities.
    Result set3DDopplerLevel(float level);
    Result get3DDopplerLevel(float* level);
    Result setReverbProperties(const ReverbChannelProperties* properties);
    Result getReverbProperties(ReverbChannelProperties* properties);
    Result getCurrentSound(Sound** sound);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getIndex(int* index);
    Result getSystemObject(System** system);

private:
    friend class System;
    Channel(System* system, int voice, uint32_t generation) : m_System(system), m_Voice(voice), m_Generation(generation) {}
    // Runs `change` on the live voice under the system's lock; kErrInvalidHandle once it ended.
    template <class Change>
    Result WithVoice(Change change);

    System* m_System;
    int m_Voice;
    uint32_t m_Generation;
};
} // namespace AudioKit
