#include "Modules/Audio/AudioClip.h"

#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioManager.h"
#include "Platform/iOS/WWW.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
bool IsTrackerType(int32_t type)
{
    return type == AudioKit::kSoundTypeIT || type == AudioKit::kSoundTypeMOD || type == AudioKit::kSoundTypeS3M ||
           type == AudioKit::kSoundTypeXM;
}

// Types the kit is asked to keep compressed in memory when a clip does not stream.
bool KeepsCompressed(int32_t type)
{
    return type == 2 || IsTrackerType(type) || type == AudioKit::kSoundTypeMPEG || type == AudioKit::kSoundTypeWAV || type == 22;
}

void LogClipError(const std::string& message, int32_t instanceID)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, instanceID);
}

AudioManager* SoundSystemOwner()
{
    AudioManager* manager = GetAudioManagerIfExists();
    return manager != nullptr && manager->GetSystem() != nullptr ? manager : nullptr;
}
} // namespace

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

AudioClip::~AudioClip()
{
    ReleaseSounds();
    if (m_WebRequest != nullptr)
    {
        m_WebRequest->SetAudioClip(nullptr);
        m_WebRequest->Release();
        m_WebRequest = nullptr;
    }
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioClip)

void AudioClip::RegisterClassCallbacks()
{
    ClassRegistration<AudioClip>::RegisterClassCallbacks();
}

void AudioClip::Awaken(AwakeMode mode)
{
    // A clip read on the loading thread opened its sound there.
    if ((static_cast<int32_t>(mode) & 2) == 0)
        LoadSound();
}

void AudioClip::AwakeOnLoadingThread()
{
    LoadSound();
}

void AudioClip::SetResourceImage(const std::string& path, uint64_t offset, uint64_t size)
{
    m_ResourcePath = path;
    m_ResourceOffset = offset;
    m_ResourceSize = size;
}

AudioKit::Mode AudioClip::GetOpenMode() const
{
    AudioKit::Mode mode = AudioKit::kModeLoopNormal | AudioKit::kModeSoftware | AudioKit::kModeMpegSearch |
                          AudioKit::kMode3DCustomRolloff | (m_3D ? AudioKit::kMode3D : AudioKit::kMode2D);
    if (IsScriptFed())
        mode |= AudioKit::kModeOpenUser | (m_Stream == kStreamed ? AudioKit::kModeCreateStream : AudioKit::kModeCreateSample);
    else if (m_WebClip || !m_ResourcePath.empty())
        mode |= AudioKit::kModeCreateStream;
    else if (m_Stream != kCompressedInMemory && m_Stream != kStreamed)
        mode |= AudioKit::kModeOpenMemory;
    else if (KeepsCompressed(m_Type))
        mode |= AudioKit::kModeCreateCompressedSample | AudioKit::kModeOpenMemory;
    else
        mode |= AudioKit::kModeCreateStream | AudioKit::kModeOpenMemory;
    if (IsTrackerType(m_Type) || m_Type == AudioKit::kSoundTypeMPEG)
        mode |= AudioKit::kModeAccurateTime;
    return mode;
}

AudioKit::CreateSoundExInfo AudioClip::GetCreationInfo() const
{
    AudioKit::CreateSoundExInfo info;
    info.length = static_cast<unsigned>(m_AudioData.size());
    info.suggestedsoundtype = m_Type;
    info.format = m_Format;
    info.defaultfrequency = m_Frequency;
    info.numchannels = m_Channels;
    info.userdata = const_cast<AudioClip*>(this);
    if (IsScriptFed())
    {
        info.length = static_cast<unsigned>(m_ScriptFedLength) * static_cast<unsigned>(m_Channels) * sizeof(float);
        info.format = AudioKit::kSoundFormatPCMFloat;
        info.pcmreadcallback = &AudioClip::ReadScriptSamples;
        info.pcmsetposcallback = &AudioClip::SetScriptPosition;
    }
    else if (!m_ResourcePath.empty())
    {
        info.length = static_cast<unsigned>(m_ResourceSize);
        info.fileoffset = static_cast<unsigned>(m_ResourceOffset);
    }
    return info;
}

AudioKit::Sound* AudioClip::CreateSound()
{
    AudioManager* manager = SoundSystemOwner();
    if (manager == nullptr)
        return nullptr;
    if (m_WebClip)
    {
        if (m_WebRequest == nullptr || (!m_StreamWhileDownloading && !m_WebRequest->IsDone()))
            return nullptr;
        return manager->CreateSoundFromWebStream(m_WebRequest, m_3D, m_Type, m_Format, m_Frequency, m_Channels,
                                                 m_StreamWhileDownloading, m_Compressed);
    }
    const AudioKit::Mode mode = GetOpenMode();
    AudioKit::CreateSoundExInfo info = GetCreationInfo();
    if (IsScriptFed())
        return manager->CreateSound(GetName().c_str(), mode, &info, false);
    if (!m_ResourcePath.empty())
        return manager->CreateSound(m_ResourcePath.c_str(), mode, &info, m_UseHardware);
    if (m_AudioData.size() == 0)
        return nullptr;
    AudioKit::Sound* sound = manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), mode, &info, m_UseHardware);
    // Decoded sounds keep nothing of the bytes; a reload reads them from the file again.
    if ((mode & AudioKit::kModeCreateStream) == 0 && (mode & AudioKit::kModeCreateCompressedSample) == 0)
        m_AudioData.Clear();
    return sound;
}

void AudioClip::ReadSoundFormat()
{
    int type = 0;
    int format = 0;
    m_Sound->getFormat(&type, &format, &m_Channels, &m_Bits);
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    float frequency = 0.0f;
    m_Sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = static_cast<int32_t>(frequency);
    AudioKit::Mode mode = 0;
    m_Sound->getMode(&mode);
    m_3D = (mode & AudioKit::kMode3D) != 0;
}

bool AudioClip::LoadSound()
{
    ReleaseSounds();
    const AudioKit::Mode mode = GetOpenMode();
    m_Sound = CreateSound();
    if (m_Sound == nullptr)
        return false;
    m_LoadState = kLoaded;
    const bool streams = (mode & AudioKit::kModeCreateStream) != 0;
    if (streams && !m_UseHardware && !m_StreamWhileDownloading)
        m_StreamInstances.push_back({m_Sound, nullptr});
    ReadSoundFormat();
    if (streams && m_UseHardware)
    {
        // Each play of a hardware-preferring stream opens its own sound.
        m_Sound->release();
        m_Sound = nullptr;
    }
    return true;
}

void AudioClip::ReleaseSounds()
{
    if (m_StreamInstances.empty())
    {
        if (m_Sound != nullptr)
            m_Sound->release();
    }
    for (StreamInstance& instance : m_StreamInstances)
    {
        if (instance.channel != nullptr)
            instance.channel->stop();
        if (instance.sound != nullptr)
            instance.sound->release();
    }
    m_StreamInstances.clear();
    m_Sound = nullptr;
}

AudioKit::Channel* AudioClip::CreateChannel(void* source)
{
    AudioManager* manager = SoundSystemOwner();
    if (manager == nullptr)
        return nullptr;
    const AudioKit::Mode mode = GetOpenMode();
    AudioKit::Channel* channel = nullptr;
    if ((mode & AudioKit::kModeCreateStream) == 0)
        channel = manager->PlaySound(m_Sound, true);
    else if ((m_WebClip && m_StreamWhileDownloading) || m_UseHardware)
    {
        if (m_Sound != nullptr)
            m_Sound->release();
        m_Sound = CreateSound();
        channel = manager->PlaySound(m_Sound, true);
    }
    else
    {
        auto free = std::find_if(m_StreamInstances.begin(), m_StreamInstances.end(), [](const StreamInstance& instance) {
            bool playing = false;
            bool paused = false;
            if (instance.channel == nullptr)
                return true;
            instance.channel->isPlaying(&playing);
            instance.channel->getPaused(&paused);
            return !playing && !paused;
        });
        if (free != m_StreamInstances.end())
        {
            channel = manager->PlaySound(free->sound, true);
            free->channel = channel;
        }
        else if (AudioKit::Sound* sound = CreateSound())
        {
            channel = manager->PlaySound(sound, true);
            m_StreamInstances.push_back({sound, channel});
        }
    }
    if (channel != nullptr)
    {
        channel->setMode(m_3D ? AudioKit::kMode3D : AudioKit::kMode2D);
        channel->setUserData(source);
    }
    return channel;
}

bool AudioClip::EnsureLoaded()
{
    if (!m_WebClip || m_LoadState == kLoaded)
        return true;
    if (!LoadSound())
    {
        m_LoadState = kNotLoaded;
        return false;
    }
    m_LoadState = kLoaded;
    return true;
}

void AudioClip::Set3D(bool is3D)
{
    m_3D = is3D;
    const AudioKit::Mode mode = is3D ? AudioKit::kMode3D : AudioKit::kMode2D;
    if (m_Sound != nullptr)
        m_Sound->setMode(mode);
    for (StreamInstance& instance : m_StreamInstances)
        if (instance.channel != nullptr)
            instance.channel->setMode(mode);
}

bool AudioClip::SetData(const uint8_t* bytes, size_t count, bool is3D, bool hardware, int32_t streamKind, int32_t type,
                        int32_t format)
{
    m_AudioData.AssignRange(bytes, bytes + count);
    m_3D = is3D;
    m_UseHardware = hardware;
    m_Stream = streamKind;
    m_Type = type;
    m_Format = format;
    return LoadSound();
}

bool AudioClip::InitScriptFedSound(int32_t lengthSamples, int32_t channels, int32_t frequency, bool is3D, bool stream)
{
    if (lengthSamples <= 0 || channels <= 0)
        return false;
    ReleaseSounds();
    m_AudioData.Clear();
    m_ResourcePath.clear();
    m_WebClip = false;
    m_ScriptFedLength = lengthSamples;
    m_Channels = channels;
    m_Frequency = frequency;
    m_Bits = 32;
    m_Format = AudioKit::kSoundFormatPCMFloat;
    m_Type = AudioKit::kSoundTypeRaw;
    m_3D = is3D;
    m_UseHardware = false;
    m_Stream = stream ? kStreamed : kDecompressOnLoad;
    if (!LoadSound())
    {
        m_ScriptFedLength = 0;
        m_LoadState = kNotLoaded;
        return false;
    }
    return true;
}

AudioKit::Result AudioClip::ReadScriptSamples(AudioKit::Sound* sound, void* data, unsigned dataLength)
{
    const int count = static_cast<int>(dataLength / sizeof(float));
    std::memset(data, 0, static_cast<size_t>(count) * sizeof(float));
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != AudioKit::kOK || userData == nullptr || count == 0)
        return AudioKit::kOK;
    auto* clip = static_cast<AudioClip*>(userData);
    ScriptingThreadScope scope;
    ScriptingObject wrapper = scope.IsAttached() ? clip->GetCachedScriptingObject() : nullptr;
    MonoManager* mono = MonoManagerSingletonIfExists();
    ScriptingClass single = mono != nullptr ? mono->GetCommonClasses().systemSingle : nullptr;
    if (wrapper == nullptr || single == nullptr)
        return AudioKit::kOK;
    ScriptingArray samples = ScriptingArrayNew(single, count);
    if (samples == nullptr)
        return AudioKit::kOK;
    ScriptingInvocation invocation(ScriptingObjectGetClass(wrapper), "InvokePCMReaderCallback_Internal");
    invocation.object = wrapper;
    invocation.objectInstanceIDContextForException = clip->GetInstanceID();
    invocation.AddArray(samples);
    ScriptingException exception = nullptr;
    invocation.Invoke(&exception);
    if (exception == nullptr)
        std::memcpy(data, ScriptingArrayElementAddress(samples, 0, sizeof(float)), static_cast<size_t>(count) * sizeof(float));
    return AudioKit::kOK;
}

AudioKit::Result AudioClip::SetScriptPosition(AudioKit::Sound* sound, int, unsigned position, unsigned)
{
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != AudioKit::kOK || userData == nullptr)
        return AudioKit::kOK;
    auto* clip = static_cast<AudioClip*>(userData);
    ScriptingThreadScope scope;
    ScriptingObject wrapper = scope.IsAttached() ? clip->GetCachedScriptingObject() : nullptr;
    if (wrapper == nullptr)
        return AudioKit::kOK;
    ScriptingInvocation invocation(ScriptingObjectGetClass(wrapper), "InvokePCMSetPositionCallback_Internal");
    invocation.object = wrapper;
    invocation.objectInstanceIDContextForException = clip->GetInstanceID();
    invocation.AddInt(static_cast<int32_t>(position));
    ScriptingException exception = nullptr;
    invocation.Invoke(&exception);
    return AudioKit::kOK;
}

bool AudioClip::InitWebStream(WWW* request, int32_t type, bool streamWhileDownloading, bool compressed)
{
    if (request == nullptr)
        return false;
    const std::string url = request->GetUrl();
    if (type == 0)
        type = GetAudioTypeFromExtension(PathExtension(url));
    if (type == 0)
    {
        LogClipError(FormatString("Unable to determine the audio type from the URL (%s) . Please specify the type.", url.c_str()),
                     GetInstanceID());
        return false;
    }
    m_Type = type;
    if (streamWhileDownloading && IsTrackerType(type))
    {
        LogClipError("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they "
                     "can play.",
                     GetInstanceID());
        return false;
    }
    if (type == AudioKit::kSoundTypeOggVorbis)
    {
        std::string extension = PathExtension(url);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        LogClipError(FormatString("Streaming of '%s' on this platform is not supported", extension.c_str()), GetInstanceID());
        return false;
    }
    request->Retain();
    if (m_WebRequest != nullptr)
    {
        m_WebRequest->SetAudioClip(nullptr);
        m_WebRequest->Release();
    }
    m_WebRequest = request;
    request->SetAudioClip(this);
    m_WebClip = true;
    m_StreamWhileDownloading = streamWhileDownloading;
    m_Compressed = compressed;
    LoadSound();
    return true;
}

void AudioClip::Reload()
{
    if (m_AudioData.size() != 0 || m_WebClip || !m_ResourcePath.empty() || IsScriptFed())
        LoadSound();
    else if (IsPersistent())
        GetPersistentManager().ReloadFromDisk(*this);
}

unsigned AudioClip::GetSampleCount() const
{
    unsigned length = 0;
    if (m_Sound != nullptr)
        m_Sound->getLength(&length, AudioKit::kTimeUnitPCM);
    else if (!m_StreamInstances.empty() && m_StreamInstances.front().sound != nullptr)
        m_StreamInstances.front().sound->getLength(&length, AudioKit::kTimeUnitPCM);
    return length;
}

int32_t GetAudioTypeFromExtension(const std::string& extension)
{
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "ogg")
        return AudioKit::kSoundTypeOggVorbis;
    if (lower == "mp2" || lower == "mp3")
        return AudioKit::kSoundTypeMPEG;
    if (lower == "wav")
        return AudioKit::kSoundTypeWAV;
    if (lower == "it")
        return AudioKit::kSoundTypeIT;
    if (lower == "xm")
        return AudioKit::kSoundTypeXM;
    if (lower == "s3m")
        return AudioKit::kSoundTypeS3M;
    if (lower == "mod")
        return AudioKit::kSoundTypeMOD;
    return AudioKit::kSoundTypeUnknown;
}

bool IsSupportedAudioPath(const std::string& path)
{
    const int32_t type = GetAudioTypeFromExtension(PathExtension(path));
    return type != AudioKit::kSoundTypeUnknown && type != AudioKit::kSoundTypeOggVorbis;
}

void CollectLiveAudioClips(std::vector<AudioClip*>& clips)
{
    DynamicArray<Object*> objects(kMemTempAlloc);
    FindObjectsOfClass(AudioClip::kClassID, &objects, true);
    clips.clear();
    for (Object* object : objects)
        clips.push_back(static_cast<AudioClip*>(object));
}
