#include "Kits/AudioKit/System.h"

#include "Kits/AudioKit/OutputBackend.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace AudioKit
{
namespace
{
std::atomic<unsigned> s_DebugLevel{0};
// Plays between two uses of one channel handle, at the least.
constexpr size_t kHandleReuseDistance = 4096;
constexpr unsigned kMaxBufferLength = 16384;
// Real-time outputs never mix more than this much at once after a stall.
constexpr double kMaxRealTimeCatchUp = 0.5;

using Lock = std::lock_guard<std::recursive_mutex>;
} // namespace

Result Debug_SetLevel(unsigned level)
{
    s_DebugLevel.store(level);
    return kOK;
}

unsigned Debug_GetLevel()
{
    return s_DebugLevel.load();
}

Result System_Create(System** system)
{
    if (system == nullptr)
        return kErrInvalidParam;
    *system = new System();
    return kOK;
}

System::System()
{
    if (const char* path = std::getenv("KESTO_AUDIO_WAV"); path != nullptr && *path != 0)
        m_OutputFile = path;
    else
        m_OutputFile = "kesto-audio.wav";
}

System::~System()
{
    close();
}

Result System::release()
{
    close();
    delete this;
    return kOK;
}

Result System::setOutput(int output)
{
    Lock lock(m_Lock);
    if (m_Initialised)
        return kErrInitialized;
    if (output != kOutputAutoDetect && output != kOutputNoSound && output != kOutputWavWriter && output != kOutputNoSoundNRT &&
        output != kOutputSDL)
        return kErrUnsupported;
    m_Output = output;
    m_Driver = 0;
    return kOK;
}

Result System::getOutput(int* output)
{
    Lock lock(m_Lock);
    if (output == nullptr)
        return kErrInvalidParam;
    *output = m_Output;
    return kOK;
}

Result System::setOutputFile(const char* path)
{
    Lock lock(m_Lock);
    if (path == nullptr || *path == 0)
        return kErrInvalidParam;
    m_OutputFile = path;
    return kOK;
}

Result System::getNumDrivers(int* count)
{
    Lock lock(m_Lock);
    if (count == nullptr)
        return kErrInvalidParam;
    const bool device = m_Output == kOutputAutoDetect || m_Output == kOutputSDL;
    *count = device ? GetOutputBackend().DriverCount() : 1;
    return kOK;
}

Result System::getDriver(int* driver)
{
    Lock lock(m_Lock);
    if (driver == nullptr)
        return kErrInvalidParam;
    *driver = m_Driver;
    return kOK;
}

Result System::setDriver(int driver)
{
    Lock lock(m_Lock);
    int count = 0;
    getNumDrivers(&count);
    if (driver < 0 || driver >= count)
        return kErrInvalidParam;
    m_Driver = driver;
    if (!m_Initialised)
        return kOK;
    StopOutput();
    return StartOutput();
}

Result System::getDriverInfo(int driver, char* name, int nameLength)
{
    Lock lock(m_Lock);
    int count = 0;
    getNumDrivers(&count);
    if (driver < 0 || driver >= count || name == nullptr || nameLength <= 0)
        return kErrInvalidParam;
    const bool device = m_Output == kOutputAutoDetect || m_Output == kOutputSDL;
    const std::string text = device ? GetOutputBackend().Driver(driver).name : "No sound";
    std::strncpy(name, text.c_str(), static_cast<size_t>(nameLength) - 1);
    name[nameLength - 1] = 0;
    return kOK;
}

Result System::getDriverCaps(int driver, unsigned* caps, int* minFrequency, int* maxFrequency, int* speakerMode)
{
    Lock lock(m_Lock);
    int count = 0;
    getNumDrivers(&count);
    if (driver < 0 || driver >= count)
        return kErrInvalidParam;
    const bool device = m_Output == kOutputAutoDetect || m_Output == kOutputSDL;
    const AudioDriver info = device ? GetOutputBackend().Driver(driver) : AudioDriver{};
    if (caps != nullptr)
        *caps = 0;
    if (minFrequency != nullptr)
        *minFrequency = kMinDecodedRate;
    if (maxFrequency != nullptr)
        *maxFrequency = kMaxDecodedRate;
    if (speakerMode != nullptr)
        *speakerMode = info.speakerMode;
    return kOK;
}

Result System::setSpeakerMode(int speakerMode)
{
    Lock lock(m_Lock);
    if (m_Initialised)
        return kErrInitialized;
    if (SpeakerModeChannels(speakerMode) == 0)
        return kErrInvalidParam;
    m_SpeakerMode = speakerMode;
    m_OutputChannels = SpeakerModeChannels(speakerMode);
    return kOK;
}

Result System::getSpeakerMode(int* speakerMode)
{
    Lock lock(m_Lock);
    if (speakerMode == nullptr)
        return kErrInvalidParam;
    *speakerMode = m_SpeakerMode;
    return kOK;
}

Result System::setSoftwareFormat(int sampleRate, int, int, int, int)
{
    Lock lock(m_Lock);
    if (m_Initialised)
        return kErrInitialized;
    if (sampleRate < kMinDecodedRate || sampleRate > kMaxDecodedRate)
        return kErrInvalidParam;
    m_SampleRate = sampleRate;
    return kOK;
}

Result System::getSoftwareFormat(int* sampleRate, int* format, int* outputChannels, int* maxInputChannels, int* resampleMethod,
                                 int* bits)
{
    Lock lock(m_Lock);
    if (sampleRate != nullptr)
        *sampleRate = m_SampleRate;
    if (format != nullptr)
        *format = kSoundFormatPCMFloat;
    if (outputChannels != nullptr)
        *outputChannels = m_OutputChannels;
    if (maxInputChannels != nullptr)
        *maxInputChannels = kMaxDecodedChannels;
    if (resampleMethod != nullptr)
        *resampleMethod = 1;
    if (bits != nullptr)
        *bits = 32;
    return kOK;
}

Result System::setDSPBufferSize(unsigned length, int buffers)
{
    Lock lock(m_Lock);
    if (m_Initialised)
        return kErrInitialized;
    if (length == 0 || length > kMaxBufferLength || buffers < 2)
        return kErrInvalidParam;
    m_BufferLength = length;
    m_BufferCount = buffers;
    return kOK;
}

Result System::getDSPBufferSize(unsigned* length, int* buffers)
{
    Lock lock(m_Lock);
    if (length != nullptr)
        *length = m_BufferLength;
    if (buffers != nullptr)
        *buffers = m_BufferCount;
    return kOK;
}

Result System::setStreamBufferSize(unsigned size, unsigned)
{
    Lock lock(m_Lock);
    if (size == 0)
        return kErrInvalidParam;
    m_StreamBufferSize = size;
    return kOK;
}

Result System::init(int maxChannels, unsigned flags, void* extraDriverData)
{
    Lock lock(m_Lock);
    if (m_Initialised)
        return kErrInitialized;
    if (maxChannels < 1 || maxChannels > kMaxVoices)
        return kErrInvalidParam;
    m_Flags = flags;
    if (extraDriverData != nullptr)
        m_DriverData = *static_cast<const IOSExtraDriverData*>(extraDriverData);
    m_VoiceCount = maxChannels;
    while (static_cast<int>(m_Voices.size()) < maxChannels)
        m_Voices.push_back(std::make_unique<Voice>());
    const size_t blockSamples = static_cast<size_t>(m_BufferLength) * m_OutputChannels;
    if (!m_DSPBuffer.Resize(blockSamples) || !m_RealTimeBuffer.Resize(blockSamples) ||
        !m_VoiceBuffer.Resize(blockSamples) || !m_ReverbSendBuffer.Resize(blockSamples))
        return kErrMemory;
    if (m_Master == nullptr)
    {
        m_Groups.push_back(std::unique_ptr<ChannelGroup>(new ChannelGroup(this, "master")));
        m_Master = m_Groups.back().get();
        m_Master->m_Voices.reserve(m_Voices.size());
    }
    if (const Result result = EnsureGroupBuffers(); result != kOK)
        return result;
    m_Clock = 0;
    if (const Result result = StartOutput(); result != kOK)
        return result;
    m_Initialised = true;
    return kOK;
}

Result System::StartOutput()
{
    m_LastRealTime = -1.0;
    m_PendingFrames = 0.0;
    switch (m_Output)
    {
    case kOutputNoSound:
    case kOutputNoSoundNRT:
        return kOK;
    case kOutputWavWriter:
        return m_WavWriter.Open(m_OutputFile, m_SampleRate, m_OutputChannels) ? kOK : kErrOutputInit;
    default:
    {
        OutputBackend& backend = GetOutputBackend();
        if (m_Driver >= backend.DriverCount())
            return kErrOutputInit;
        if (const Result result = backend.Start(m_Driver, m_SampleRate, m_OutputChannels, m_BufferLength, this); result != kOK)
            return result;
        m_DeviceStarted = true;
        return kOK;
    }
    }
}

void System::StopOutput()
{
    if (m_DeviceStarted)
    {
        // The device's thread takes the lock to mix: let it finish without holding ours.
        m_Lock.unlock();
        GetOutputBackend().Stop();
        m_Lock.lock();
        m_DeviceStarted = false;
    }
    m_WavWriter.Close();
}

Result System::close()
{
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kOK;
    StopOutput();
    for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i)
        StopVoice(i);
    m_Initialised = false;
    return kOK;
}

Result System::update()
{
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kErrUninitialized;
    if (m_Output == kOutputNoSound || m_Output == kOutputWavWriter)
        MixElapsedRealTime();
    return kOK;
}

void System::MixElapsedRealTime()
{
    const double now = OutputClockSeconds();
    if (m_LastRealTime < 0.0)
    {
        m_LastRealTime = now;
        return;
    }
    const double elapsed = std::clamp(now - m_LastRealTime, 0.0, kMaxRealTimeCatchUp);
    m_LastRealTime = now;
    // Rounding of the clock's seconds must not lose a frame.
    m_PendingFrames += elapsed * m_SampleRate + 1e-6;
    while (m_PendingFrames >= 1.0)
    {
        const unsigned frames = static_cast<unsigned>(std::min<double>(m_PendingFrames, m_BufferLength));
        MixBlock(m_RealTimeBuffer.data(), frames);
        if (m_Output == kOutputWavWriter)
            m_WavWriter.Write(m_RealTimeBuffer.data(), frames);
        m_PendingFrames -= frames;
    }
}

Result System::lockDSP()
{
    m_Lock.lock();
    return kOK;
}

Result System::unlockDSP()
{
    m_Lock.unlock();
    return kOK;
}

Result System::readMix(float* out, unsigned frames)
{
    Lock lock(m_Lock);
    if (out == nullptr)
        return kErrInvalidParam;
    if (!m_Initialised)
    {
        std::memset(out, 0, static_cast<size_t>(frames) * m_OutputChannels * sizeof(float));
        return kErrUninitialized;
    }
    while (frames != 0)
    {
        const unsigned block = std::min(frames, m_BufferLength);
        MixBlock(out, block);
        out += static_cast<size_t>(block) * m_OutputChannels;
        frames -= block;
    }
    return kOK;
}

Result System::notifyDeviceListChanged()
{
    SystemCallback callback = nullptr;
    {
        Lock lock(m_Lock);
        callback = m_Callback;
    }
    return callback != nullptr ? callback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr) : kOK;
}

Result System::setCallback(SystemCallback callback)
{
    Lock lock(m_Lock);
    m_Callback = callback;
    return kOK;
}

Result System::set3DRolloffCallback(RolloffCallback callback)
{
    Lock lock(m_Lock);
    m_Rolloff = callback;
    return kOK;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    Lock lock(m_Lock);
    if (!(dopplerScale >= 0.0f) || !(distanceFactor > 0.0f) || !(rolloffScale >= 0.0f))
        return kErrInvalidParam;
    m_DopplerScale = dopplerScale;
    m_DistanceFactor = distanceFactor;
    m_RolloffScale = rolloffScale;
    return kOK;
}

Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    Lock lock(m_Lock);
    if (dopplerScale != nullptr)
        *dopplerScale = m_DopplerScale;
    if (distanceFactor != nullptr)
        *distanceFactor = m_DistanceFactor;
    if (rolloffScale != nullptr)
        *rolloffScale = m_RolloffScale;
    return kOK;
}

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                       const Vector* up)
{
    Lock lock(m_Lock);
    if (listener != 0)
        return kErrInvalidParam;
    if (position != nullptr)
        m_ListenerPosition = *position;
    if (velocity != nullptr)
        m_ListenerVelocity = *velocity;
    if (forward != nullptr)
        m_ListenerForward = *forward;
    if (up != nullptr)
        m_ListenerUp = *up;
    return kOK;
}

Result System::get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up)
{
    Lock lock(m_Lock);
    if (listener != 0)
        return kErrInvalidParam;
    if (position != nullptr)
        *position = m_ListenerPosition;
    if (velocity != nullptr)
        *velocity = m_ListenerVelocity;
    if (forward != nullptr)
        *forward = m_ListenerForward;
    if (up != nullptr)
        *up = m_ListenerUp;
    return kOK;
}

Result System::getMasterChannelGroup(ChannelGroup** group)
{
    Lock lock(m_Lock);
    if (group == nullptr)
        return kErrInvalidParam;
    if (!m_Initialised)
        return kErrUninitialized;
    *group = m_Master;
    return kOK;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group)
{
    Lock lock(m_Lock);
    if (group == nullptr)
        return kErrInvalidParam;
    if (!m_Initialised)
        return kErrUninitialized;
    m_Groups.push_back(std::unique_ptr<ChannelGroup>(new ChannelGroup(this, name)));
    ChannelGroup* created = m_Groups.back().get();
    created->m_Voices.reserve(m_Voices.size());
    // New groups hang under the master group until moved.
    created->m_Parent = m_Master;
    m_Master->m_Children.push_back(created);
    *group = created;
    return EnsureGroupBuffers();
}

Result System::EnsureGroupBuffers()
{
    size_t depth = 0;
    std::vector<std::pair<const ChannelGroup*, size_t>> pending{{m_Master, 1}};
    while (!pending.empty())
    {
        const auto [group, level] = pending.back();
        pending.pop_back();
        depth = std::max(depth, level);
        for (const ChannelGroup* child : group->m_Children)
            pending.push_back({child, level + 1});
    }
    const size_t blockSamples = static_cast<size_t>(m_BufferLength) * m_OutputChannels;
    while (m_GroupBuffers.size() < depth)
        m_GroupBuffers.push_back(std::make_unique<KitBuffer<float>>(kMemoryDSPBuffer));
    for (auto& buffer : m_GroupBuffers)
        if (buffer->size() < blockSamples && !buffer->Resize(blockSamples))
            return kErrMemory;
    return kOK;
}

Result System::createStream(const char* nameOrData, Mode mode, CreateSoundExInfo* info, Sound** sound)
{
    return createSound(nameOrData, mode | kModeCreateStream, info, sound);
}

Result System::createDSP(const DSPDescription* description, DSP** dsp)
{
    Lock lock(m_Lock);
    if (description == nullptr || dsp == nullptr)
        return kErrInvalidParam;
    m_DSPs.push_back(std::unique_ptr<DSP>(new DSP(this, *description)));
    *dsp = m_DSPs.back().get();
    return kOK;
}

Result System::createDSPByType(int type, DSP** dsp)
{
    Lock lock(m_Lock);
    if (dsp == nullptr)
        return kErrInvalidParam;
    DSPDescription description;
    if (type == kDSPTypeMixer)
    {
        std::strncpy(description.name, "Mixer", sizeof(description.name) - 1);
        return createDSP(&description, dsp);
    }
    const EffectParameterTable parameters = GetEffectParameters(type);
    std::unique_ptr<EffectUnit> effect = CreateEffectUnit(type, m_SampleRate, m_OutputChannels);
    if (effect == nullptr)
        return kErrUnsupported;
    description.numparameters = parameters.count;
    description.read = &DSP::ReadEffect;
    auto unit = std::unique_ptr<DSP>(new DSP(this, description));
    unit->m_Effect = std::move(effect);
    unit->m_EffectParameters = parameters;
    for (int i = 0; i < parameters.count; ++i)
        unit->m_Parameters[i] = parameters.parameters[i].initial;
    m_DSPs.push_back(std::move(unit));
    *dsp = m_DSPs.back().get();
    return kOK;
}

Result System::createReverb(Reverb** reverb)
{
    Lock lock(m_Lock);
    if (reverb == nullptr)
        return kErrInvalidParam;
    if (m_ZoneReverb == nullptr)
        m_ZoneReverb = CreateEffectUnit(kEffectReverb, m_SampleRate, m_OutputChannels);
    m_Reverbs.push_back(std::unique_ptr<Reverb>(new Reverb(this)));
    *reverb = m_Reverbs.back().get();
    return kOK;
}

Result System::getDSPClock(unsigned* high, unsigned* low)
{
    Lock lock(m_Lock);
    if (high == nullptr || low == nullptr)
        return kErrInvalidParam;
    *high = static_cast<unsigned>(m_Clock >> 32);
    *low = static_cast<unsigned>(m_Clock & 0xffffffffu);
    return kOK;
}

Result System::getChannelsPlaying(int* count)
{
    Lock lock(m_Lock);
    if (count == nullptr)
        return kErrInvalidParam;
    *count = static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(), [](const auto& voice) { return voice->active; }));
    return kOK;
}

Result System::setUserData(void* userData)
{
    Lock lock(m_Lock);
    m_UserData = userData;
    return kOK;
}

Result System::getUserData(void** userData)
{
    Lock lock(m_Lock);
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = m_UserData;
    return kOK;
}

System::Voice* System::LiveVoice(const Channel* channel)
{
    if (channel == nullptr || channel->m_Voice < 0 || channel->m_Voice >= static_cast<int>(m_Voices.size()))
        return nullptr;
    Voice& voice = *m_Voices[channel->m_Voice];
    return voice.active && voice.generation == channel->m_Generation ? &voice : nullptr;
}

void System::MoveVoiceToGroup(int index, ChannelGroup* group)
{
    Voice& voice = *m_Voices[index];
    if (voice.group != nullptr)
    {
        auto& list = voice.group->m_Voices;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
    }
    voice.group = group;
    if (group != nullptr)
        group->m_Voices.push_back(index);
}

void System::StopVoice(int index)
{
    Voice& voice = *m_Voices[index];
    if (!voice.active)
        return;
    MoveVoiceToGroup(index, nullptr);
    if (voice.sound != nullptr && voice.sound->m_StreamVoice == index)
        voice.sound->m_StreamVoice = -1;
    voice.active = false;
    ++voice.generation;
    voice.sound = nullptr;
    voice.generator = nullptr;
    voice.handle = nullptr;
    voice.decoder.reset();
}

int System::FindVoice(int channelIndex, int priority)
{
    if (channelIndex >= 0)
        return channelIndex < static_cast<int>(m_Voices.size()) ? channelIndex : -1;
    for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i)
        if (!m_Voices[i]->active)
            return i;
    // Every voice busy: the least important one at or below the new play's importance goes.
    int steal = -1;
    for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i)
    {
        const int candidate = m_Voices[i]->priority;
        if (candidate >= priority && (steal < 0 || candidate > m_Voices[steal]->priority))
            steal = i;
    }
    return steal;
}

Channel* System::HandleFor(int voiceIndex)
{
    Voice& voice = *m_Voices[voiceIndex];
    if (m_Handles.size() >= kHandleReuseDistance)
    {
        // The oldest handle that controls nothing any more is reused.
        for (size_t i = 0; i < m_Handles.size() - kHandleReuseDistance / 2; ++i)
        {
            if (LiveVoice(m_Handles[i].get()) != nullptr)
                continue;
            std::unique_ptr<Channel> reused = std::move(m_Handles[i]);
            m_Handles.erase(m_Handles.begin() + static_cast<std::ptrdiff_t>(i));
            reused->m_Voice = voiceIndex;
            reused->m_Generation = voice.generation;
            m_Handles.push_back(std::move(reused));
            return m_Handles.back().get();
        }
    }
    m_Handles.push_back(std::unique_ptr<Channel>(new Channel(this, voiceIndex, voice.generation)));
    return m_Handles.back().get();
}

Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel** channel)
{
    Lock lock(m_Lock);
    if (sound == nullptr || sound->m_System != this)
        return kErrInvalidParam;
    if (!m_Initialised)
        return kErrUninitialized;
    // A stream has one reading position: a new play takes it from the old one.
    if (sound->IsStream() && sound->m_StreamVoice >= 0)
        StopVoice(sound->m_StreamVoice);
    const int index = FindVoice(channelIndex, sound->m_DefaultPriority);
    if (index < 0)
        return kErrChannelAlloc;
    StopVoice(index);
    Voice& voice = *m_Voices[index];
    if (!sound->m_IsDecoded)
    {
        if (sound->IsStream())
        {
            voice.decoder.reset();
            if (!sound->m_Stream->SeekFrame(0) && sound->m_Stream->Format().lengthFrames != 0)
                return kErrFileCouldNotSeek;
            sound->m_StreamVoice = index;
        }
        else if (const Result result = sound->OpenDecoderOverBytes(voice.decoder); result != kOK)
            return result;
        if (!voice.window.Reserve(static_cast<size_t>(std::max(m_BufferLength, 1024u) + 2) * sound->m_Format.channels))
            return kErrMemory;
        voice.windowStart = 0;
        voice.windowFrames = 0;
        voice.decoderEnded = false;
    }
    voice.active = true;
    voice.sound = sound;
    voice.mode = sound->m_Mode;
    voice.paused = paused;
    voice.mute = false;
    voice.volume = sound->m_DefaultVolume;
    voice.pan = sound->m_DefaultPan;
    voice.frequency = sound->m_DefaultFrequency;
    voice.priority = sound->m_DefaultPriority;
    voice.startClock = 0;
    voice.position = 0.0;
    voice.position3D = {};
    voice.velocity3D = {};
    voice.minDistance = 1.0f;
    voice.maxDistance = 10000.0f;
    voice.coneOrientation = {};
    voice.coneInsideAngle = 360.0f;
    voice.coneOutsideAngle = 360.0f;
    voice.coneOutsideVolume = 1.0f;
    voice.panLevel3D = 1.0f;
    voice.spread3D = 0.0f;
    voice.dopplerLevel3D = 1.0f;
    voice.reverb = {};
    voice.userData = nullptr;
    MoveVoiceToGroup(index, m_Master);
    voice.handle = HandleFor(index);
    if (channel != nullptr)
        *channel = voice.handle;
    return kOK;
}

Result System::playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel)
{
    Lock lock(m_Lock);
    if (dsp == nullptr || dsp->m_System != this || dsp->m_Description.read == nullptr)
        return kErrInvalidParam;
    if (!m_Initialised)
        return kErrUninitialized;
    const int index = FindVoice(channelIndex, 128);
    if (index < 0)
        return kErrChannelAlloc;
    StopVoice(index);
    Voice& voice = *m_Voices[index];
    voice.active = true;
    voice.generator = dsp;
    voice.mode = kMode2D | kModeLoopNormal;
    voice.paused = paused;
    voice.mute = false;
    voice.volume = 1.0f;
    voice.pan = 0.0f;
    voice.frequency = static_cast<float>(m_SampleRate);
    voice.priority = 128;
    voice.startClock = 0;
    voice.position = 0.0;
    voice.userData = nullptr;
    MoveVoiceToGroup(index, m_Master);
    voice.handle = HandleFor(index);
    if (channel != nullptr)
        *channel = voice.handle;
    return kOK;
}

void System::ReleaseSound(Sound* sound)
{
    for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i)
        if (m_Voices[i]->sound == sound)
            StopVoice(i);
    m_Sounds.erase(std::remove_if(m_Sounds.begin(), m_Sounds.end(), [&](const auto& owned) { return owned.get() == sound; }),
                   m_Sounds.end());
}

void System::DetachGroup(ChannelGroup* group)
{
    if (group->m_Parent != nullptr)
    {
        auto& siblings = group->m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    }
    group->m_Parent = nullptr;
}

void System::ReleaseGroup(ChannelGroup* group)
{
    if (group == m_Master)
    {
        // The master group goes only with the system.
        return;
    }
    DetachGroup(group);
    for (ChannelGroup* child : std::vector<ChannelGroup*>(group->m_Children))
    {
        DetachGroup(child);
        if (m_Master != nullptr)
        {
            child->m_Parent = m_Master;
            m_Master->m_Children.push_back(child);
        }
    }
    for (int index : std::vector<int>(group->m_Voices))
        MoveVoiceToGroup(index, m_Master);
    for (DSP* dsp : group->m_DSPs)
        dsp->m_Group = nullptr;
    m_Groups.erase(std::remove_if(m_Groups.begin(), m_Groups.end(), [&](const auto& owned) { return owned.get() == group; }),
                   m_Groups.end());
}

void System::ReleaseDSP(DSP* dsp)
{
    if (dsp->m_Group != nullptr)
    {
        auto& chain = dsp->m_Group->m_DSPs;
        chain.erase(std::remove(chain.begin(), chain.end(), dsp), chain.end());
    }
    for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i)
        if (m_Voices[i]->generator == dsp)
            StopVoice(i);
    m_DSPs.erase(std::remove_if(m_DSPs.begin(), m_DSPs.end(), [&](const auto& owned) { return owned.get() == dsp; }), m_DSPs.end());
}

void System::ReleaseReverb(Reverb* reverb)
{
    m_Reverbs.erase(std::remove_if(m_Reverbs.begin(), m_Reverbs.end(), [&](const auto& owned) { return owned.get() == reverb; }),
                    m_Reverbs.end());
}
} // namespace AudioKit
