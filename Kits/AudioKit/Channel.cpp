#include "Kits/AudioKit/System.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace AudioKit
{
template <class Change>
Result Channel::WithVoice(Change change)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Lock);
    System::Voice* voice = m_System->LiveVoice(this);
    if (voice == nullptr)
        return kErrInvalidHandle;
    return change(*voice);
}

Result Channel::stop()
{
    return WithVoice([&](System::Voice&) {
        m_System->StopVoice(m_Voice);
        return kOK;
    });
}

Result Channel::setPaused(bool paused)
{
    return WithVoice([&](System::Voice& voice) {
        voice.paused = paused;
        return kOK;
    });
}

Result Channel::getPaused(bool* paused)
{
    if (paused == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *paused = voice.paused;
        return kOK;
    });
}

Result Channel::isPlaying(bool* playing)
{
    if (playing == nullptr)
        return kErrInvalidParam;
    *playing = false;
    return WithVoice([&](System::Voice&) {
        *playing = true;
        return kOK;
    });
}

Result Channel::setVolume(float volume)
{
    if (!(volume >= 0.0f))
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.volume = std::min(volume, 1000.0f);
        return kOK;
    });
}

Result Channel::getVolume(float* volume)
{
    if (volume == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *volume = voice.volume;
        return kOK;
    });
}

Result Channel::setFrequency(float frequency)
{
    if (!(frequency >= 0.0f) || frequency > 1.0e7f)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.frequency = frequency;
        return kOK;
    });
}

Result Channel::getFrequency(float* frequency)
{
    if (frequency == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *frequency = voice.frequency;
        return kOK;
    });
}

Result Channel::setPan(float pan)
{
    if (!(pan >= -1.0f && pan <= 1.0f))
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.pan = pan;
        return kOK;
    });
}

Result Channel::getPan(float* pan)
{
    if (pan == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *pan = voice.pan;
        return kOK;
    });
}

Result Channel::setMute(bool mute)
{
    return WithVoice([&](System::Voice& voice) {
        voice.mute = mute;
        return kOK;
    });
}

Result Channel::getMute(bool* mute)
{
    if (mute == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *mute = voice.mute;
        return kOK;
    });
}

Result Channel::setPriority(int priority)
{
    if (priority < 0 || priority > 256)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.priority = priority;
        return kOK;
    });
}

Result Channel::getPriority(int* priority)
{
    if (priority == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *priority = voice.priority;
        return kOK;
    });
}

Result Channel::setPosition(unsigned position, unsigned timeUnit)
{
    return WithVoice([&](System::Voice& voice) {
        if (voice.sound == nullptr)
            return kErrUnsupported;
        const DecodedFormat& format = voice.sound->m_Format;
        uint64_t frame = 0;
        switch (timeUnit)
        {
        case kTimeUnitPCM: frame = position; break;
        case kTimeUnitMS: frame = uint64_t(position) * format.rate / 1000; break;
        case kTimeUnitPCMBytes: frame = format.bits > 0 ? position / (format.channels * (format.bits / 8)) : 0; break;
        default: return kErrInvalidParam;
        }
        if (format.lengthFrames != 0 && frame >= format.lengthFrames)
            return kErrInvalidParam;
        voice.position = static_cast<double>(frame);
        if (!voice.sound->m_IsDecoded)
            m_System->RestartDecoder(voice, frame);
        return kOK;
    });
}

Result Channel::getPosition(unsigned* position, unsigned timeUnit)
{
    if (position == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        const int rate = voice.sound != nullptr ? voice.sound->m_Format.rate : 0;
        const uint64_t frame = static_cast<uint64_t>(voice.position);
        switch (timeUnit)
        {
        case kTimeUnitPCM: *position = static_cast<unsigned>(frame); return kOK;
        case kTimeUnitMS: *position = rate > 0 ? static_cast<unsigned>(frame * 1000 / rate) : 0; return kOK;
        default: return kErrInvalidParam;
        }
    });
}

Result Channel::setDelay(DelayType type, unsigned high, unsigned low)
{
    if (type != kDelayTypeDSPClockStart)
        return kErrUnsupported;
    return WithVoice([&](System::Voice& voice) {
        voice.startClock = (uint64_t(high) << 32) | low;
        return kOK;
    });
}

Result Channel::getDelay(DelayType type, unsigned* high, unsigned* low)
{
    if (type != kDelayTypeDSPClockStart || high == nullptr || low == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *high = static_cast<unsigned>(voice.startClock >> 32);
        *low = static_cast<unsigned>(voice.startClock & 0xffffffffu);
        return kOK;
    });
}

Result Channel::setChannelGroup(ChannelGroup* group)
{
    return WithVoice([&](System::Voice&) {
        m_System->MoveVoiceToGroup(m_Voice, group != nullptr ? group : m_System->m_Master);
        return kOK;
    });
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    if (group == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *group = voice.group;
        return kOK;
    });
}

Result Channel::setMode(Mode mode)
{
    return WithVoice([&](System::Voice& voice) {
        if ((mode & kModeLoopOff) != 0)
            voice.mode = (voice.mode & ~kModeLoopNormal) | kModeLoopOff;
        if ((mode & kModeLoopNormal) != 0)
            voice.mode = (voice.mode & ~kModeLoopOff) | kModeLoopNormal;
        if ((mode & kMode2D) != 0)
            voice.mode = (voice.mode & ~kMode3D) | kMode2D;
        if ((mode & kMode3D) != 0)
            voice.mode = (voice.mode & ~kMode2D) | kMode3D;
        return kOK;
    });
}

Result Channel::getMode(Mode* mode)
{
    if (mode == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *mode = voice.mode;
        return kOK;
    });
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    return WithVoice([&](System::Voice& voice) {
        if (position != nullptr)
            voice.position3D = *position;
        if (velocity != nullptr)
            voice.velocity3D = *velocity;
        return kOK;
    });
}

Result Channel::get3DAttributes(Vector* position, Vector* velocity)
{
    return WithVoice([&](System::Voice& voice) {
        if (position != nullptr)
            *position = voice.position3D;
        if (velocity != nullptr)
            *velocity = voice.velocity3D;
        return kOK;
    });
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    if (!(minDistance > 0.0f) || !(maxDistance >= minDistance))
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.minDistance = minDistance;
        voice.maxDistance = maxDistance;
        return kOK;
    });
}

Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    return WithVoice([&](System::Voice& voice) {
        if (minDistance != nullptr)
            *minDistance = voice.minDistance;
        if (maxDistance != nullptr)
            *maxDistance = voice.maxDistance;
        return kOK;
    });
}

namespace
{
bool IsFinite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

Result Channel::set3DConeOrientation(const Vector* orientation)
{
    if (orientation == nullptr || !IsFinite(*orientation))
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.coneOrientation = *orientation;
        return kOK;
    });
}

Result Channel::get3DConeOrientation(Vector* orientation)
{
    if (orientation == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *orientation = voice.coneOrientation;
        return kOK;
    });
}

Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    if (!(insideAngle >= 0.0f) || !(outsideAngle >= insideAngle) || !(outsideAngle <= 360.0f) || !(outsideVolume >= 0.0f) ||
        !(outsideVolume <= 1.0f))
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.coneInsideAngle = insideAngle;
        voice.coneOutsideAngle = outsideAngle;
        voice.coneOutsideVolume = outsideVolume;
        return kOK;
    });
}

Result Channel::get3DConeSettings(float* insideAngle, float* outsideAngle, float* outsideVolume)
{
    return WithVoice([&](System::Voice& voice) {
        if (insideAngle != nullptr)
            *insideAngle = voice.coneInsideAngle;
        if (outsideAngle != nullptr)
            *outsideAngle = voice.coneOutsideAngle;
        if (outsideVolume != nullptr)
            *outsideVolume = voice.coneOutsideVolume;
        return kOK;
    });
}

Result Channel::set3DPanLevel(float level)
{
    if (!(level >= 0.0f) || !(level <= 1.0f))
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.panLevel3D = level;
        return kOK;
    });
}

Result Channel::get3DPanLevel(float* level)
{
    if (level == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *level = voice.panLevel3D;
        return kOK;
    });
}

Result Channel::set3DSpread(float angle)
{
    if (!(angle >= 0.0f) || !(angle <= 360.0f))
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.spread3D = angle;
        return kOK;
    });
}

Result Channel::get3DSpread(float* angle)
{
    if (angle == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *angle = voice.spread3D;
        return kOK;
    });
}

Result Channel::set3DDopplerLevel(float level)
{
    if (!(level >= 0.0f) || !(level <= 5.0f))
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.dopplerLevel3D = level;
        return kOK;
    });
}

Result Channel::get3DDopplerLevel(float* level)
{
    if (level == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *level = voice.dopplerLevel3D;
        return kOK;
    });
}

Result Channel::setReverbProperties(const ReverbChannelProperties* properties)
{
    if (properties == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        voice.reverb = *properties;
        return kOK;
    });
}

Result Channel::getReverbProperties(ReverbChannelProperties* properties)
{
    if (properties == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *properties = voice.reverb;
        return kOK;
    });
}

Result Channel::getCurrentSound(Sound** sound)
{
    if (sound == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *sound = voice.sound;
        return kOK;
    });
}

Result Channel::setUserData(void* userData)
{
    return WithVoice([&](System::Voice& voice) {
        voice.userData = userData;
        return kOK;
    });
}

Result Channel::getUserData(void** userData)
{
    if (userData == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice& voice) {
        *userData = voice.userData;
        return kOK;
    });
}

Result Channel::getIndex(int* index)
{
    if (index == nullptr)
        return kErrInvalidParam;
    return WithVoice([&](System::Voice&) {
        *index = m_Voice;
        return kOK;
    });
}

Result Channel::getSystemObject(System** system)
{
    if (system == nullptr)
        return kErrInvalidParam;
    *system = m_System;
    return kOK;
}
} // namespace AudioKit
