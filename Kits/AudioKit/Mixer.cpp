#include "Kits/AudioKit/Spatial.h"
#include "Kits/AudioKit/System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The mixer: each block walks the group tree from the master group, mixing every voice of a
// group at its frequency (linear interpolation between source frames) into the group's
// buffer, then the child groups, then the group's DSP chain, and adds the result, scaled by the
// group's volume, to the parent. A voice with a start tick on the mixer clock starts on exactly
// that output frame.
namespace AudioKit
{
namespace
{
constexpr float kZeroFrame[kMaxDecodedChannels] = {};

float Length(const Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Gains of the first two output channels for a pan in [-1, 1]: centre keeps both at full.
void PanGains(float pan, float& left, float& right)
{
    pan = std::clamp(pan, -1.0f, 1.0f);
    left = pan <= 0.0f ? 1.0f : 1.0f - pan;
    right = pan >= 0.0f ? 1.0f : 1.0f + pan;
}
} // namespace

void System::MixBlock(float* out, unsigned frames)
{
    const size_t samples = static_cast<size_t>(frames) * m_OutputChannels;
    std::memset(out, 0, samples * sizeof(float));
    float* send = nullptr;
    if (PrepareZoneReverb())
    {
        send = m_ReverbSendBuffer.data();
        std::memset(send, 0, samples * sizeof(float));
    }
    if (m_Master != nullptr)
        MixGroup(*m_Master, out, frames, 0, false, 1.0f, send);
    if (send != nullptr)
    {
        m_ZoneReverb->Process(send, send, frames, m_OutputChannels, m_ZoneReverbParameters.data());
        for (size_t i = 0; i < samples; ++i)
            out[i] += send[i];
    }
    m_Clock += frames;
}

bool System::PrepareZoneReverb()
{
    if (m_ZoneReverb == nullptr || m_Reverbs.empty())
        return false;
    const Reverb* deepest = nullptr;
    float weight = 0.0f;
    for (const std::unique_ptr<Reverb>& reverb : m_Reverbs)
    {
        if (!reverb->m_Active)
            continue;
        const Vector offset{m_ListenerPosition.x - reverb->m_Position.x, m_ListenerPosition.y - reverb->m_Position.y,
                            m_ListenerPosition.z - reverb->m_Position.z};
        const float zoneWeight = ReverbZoneWeight(Length(offset), reverb->m_MinDistance, reverb->m_MaxDistance);
        if (zoneWeight > weight)
        {
            weight = zoneWeight;
            deepest = reverb.get();
        }
    }
    if (deepest == nullptr)
        return false;
    const ReverbProperties& p = deepest->m_Properties;
    const EffectParameterTable table = GetEffectParameters(kEffectReverb);
    // The room level falls with the listener's way out of the zone.
    const float values[14] = {-10000.0f,
                              static_cast<float>(p.room) + 2000.0f * std::log10(weight),
                              static_cast<float>(p.roomHF),
                              p.decayTime,
                              p.decayHFRatio,
                              static_cast<float>(p.reflections),
                              p.reflectionsDelay,
                              static_cast<float>(p.reverb),
                              p.reverbDelay,
                              p.diffusion,
                              p.density,
                              p.hfReference,
                              static_cast<float>(p.roomLF),
                              p.lfReference};
    for (int i = 0; i < table.count; ++i)
        m_ZoneReverbParameters[i] = std::clamp(values[i] == values[i] ? values[i] : table.parameters[i].initial,
                                               table.parameters[i].minimum, table.parameters[i].maximum);
    return true;
}

void System::MixGroup(ChannelGroup& group, float* out, unsigned frames, size_t depth, bool paused, float pathGain,
                      float* send)
{
    if (depth >= m_GroupBuffers.size())
        return;
    paused = paused || group.m_Paused;
    const size_t samples = static_cast<size_t>(frames) * m_OutputChannels;
    float* mix = m_GroupBuffers[depth]->data();
    std::memset(mix, 0, samples * sizeof(float));
    const float gain = group.m_Mute ? 0.0f : group.m_Volume;
    pathGain *= gain;
    for (size_t i = 0; i < group.m_Voices.size();)
    {
        // A voice that ends leaves the list.
        const size_t before = group.m_Voices.size();
        const Voice& voice = *m_Voices[group.m_Voices[i]];
        // The send leaves at the voice, before its groups' units, scaled by the groups' volumes on
        // the way to the output; a voice whose room level is off (a source that bypasses the
        // zones) is mixed as when no zone is heard.
        const float sendGain = send != nullptr ? pathGain * MillibelGain(static_cast<float>(voice.reverb.room)) : 0.0f;
        if (sendGain > 0.0f)
        {
            float* own = m_VoiceBuffer.data();
            std::memset(own, 0, samples * sizeof(float));
            MixVoice(group.m_Voices[i], own, frames, paused);
            for (size_t j = 0; j < samples; ++j)
            {
                mix[j] += own[j];
                send[j] += own[j] * sendGain;
            }
        }
        else
            MixVoice(group.m_Voices[i], mix, frames, paused);
        if (group.m_Voices.size() == before)
            ++i;
    }
    for (ChannelGroup* child : group.m_Children)
        MixGroup(*child, mix, frames, depth + 1, paused, pathGain, send);
    for (DSP* dsp : group.m_DSPs)
    {
        if (!dsp->m_Active || dsp->m_Bypass || dsp->m_Description.read == nullptr)
            continue;
        float* processed = m_DSPBuffer.data();
        std::memcpy(processed, mix, samples * sizeof(float));
        if (dsp->m_Description.read(&dsp->m_State, mix, processed, frames, m_OutputChannels, m_OutputChannels) == kOK)
            std::memcpy(mix, processed, samples * sizeof(float));
    }
    for (size_t i = 0; i < samples; ++i)
        out[i] += mix[i] * gain;
}

System::Placement System::PlaceVoice3D(const Voice& voice)
{
    Placement placement;
    const Vector offset{voice.position3D.x - m_ListenerPosition.x, voice.position3D.y - m_ListenerPosition.y,
                        voice.position3D.z - m_ListenerPosition.z};
    const float offsetLength = Length(offset);
    const float distance = offsetLength / m_DistanceFactor;
    float gain = 1.0f;
    if ((voice.mode & kMode3DCustomRolloff) != 0 && m_Rolloff != nullptr)
        gain = m_Rolloff(voice.handle, distance);
    else if (distance > voice.minDistance)
        gain = voice.minDistance / (voice.minDistance + m_RolloffScale * (std::min(distance, voice.maxDistance) - voice.minDistance));
    gain = gain == gain ? std::max(gain, 0.0f) : 0.0f;
    if (offsetLength <= 0.0f)
    {
        placement.gain = gain;
        return placement;
    }
    const Vector toSource{offset.x / offsetLength, offset.y / offsetLength, offset.z / offsetLength};
    placement.gain = gain * ConeGain(voice.coneOrientation, toSource, voice.coneInsideAngle, voice.coneOutsideAngle,
                                     voice.coneOutsideVolume);
    // The listener's right (up x forward) and forward make the azimuth of the source; its
    // height takes the pan towards the middle.
    const Vector& f = m_ListenerForward;
    const Vector& u = m_ListenerUp;
    const Vector right{u.y * f.z - u.z * f.y, u.z * f.x - u.x * f.z, u.x * f.y - u.y * f.x};
    const float rightLength = Length(right);
    const float forwardLength = Length(f);
    if (rightLength > 0.0f && forwardLength > 0.0f)
    {
        const float across = (toSource.x * right.x + toSource.y * right.y + toSource.z * right.z) / rightLength;
        const float along = (toSource.x * f.x + toSource.y * f.y + toSource.z * f.z) / forwardLength;
        SpreadPans(across, along, voice.spread3D, placement.pans);
    }
    placement.pitch = DopplerPitch(toSource, voice.velocity3D, m_ListenerVelocity, kSpeedOfSound * m_DistanceFactor,
                                   m_DopplerScale * voice.dopplerLevel3D);
    return placement;
}

void System::RestartDecoder(Voice& voice, uint64_t frame)
{
    Decoder* decoder = voice.decoder != nullptr ? voice.decoder.get() : voice.sound->m_Stream.get();
    decoder->SeekFrame(frame);
    voice.windowStart = frame;
    voice.windowFrames = 0;
    voice.decoderEnded = false;
}

bool System::FillWindow(Voice& voice, uint64_t frame)
{
    Decoder* decoder = voice.decoder != nullptr ? voice.decoder.get() : voice.sound->m_Stream.get();
    const int channels = voice.sound->m_Format.channels;
    const size_t capacity = voice.window.size() != 0 ? voice.window.size() / channels : 0;
    if (capacity == 0)
        voice.window.Resize(static_cast<size_t>(std::max(m_BufferLength, 1024u) + 2) * channels);
    const size_t windowCapacity = voice.window.size() / channels;
    // Keep from `frame` on, then decode to fill.
    if (frame > voice.windowStart)
    {
        const uint64_t drop = std::min<uint64_t>(frame - voice.windowStart, voice.windowFrames);
        const size_t keep = voice.windowFrames - static_cast<size_t>(drop);
        std::memmove(voice.window.data(), voice.window.data() + drop * channels, keep * channels * sizeof(float));
        voice.windowStart += drop;
        voice.windowFrames = keep;
    }
    while (!voice.decoderEnded && voice.windowFrames < windowCapacity)
    {
        const size_t got = decoder->Read(voice.window.data() + voice.windowFrames * channels, windowCapacity - voice.windowFrames);
        if (got == 0)
            voice.decoderEnded = true;
        if (voice.windowStart == 0 && voice.windowFrames == 0 && got != 0)
            std::copy_n(voice.window.data(), channels, voice.firstFrame.begin());
        voice.windowFrames += got;
    }
    return frame < voice.windowStart + voice.windowFrames;
}

bool System::FetchFrames(Voice& voice, uint64_t frame, const float*& first, const float*& second)
{
    Sound& sound = *voice.sound;
    const int channels = sound.m_Format.channels;
    const bool loops = (voice.mode & kModeLoopNormal) != 0 && (voice.mode & kModeLoopOff) == 0;
    if (sound.m_IsDecoded)
    {
        const uint64_t length = sound.m_Format.lengthFrames;
        if (frame >= length)
            return false;
        first = sound.m_Samples.data() + frame * channels;
        second = frame + 1 < length ? first + channels : (loops ? sound.m_Samples.data() : kZeroFrame);
        return true;
    }
    if (frame < voice.windowStart)
        RestartDecoder(voice, frame);
    if (frame + 1 >= voice.windowStart + voice.windowFrames && !voice.decoderEnded)
        FillWindow(voice, frame);
    if (frame >= voice.windowStart + voice.windowFrames)
        return false;
    first = voice.window.data() + (frame - voice.windowStart) * channels;
    if (frame + 1 < voice.windowStart + voice.windowFrames)
        second = first + channels;
    else
        second = loops ? voice.firstFrame.data() : kZeroFrame;
    return true;
}

void System::MixGenerator(Voice& voice, float* out, unsigned frames, unsigned offset)
{
    DSP& dsp = *voice.generator;
    float* generated = m_DSPBuffer.data();
    const size_t samples = static_cast<size_t>(frames - offset) * m_OutputChannels;
    std::memset(generated, 0, samples * sizeof(float));
    if (dsp.m_Bypass || dsp.m_Description.read(&dsp.m_State, generated, generated, frames - offset, m_OutputChannels,
                                                m_OutputChannels) != kOK)
        return;
    float left = 1.0f;
    float right = 1.0f;
    PanGains(voice.pan, left, right);
    const float gain = voice.mute ? 0.0f : voice.volume;
    for (size_t frame = 0; frame < frames - offset; ++frame)
        for (int channel = 0; channel < m_OutputChannels; ++channel)
        {
            const float pan = channel == 0 ? left : channel == 1 ? right : 1.0f;
            out[(offset + frame) * m_OutputChannels + channel] += generated[frame * m_OutputChannels + channel] * gain * pan;
        }
}

void System::MixVoice(int index, float* out, unsigned frames, bool groupPaused)
{
    Voice& voice = *m_Voices[index];
    if (!voice.active || voice.paused || groupPaused)
        return;
    // Frames of this block before the voice's start tick stay silent.
    unsigned offset = 0;
    if (voice.startClock > m_Clock)
    {
        if (voice.startClock - m_Clock >= frames)
            return;
        offset = static_cast<unsigned>(voice.startClock - m_Clock);
    }
    if (voice.generator != nullptr)
    {
        MixGenerator(voice, out, frames, offset);
        return;
    }
    Sound& sound = *voice.sound;
    const int channels = sound.m_Format.channels;
    const float gain = voice.mute ? 0.0f : voice.volume;
    // What each of the first two source channels gives each of the first two outputs: a 2D
    // voice keeps left left and right right, balanced by its pan; a 3D voice places its
    // channels (a single one at both places, halved) where its spread puts them.
    float mix[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    double pitch = 1.0;
    // The gain of a single output and of channels past the first two, which are not placed.
    float level = gain;
    if ((voice.mode & kMode3D) != 0)
    {
        const Placement placement = PlaceVoice3D(voice);
        pitch = placement.pitch;
        level = gain * placement.gain;
        for (int place = 0; place < 2; ++place)
        {
            float left = 1.0f;
            float right = 1.0f;
            PanGains(std::clamp(voice.pan + voice.panLevel3D * placement.pans[place], -1.0f, 1.0f), left, right);
            const float share = channels == 1 ? 0.5f : 1.0f;
            const int column = channels == 1 ? 0 : place;
            mix[0][column] += gain * placement.gain * left * share;
            mix[1][column] += gain * placement.gain * right * share;
        }
    }
    else
    {
        float left = 1.0f;
        float right = 1.0f;
        PanGains(voice.pan, left, right);
        mix[0][0] = gain * left;
        mix[1][0] = channels == 1 ? gain * right : 0.0f;
        mix[1][1] = gain * right;
    }
    const double step = voice.frequency > 0.0f ? static_cast<double>(voice.frequency) * pitch / m_SampleRate : 0.0;
    const bool loops = (voice.mode & kModeLoopNormal) != 0 && (voice.mode & kModeLoopOff) == 0;
    const int outChannels = m_OutputChannels;
    unsigned frame = offset;
    while (frame < frames)
    {
        // Decoded frames in a run to the block's or the sound's end: straight at the output rate,
        // else interpolated between source frames at the voice's step.
        if (sound.m_IsDecoded && outChannels >= 2 && channels <= 2 && step > 0.0)
        {
            const unsigned run = DecodedRun(voice, out, frame, frames, step, mix);
            if (run > 0)
            {
                frame += run;
                continue;
            }
        }
        uint64_t whole = static_cast<uint64_t>(voice.position);
        const float* first = nullptr;
        const float* second = nullptr;
        if (!FetchFrames(voice, whole, first, second))
        {
            const uint64_t length = sound.m_IsDecoded ? sound.m_Format.lengthFrames : voice.windowStart + voice.windowFrames;
            if (!loops || length == 0)
            {
                StopVoice(index);
                return;
            }
            voice.position -= static_cast<double>(length) * std::floor(voice.position / static_cast<double>(length));
            whole = static_cast<uint64_t>(voice.position);
            if (!sound.m_IsDecoded)
                RestartDecoder(voice, 0);
            if (!FetchFrames(voice, whole, first, second))
            {
                StopVoice(index);
                return;
            }
        }
        const float t = static_cast<float>(voice.position - static_cast<double>(whole));
        float* const target = out + static_cast<size_t>(frame) * outChannels;
        if (outChannels == 1)
        {
            const float l = first[0] + (second[0] - first[0]) * t;
            const float r = channels == 1 ? l : first[1] + (second[1] - first[1]) * t;
            target[0] += (channels == 1 ? l : (l + r) * 0.5f) * level;
        }
        else if (channels == 1)
        {
            const float value = first[0] + (second[0] - first[0]) * t;
            target[0] += value * mix[0][0];
            target[1] += value * mix[1][0];
        }
        else
        {
            const float l = first[0] + (second[0] - first[0]) * t;
            const float r = first[1] + (second[1] - first[1]) * t;
            target[0] += l * mix[0][0] + r * mix[0][1];
            target[1] += l * mix[1][0] + r * mix[1][1];
            for (int channel = 2; channel < std::min(channels, outChannels); ++channel)
                target[channel] += (first[channel] + (second[channel] - first[channel]) * t) * level;
        }
        voice.position += step;
        ++frame;
    }
}

unsigned System::DecodedRun(Voice& voice, float* out, unsigned frame, unsigned frames, double step,
                            const float (&mix)[2][2])
{
    const Sound& sound = *voice.sound;
    const int channels = sound.m_Format.channels;
    const int outChannels = m_OutputChannels;
    const uint64_t length = sound.m_Format.lengthFrames;
    const float* samples = sound.m_Samples.data();
    float* target = out + static_cast<size_t>(frame) * outChannels;
    const unsigned room = frames - frame;
    if (step == 1.0 && voice.position == static_cast<double>(static_cast<uint64_t>(voice.position)))
    {
        const uint64_t whole = static_cast<uint64_t>(voice.position);
        if (whole >= length)
            return 0;
        const unsigned run = static_cast<unsigned>(std::min<uint64_t>(room, length - whole));
        const float* source = samples + whole * channels;
        if (channels == 1)
            for (unsigned i = 0; i < run; ++i)
            {
                target[i * outChannels] += source[i] * mix[0][0];
                target[i * outChannels + 1] += source[i] * mix[1][0];
            }
        else
            for (unsigned i = 0; i < run; ++i)
            {
                const float l = source[2 * i];
                const float r = source[2 * i + 1];
                target[i * outChannels] += l * mix[0][0] + r * mix[0][1];
                target[i * outChannels + 1] += l * mix[1][0] + r * mix[1][1];
            }
        voice.position += run;
        return run;
    }
    // Between source frames: as many output frames as keep the next source frame inside the
    // sound, the last ones and the wrap of a loop left to the frame-by-frame path.
    if (length < 2 || voice.position >= static_cast<double>(length - 1))
        return 0;
    const double left = static_cast<double>(length - 1) - voice.position;
    unsigned run = static_cast<unsigned>(std::min<double>(room, std::ceil(left / step)));
    while (run > 0 && voice.position + (run - 1) * step >= static_cast<double>(length - 1))
        --run;
    // The position in 32.32 fixed point from the run's first source frame: the frame and the
    // fraction come out of it without conversions from double.
    const uint64_t base = static_cast<uint64_t>(voice.position);
    constexpr double kUnit = 4294967296.0;
    uint64_t position = static_cast<uint64_t>((voice.position - static_cast<double>(base)) * kUnit);
    const uint64_t increment = static_cast<uint64_t>(step * kUnit);
    constexpr float kFraction = 1.0f / 4294967296.0f;
    const float m00 = mix[0][0];
    const float m10 = mix[1][0];
    if (channels == 1)
    {
        const float* from = samples + base;
        for (unsigned i = 0; i < run; ++i)
        {
            const uint64_t whole = position >> 32;
            const float t = static_cast<float>(static_cast<uint32_t>(position)) * kFraction;
            const float a = from[whole];
            const float value = a + (from[whole + 1] - a) * t;
            target[i * outChannels] += value * m00;
            target[i * outChannels + 1] += value * m10;
            position += increment;
        }
    }
    else
    {
        const float m01 = mix[0][1];
        const float m11 = mix[1][1];
        const float* from = samples + base * 2;
        for (unsigned i = 0; i < run; ++i)
        {
            const uint64_t whole = position >> 32;
            const float t = static_cast<float>(static_cast<uint32_t>(position)) * kFraction;
            const float* a = from + whole * 2;
            const float l = a[0] + (a[2] - a[0]) * t;
            const float r = a[1] + (a[3] - a[1]) * t;
            target[i * outChannels] += l * m00 + r * m01;
            target[i * outChannels + 1] += l * m10 + r * m11;
            position += increment;
        }
    }
    voice.position = static_cast<double>(base) + static_cast<double>(position) / kUnit;
    return run;
}
} // namespace AudioKit
