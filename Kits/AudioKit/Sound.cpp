#include "Kits/AudioKit/System.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace AudioKit
{
namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;
constexpr size_t kDecodeChunkFrames = 4096;
// A fully decoded sound larger than this many samples is refused rather than filling memory.
constexpr size_t kMaxDecodedSamples = size_t(1) << 27;

// A zero-terminated UTF-16 path as UTF-8.
std::string PathFromUTF16(const char* name)
{
    std::string path;
    const auto* units = reinterpret_cast<const uint8_t*>(name);
    auto unitAt = [&](size_t i) { return static_cast<uint32_t>(units[2 * i] | (units[2 * i + 1] << 8)); };
    for (size_t i = 0; unitAt(i) != 0; ++i)
    {
        uint32_t code = unitAt(i);
        if (code >= 0xd800 && code < 0xdc00 && unitAt(i + 1) >= 0xdc00 && unitAt(i + 1) < 0xe000)
            code = 0x10000 + ((code - 0xd800) << 10) + (unitAt(++i) - 0xdc00);
        if (code < 0x80)
            path += static_cast<char>(code);
        else if (code < 0x800)
        {
            path += static_cast<char>(0xc0 | (code >> 6));
            path += static_cast<char>(0x80 | (code & 0x3f));
        }
        else if (code < 0x10000)
        {
            path += static_cast<char>(0xe0 | (code >> 12));
            path += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            path += static_cast<char>(0x80 | (code & 0x3f));
        }
        else
        {
            path += static_cast<char>(0xf0 | (code >> 18));
            path += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            path += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            path += static_cast<char>(0x80 | (code & 0x3f));
        }
    }
    return path;
}

// The owner's samples, read through its callback as the sound plays (or once, for a sample).
class UserDecoder final : public Decoder
{
public:
    UserDecoder(Sound* sound, const CreateSoundExInfo& info) : m_Sound(sound), m_Read(info.pcmreadcallback), m_SetPosition(info.pcmsetposcallback)
    {
        m_Format.type = kSoundTypeRaw;
        m_Format.format = kSoundFormatPCMFloat;
        m_Format.channels = info.numchannels;
        m_Format.rate = info.defaultfrequency;
        m_Format.bits = 32;
        m_Format.lengthFrames = info.length / (static_cast<unsigned>(info.numchannels) * sizeof(float));
    }

    size_t Read(float* out, size_t frames) override
    {
        frames = static_cast<size_t>(std::min<uint64_t>(frames, m_Format.lengthFrames - m_Position));
        if (frames == 0)
            return 0;
        const unsigned bytes = static_cast<unsigned>(frames * m_Format.channels * sizeof(float));
        if (m_Read(m_Sound, out, bytes) != kOK)
        {
            m_Position = m_Format.lengthFrames;
            return 0;
        }
        m_Position += frames;
        return frames;
    }

    bool SeekFrame(uint64_t frame) override
    {
        m_Position = std::min(frame, m_Format.lengthFrames);
        if (m_SetPosition != nullptr)
            m_SetPosition(m_Sound, 0, static_cast<unsigned>(m_Position), kTimeUnitPCM);
        return true;
    }

private:
    Sound* m_Sound;
    PCMReadCallback m_Read;
    PCMSetPositionCallback m_SetPosition;
    uint64_t m_Position = 0;
};

Result DecodeAll(Decoder& decoder, KitBuffer<float>& samples, uint64_t& frames)
{
    const int channels = decoder.Format().channels;
    frames = 0;
    if (decoder.Format().lengthFrames != 0 && decoder.Format().lengthFrames * channels <= kMaxDecodedSamples)
        samples.Reserve(static_cast<size_t>(decoder.Format().lengthFrames) * channels);
    for (;;)
    {
        const size_t at = samples.size();
        if (at + kDecodeChunkFrames * channels > kMaxDecodedSamples)
            return kErrMemory;
        if (!samples.Resize(at + kDecodeChunkFrames * channels))
            return kErrMemory;
        const size_t got = decoder.Read(samples.data() + at, kDecodeChunkFrames);
        samples.Resize(at + got * channels);
        frames += got;
        if (got == 0)
            return kOK;
    }
}
} // namespace

Result System::createSound(const char* nameOrData, Mode mode, CreateSoundExInfo* info, Sound** created)
{
    Lock lock(m_Lock);
    if (created == nullptr)
        return kErrInvalidParam;
    *created = nullptr;
    if (!m_Initialised)
        return kErrUninitialized;
    if (nameOrData == nullptr || (info != nullptr && info->cbsize != kCreateSoundExInfoSize))
        return kErrInvalidParam;
    if ((mode & kModeOpenUser) != 0)
        return CreateUserSound(mode, info, created);
    int type = info != nullptr ? info->suggestedsoundtype : kSoundTypeUnknown;
    if ((mode & kModeOpenRaw) != 0)
        type = kSoundTypeRaw;
    if (type == kSoundTypeAudioQueue)
        return kErrFormat;
    const bool stream = (mode & kModeCreateStream) != 0;
    const bool compressed = !stream && (mode & kModeCreateCompressedSample) != 0;
    const bool inMemory = (mode & (kModeOpenMemory | kModeOpenMemoryPoint)) != 0;

    std::unique_ptr<Sound> sound(new Sound(this));
    if (info != nullptr)
        sound->m_RawInfo = *info;
    std::unique_ptr<ByteSource> source;
    std::string path;
    if (inMemory)
    {
        if (info == nullptr || info->length == 0)
            return kErrInvalidParam;
        const auto* bytes = reinterpret_cast<const uint8_t*>(nameOrData);
        if ((stream || compressed) && (mode & kModeOpenMemoryPoint) == 0)
        {
            if (!sound->m_Encoded.Append(bytes, info->length))
                return kErrMemory;
            bytes = sound->m_Encoded.data();
        }
        sound->m_EncodedBytes = bytes;
        sound->m_EncodedSize = info->length;
        source = std::make_unique<MemoryByteSource>(bytes, info->length);
    }
    else if (info != nullptr && info->useropen != nullptr)
    {
        if (const Result result = CallbackByteSource::Open(*info, nameOrData, source); result != kOK)
            return result;
    }
    else
    {
        path = (mode & kModeUnicode) != 0 ? PathFromUTF16(nameOrData) : std::string(nameOrData);
        const uint64_t offset = info != nullptr ? info->fileoffset : 0;
        const uint64_t length = info != nullptr ? info->length : 0;
        if (const Result result = FileByteSource::Open(path, offset, length, source); result != kOK)
            return result;
    }

    // A compressed sample read from a file or callbacks keeps its encoded bytes in memory.
    if (compressed && !inMemory)
    {
        uint8_t* bytes = nullptr;
        size_t size = 0;
        if (const Result result = source->ReadAll(bytes, size, kMemorySample); result != kOK)
            return result;
        const bool kept = size != 0 && sound->m_Encoded.Append(bytes, size);
        KitFree(bytes, kMemorySample);
        if (!kept)
            return size == 0 ? kErrFileEOF : kErrMemory;
        sound->m_EncodedBytes = sound->m_Encoded.data();
        sound->m_EncodedSize = size;
        source = std::make_unique<MemoryByteSource>(sound->m_EncodedBytes, size);
    }

    std::unique_ptr<Decoder> decoder;
    if (const Result result = OpenDecoder(std::move(source), type, info, decoder); result != kOK)
        return result;
    if ((mode & kModeAccurateTime) != 0)
    {
        decoder->MeasureLength();
        decoder->SeekFrame(0);
    }
    sound->m_Format = decoder->Format();
    if (stream)
        sound->m_Stream = std::move(decoder);
    else if (!compressed)
    {
        uint64_t frames = 0;
        if (const Result result = DecodeAll(*decoder, sound->m_Samples, frames); result != kOK)
            return result;
        sound->m_Format.lengthFrames = frames;
        sound->m_IsDecoded = true;
        // Nothing of the encoded data is needed once decoded.
        sound->m_Encoded.Clear();
        sound->m_EncodedBytes = nullptr;
        sound->m_EncodedSize = 0;
        if (frames == 0)
            return kErrFileEOF;
    }
    sound->m_CreateMode = mode;
    sound->m_Mode = mode;
    sound->m_DefaultFrequency = static_cast<float>(sound->m_Format.rate);
    m_Sounds.push_back(std::move(sound));
    *created = m_Sounds.back().get();
    return kOK;
}

Result System::CreateUserSound(Mode mode, const CreateSoundExInfo* info, Sound** created)
{
    if (info == nullptr || info->pcmreadcallback == nullptr || info->numchannels < 1 || info->numchannels > kMaxDecodedChannels ||
        info->defaultfrequency < kMinDecodedRate || info->defaultfrequency > kMaxDecodedRate ||
        info->length < static_cast<unsigned>(info->numchannels) * sizeof(float))
        return kErrInvalidParam;
    std::unique_ptr<Sound> sound(new Sound(this));
    sound->m_RawInfo = *info;
    sound->m_UserData = info->userdata;
    auto decoder = std::make_unique<UserDecoder>(sound.get(), *info);
    sound->m_Format = decoder->Format();
    // Only a stream can be read as it plays; anything else takes all its samples now.
    mode &= ~kModeCreateCompressedSample;
    if ((mode & kModeCreateStream) != 0)
        sound->m_Stream = std::move(decoder);
    else
    {
        uint64_t frames = 0;
        if (const Result result = DecodeAll(*decoder, sound->m_Samples, frames); result != kOK)
            return result;
        if (frames == 0)
            return kErrFileEOF;
        sound->m_Format.lengthFrames = frames;
        sound->m_IsDecoded = true;
    }
    sound->m_CreateMode = mode;
    sound->m_Mode = mode;
    sound->m_DefaultFrequency = static_cast<float>(sound->m_Format.rate);
    m_Sounds.push_back(std::move(sound));
    *created = m_Sounds.back().get();
    return kOK;
}

Result Sound::OpenDecoderOverBytes(std::unique_ptr<Decoder>& decoder) const
{
    if (m_EncodedBytes == nullptr)
        return kErrInvalidHandle;
    return OpenDecoder(std::make_unique<MemoryByteSource>(m_EncodedBytes, m_EncodedSize), m_Format.type, &m_RawInfo, decoder);
}

Result Sound::release()
{
    Lock lock(m_System->m_Lock);
    m_System->ReleaseSound(this);
    return kOK;
}

Result Sound::setMode(Mode mode)
{
    Lock lock(m_System->m_Lock);
    // Only the loop and 2D/3D bits change after creation.
    constexpr Mode kChangeable = kModeLoopOff | kModeLoopNormal | kMode2D | kMode3D;
    if ((mode & kModeLoopOff) != 0)
        m_Mode &= ~kModeLoopNormal;
    if ((mode & kModeLoopNormal) != 0)
        m_Mode &= ~kModeLoopOff;
    if ((mode & kMode2D) != 0)
        m_Mode &= ~kMode3D;
    if ((mode & kMode3D) != 0)
        m_Mode &= ~kMode2D;
    m_Mode |= mode & kChangeable;
    return kOK;
}

Result Sound::getMode(Mode* mode)
{
    Lock lock(m_System->m_Lock);
    if (mode == nullptr)
        return kErrInvalidParam;
    *mode = m_Mode;
    return kOK;
}

Result Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    Lock lock(m_System->m_Lock);
    if (type != nullptr)
        *type = m_Format.type;
    if (format != nullptr)
        *format = m_Format.format;
    if (channels != nullptr)
        *channels = m_Format.channels;
    if (bits != nullptr)
        *bits = m_Format.bits;
    return kOK;
}

Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    Lock lock(m_System->m_Lock);
    if (frequency != nullptr)
        *frequency = m_DefaultFrequency;
    if (volume != nullptr)
        *volume = m_DefaultVolume;
    if (pan != nullptr)
        *pan = m_DefaultPan;
    if (priority != nullptr)
        *priority = m_DefaultPriority;
    return kOK;
}

Result Sound::setDefaults(float frequency, float volume, float pan, int priority)
{
    Lock lock(m_System->m_Lock);
    if (!(frequency >= 0.0f) || !(volume >= 0.0f) || !(pan >= -1.0f && pan <= 1.0f) || priority < 0 || priority > 256)
        return kErrInvalidParam;
    m_DefaultFrequency = frequency;
    m_DefaultVolume = volume;
    m_DefaultPan = pan;
    m_DefaultPriority = priority;
    return kOK;
}

Result Sound::getLength(unsigned* length, unsigned timeUnit)
{
    Lock lock(m_System->m_Lock);
    if (length == nullptr)
        return kErrInvalidParam;
    const uint64_t frames = m_Format.lengthFrames;
    switch (timeUnit)
    {
    case kTimeUnitPCM: *length = static_cast<unsigned>(std::min<uint64_t>(frames, 0xffffffffu)); return kOK;
    case kTimeUnitMS:
        *length = m_Format.rate > 0 ? static_cast<unsigned>(std::min<uint64_t>(frames * 1000 / m_Format.rate, 0xffffffffu)) : 0;
        return kOK;
    case kTimeUnitPCMBytes:
        *length = static_cast<unsigned>(std::min<uint64_t>(frames * m_Format.channels * (m_Format.bits / 8), 0xffffffffu));
        return kOK;
    default: return kErrInvalidParam;
    }
}

Result Sound::setUserData(void* userData)
{
    Lock lock(m_System->m_Lock);
    m_UserData = userData;
    return kOK;
}

Result Sound::getUserData(void** userData)
{
    Lock lock(m_System->m_Lock);
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = m_UserData;
    return kOK;
}

Result Sound::getSystemObject(System** system)
{
    if (system == nullptr)
        return kErrInvalidParam;
    *system = m_System;
    return kOK;
}
} // namespace AudioKit
