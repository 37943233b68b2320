#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <string>
#include <vector>

class WWW;

// The sound asset: encoded sound data from a serialized file (or a web request), opened in the
// audio kit as a fully decoded sample, a compressed sample or a stream, with a pool of stream
// instances so that a streamed clip plays on several sources at once.
class AudioClip : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 83;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "AudioClip";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 4;

    // Load kinds of m_Stream.
    static constexpr int32_t kDecompressOnLoad = 0;
    static constexpr int32_t kCompressedInMemory = 1;
    static constexpr int32_t kStreamed = 2;
    // Load states.
    static constexpr int32_t kLoaded = 0;
    static constexpr int32_t kNotLoaded = 3;

    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void AwakeOnLoadingThread() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool LoadSound();
    void ReleaseSounds();
    // A paused channel of this clip, or null. `source` is the component that will own it.
    AudioKit::Channel* CreateChannel(void* source = nullptr);
    bool EnsureLoaded();
    void Set3D(bool is3D);
    bool SetData(const uint8_t* bytes, size_t count, bool is3D, bool hardware, int32_t streamKind, int32_t type, int32_t format);
    bool InitWebStream(WWW* request, int32_t type, bool streamWhileDownloading, bool compressed);
    // A clip whose samples its script's reader callback makes, `lengthSamples` frames of
    // `channels` at `frequency`: a stream reads them as it plays, on the mixer's thread; a
    // sample takes them all now.
    bool InitScriptFedSound(int32_t lengthSamples, int32_t channels, int32_t frequency, bool is3D, bool stream);
    bool IsScriptFed() const { return m_ScriptFedLength != 0; }
    void Reload();

    AudioKit::Mode GetOpenMode() const;
    AudioKit::CreateSoundExInfo GetCreationInfo() const;
    int32_t GetFrequency() const { return m_Frequency; }
    int32_t GetChannelCount() const { return m_Channels; }
    int32_t GetBitsPerSample() const { return m_Bits; }
    unsigned GetSampleCount() const;
    int32_t GetLoadState() const { return m_LoadState; }
    int32_t GetType() const { return m_Type; }
    int32_t GetFormat() const { return m_Format; }
    int32_t GetStreamKind() const { return m_Stream; }
    bool Is3D() const { return m_3D; }
    bool IsWebClip() const { return m_WebClip; }
    AudioKit::Sound* GetMainSound() const { return m_Sound; }
    size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }
    size_t GetAudioDataSize() const { return m_AudioData.size(); }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    uint64_t GetResourceOffset() const { return m_ResourceOffset; }
    uint64_t GetResourceSize() const { return m_ResourceSize; }
    void SetResourceImage(const std::string& path, uint64_t offset, uint64_t size);
    // What a web request that goes away tells its clip.
    void ForgetWebRequest() { m_WebRequest = nullptr; }

    static void RegisterClassCallbacks();

private:
    struct StreamInstance
    {
        AudioKit::Sound* sound = nullptr;
        AudioKit::Channel* channel = nullptr;
    };

    AudioKit::Sound* CreateSound();
    // The kit's reads and seeks of a script-fed sound, handed to the managed clip's hooks.
    static AudioKit::Result ReadScriptSamples(AudioKit::Sound* sound, void* data, unsigned dataLength);
    static AudioKit::Result SetScriptPosition(AudioKit::Sound* sound, int subsound, unsigned position, unsigned timeUnit);
    void ReadSoundFormat();

    int32_t m_Format = 0;
    int32_t m_Type = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int32_t m_Stream = kDecompressOnLoad;
    DynamicArray<uint8_t> m_AudioData{kMemAudio};

    int32_t m_Frequency = 0;
    int32_t m_Channels = 0;
    int32_t m_Bits = 0;
    AudioKit::Sound* m_Sound = nullptr;
    std::vector<StreamInstance> m_StreamInstances;
    int32_t m_LoadState = kNotLoaded;
    uint64_t m_ResourceOffset = 0;
    uint64_t m_ResourceSize = 0;
    std::string m_ResourcePath;
    WWW* m_WebRequest = nullptr;
    bool m_WebClip = false;
    bool m_StreamWhileDownloading = false;
    bool m_Compressed = false;
    // Frames of a script-fed clip; 0 for a clip of data.
    int32_t m_ScriptFedLength = 0;
};

// The sound type of a file extension (case-insensitive), 0 for none the engine names.
int32_t GetAudioTypeFromExtension(const std::string& extension);
// A path whose extension names a type other than unknown and Ogg Vorbis.
bool IsSupportedAudioPath(const std::string& path);
// Every live clip, in instance-ID order.
template <class Function>
void ForEachLiveAudioClip(Function function);
void CollectLiveAudioClips(std::vector<AudioClip*>& clips);

template <class Function>
void ForEachLiveAudioClip(Function function)
{
    std::vector<AudioClip*> clips;
    CollectLiveAudioClips(clips);
    for (AudioClip* clip : clips)
        function(*clip);
}

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        const int32_t target = transfer.GetBuildTarget();
        if (target == 18 || target == 20)
        {
            // The reduced form of the two platforms that decode from the sample count.
            int32_t sampleCount = static_cast<int32_t>(GetSampleCount());
            transfer.Transfer(sampleCount, "m_SampleCount");
            transfer.Transfer(m_3D, "m_3D");
            if (target == 20)
                transfer.Align();
            transfer.Transfer(m_AudioData, "m_AudioData");
            transfer.Align();
            return;
        }
    }
    transfer.Transfer(m_Format, "m_Format", 0x10);
    transfer.Transfer(m_Type, "m_Type", 0x10);
    transfer.Transfer(m_3D, "m_3D", 0x10);
    transfer.Transfer(m_UseHardware, "m_UseHardware", 0x10);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", 0x10);
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        const auto* image = transfer.GetCache().GetResourceImages()[static_cast<int>(ResourceImageKind::Streamed)];
        if (m_Stream == kStreamed && image != nullptr)
        {
            uint32_t size = 0;
            uint32_t offset = 0;
            transfer.Transfer(size, "size");
            transfer.Transfer(offset, "offset");
            m_AudioData.Clear();
            SetResourceImage(image->GetPath(), offset, size);
            return;
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}
