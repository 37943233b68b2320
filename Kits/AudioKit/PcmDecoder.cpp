#include "Kits/AudioKit/PcmDecoder.h"

#include <algorithm>
#include <cstring>

namespace AudioKit
{
namespace
{
constexpr size_t kReadChunkFrames = 1024;

float SampleToFloat(const uint8_t* bytes, int format)
{
    switch (format)
    {
    case kSoundFormatPCM8:
        return (static_cast<int>(bytes[0]) - 128) / 128.0f;
    case kSoundFormatPCM16:
        return static_cast<int16_t>(bytes[0] | (bytes[1] << 8)) / 32768.0f;
    case kSoundFormatPCM24:
    {
        const int32_t value = static_cast<int32_t>((uint32_t(bytes[0]) << 8) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 24)) >> 8;
        return value / 8388608.0f;
    }
    case kSoundFormatPCM32:
    {
        const int32_t value = static_cast<int32_t>(uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24));
        return static_cast<float>(value / 2147483648.0);
    }
    case kSoundFormatPCMFloat:
    {
        float value = 0.0f;
        std::memcpy(&value, bytes, 4);
        // Damaged data must not poison the mix.
        return value == value ? std::clamp(value, -16.0f, 16.0f) : 0.0f;
    }
    default:
        return 0.0f;
    }
}
} // namespace

int PcmFormatBytes(int format)
{
    switch (format)
    {
    case kSoundFormatPCM8: return 1;
    case kSoundFormatPCM16: return 2;
    case kSoundFormatPCM24: return 3;
    case kSoundFormatPCM32:
    case kSoundFormatPCMFloat: return 4;
    default: return 0;
    }
}

PcmDecoder::PcmDecoder(std::unique_ptr<ByteSource> source, const DecodedFormat& format, uint64_t dataOffset, uint64_t dataBytes)
    : m_Source(std::move(source)), m_DataOffset(dataOffset),
      m_FrameBytes(static_cast<size_t>(PcmFormatBytes(format.format)) * format.channels)
{
    m_Format = format;
    m_Format.lengthFrames = m_FrameBytes != 0 ? dataBytes / m_FrameBytes : 0;
    m_Source->Seek(dataOffset);
}

size_t PcmDecoder::Read(float* out, size_t frames)
{
    size_t produced = 0;
    const int bytesPerSample = PcmFormatBytes(m_Format.format);
    while (produced < frames && m_Frame < m_Format.lengthFrames)
    {
        const size_t want = static_cast<size_t>(std::min<uint64_t>({frames - produced, kReadChunkFrames, m_Format.lengthFrames - m_Frame}));
        if (!m_Bytes.Resize(want * m_FrameBytes))
            break;
        size_t got = 0;
        if (m_Source->Read(m_Bytes.data(), want * m_FrameBytes, &got) != kOK)
            break;
        const size_t whole = got / m_FrameBytes;
        const size_t samples = whole * m_Format.channels;
        for (size_t i = 0; i < samples; ++i)
            out[produced * m_Format.channels + i] = SampleToFloat(m_Bytes.data() + i * bytesPerSample, m_Format.format);
        produced += whole;
        m_Frame += whole;
        if (whole < want)
        {
            // A partial frame stays for the next read once more bytes have come.
            m_Source->Seek(m_DataOffset + m_Frame * m_FrameBytes);
            break;
        }
    }
    return produced;
}

bool PcmDecoder::SeekFrame(uint64_t frame)
{
    if (frame > m_Format.lengthFrames || m_Source->Seek(m_DataOffset + frame * m_FrameBytes) != kOK)
        return false;
    m_Frame = frame;
    return true;
}

Result OpenRawDecoder(std::unique_ptr<ByteSource> source, const CreateSoundExInfo* info, std::unique_ptr<Decoder>& decoder)
{
    if (info == nullptr || PcmFormatBytes(info->format) == 0 || info->numchannels < 1 || info->numchannels > kMaxDecodedChannels ||
        info->defaultfrequency < kMinDecodedRate || info->defaultfrequency > kMaxDecodedRate)
        return kErrFormat;
    DecodedFormat format;
    format.type = kSoundTypeRaw;
    format.format = info->format;
    format.channels = info->numchannels;
    format.rate = info->defaultfrequency;
    format.bits = PcmFormatBytes(info->format) * 8;
    const uint64_t size = source->Size();
    decoder = std::make_unique<PcmDecoder>(std::move(source), format, 0, size);
    return kOK;
}
} // namespace AudioKit
